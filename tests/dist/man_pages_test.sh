#!/usr/bin/env bash
# The man pages render without warnings, pass the linters that are
# installed, are installed as written, and have an entry for every option
# that the programs' own help lists.
#   man_pages_test.sh BUILD_DIR MAN_SOURCE_DIR VERSION
source "$(dirname "$0")/scratch.sh"
build=$1
pages=$2
version=$3

# The options a help text lists: the words at the start of its lines that
# begin with "-" ("-f=<file>" gives "-f=", "-h, --help" both), one a line.
listedOptions() {
  sed -nE 's/^[[:space:]]*(-[^[:space:]]*(, *-[^[:space:]]*)*).*/\1/p' |
    tr ',' '\n' | sed -E 's/^ *//; s/=.*/=/' | sort -u
}

# The help of a program: its --help when it has one, else what -h (evo) or
# a missing file (the solvers) prints.
helpText() {
  local program=$1
  if "$build/$program" --help >"$scratch/help" 2>/dev/null; then
    cat "$scratch/help"
  elif [ "$program" = evo ]; then
    "$build/evo" -h
  else
    "$build/$program" 2>&1 || true
  fi
}

for program in evo evo-tarn evo-brook; do
  page=$pages/$program.1
  LC_ALL=C MANWIDTH=80 man --warnings=w -l "$page" >"$scratch/$program.txt" 2>"$scratch/warnings" ||
    fail "$program.1: man -l failed"
  [ -s "$scratch/warnings" ] && fail "$program.1: man -l warns: $(head -3 "$scratch/warnings")"
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint "$page" 2>&1) || true
    [ -z "$lint" ] || fail "$program.1: mandoc -T lint: $(head -3 <<<"$lint")"
  fi
  if command -v lexgrog >/dev/null; then
    lexgrog "$page" >/dev/null || fail "$program.1: lexgrog finds no NAME section"
  fi
  grep -q "^\.TH .* \"evo $version\" " "$page" || fail "$program.1: its title line does not name evo $version"
  gzip -dc "$build/dist/man/$program.1.gz" | cmp -s - "$page" ||
    fail "$program.1: the page built for installing differs from the source"

  # Each option the help lists has its own entry under OPTIONS.
  sed -n '/^OPTIONS/,/^[A-Z]/p' "$scratch/$program.txt" >"$scratch/$program.options"
  options=$(helpText "$program" | listedOptions)
  [ -n "$options" ] || fail "$program: its help lists no option"
  for option in $options; do
    pattern="^       ([^ ]+, )*$option"
    [[ $option == *= ]] || pattern+="(,| |$)"
    grep -qE -- "$pattern" "$scratch/$program.options" || fail "$program.1 has no entry for $option"
  done
done
finish
