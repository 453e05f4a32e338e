#!/usr/bin/env bash
# The bash completion of evo and its solvers, run as bash runs it: the
# script is sourced, the line and cursor are set, the function is called.
#   completion_test.sh COMPLETION_SCRIPT
source "$(dirname "$0")/scratch.sh"
script=$(realpath "$1")
cd "$scratch"
touch in.lp rej.txt
mkdir bin
printf '#!/bin/sh\n' >bin/evo-tarn
chmod +x bin/evo-tarn
export PATH=$scratch/bin:$PATH

# line typed | expected replies (sorted, blank-separated)
cases=(
  "evo -m|-min"
  "evo -st|-stats -stdin -strict"
  "evo -P=|brook tarn"
  "evo -P=b|brook"
  "evo -O=succ|succinct succint"
  "evo -O=l|lean"
  "evo -f=i|in.lp"
  "evo -p=evo-ta|evo-tarn"
  "evo -p=./bi|./bin"
  "evo i|in.lp"
  "evo in.lp -m|"
  "evo -- -m|"
  "evo -silent -- i|in.lp"
  "evo-tarn -m|-min="
  "evo-tarn -strict=r|rej.txt"
  "evo-brook -c|-clingo="
  "evo-brook in.lp -|"
)
for row in "${cases[@]}"; do
  line=${row%%|*}
  expected=${row#*|}
  actual=$(bash --norc --noprofile -c '
    source "$1"
    read -ra words <<<"$2"
    COMP_LINE=$2 COMP_POINT=${#2} COMP_WORDS=("${words[@]}") COMP_CWORD=$((${#words[@]} - 1))
    "$(complete -p "${words[0]}" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' completion "$script" "$line") ||
    fail "\"$line\": the completion failed"
  [ "$actual" = "$expected" ] || fail "\"$line\": offered \"$actual\", expected \"$expected\""
done

# Without "=" among the break characters bash replaces the whole word.
actual=$(bash --norc --noprofile -c '
  source "$1"
  COMP_WORDBREAKS=" " COMP_LINE="evo -P=b" COMP_POINT=8
  _evo
  printf "%s\n" "${COMPREPLY[@]}"' completion "$script")
[ "$actual" = "-P=brook" ] || fail "\"evo -P=b\" without \"=\" as a break: offered \"$actual\""

for program in evo evo-tarn evo-brook; do
  bash --norc --noprofile -c 'source "$1" && complete -p "$2"' completion "$script" "$program" >/dev/null ||
    fail "no completion registered for $program"
done
finish
