#!/usr/bin/env bash
# The installation as a user gets it: the Debian package that cpack makes,
# unpacked into a scratch root, and `cmake --install --prefix` into a
# scratch prefix. Each installed evo runs from another directory, with the
# bundled solvers named as commands on PATH, on the installed example.
# With PYTHON (the python3 the module is built for), the module is
# imported from the installation and runs a session on its solver.
#   package_test.sh BUILD_DIR VERSION [PYTHON]
source "$(dirname "$0")/scratch.sh"
build=$1
version=$2
python=${3:-}
mkdir "$scratch/elsewhere"

# Checks that the installation under $1 (its prefix) holds every file, that
# the completion loads under each program's name, and that its evo and
# solvers answer from another directory.
checkInstallation() {
  local prefix=$1 what=$2 file
  for file in bin/evo bin/evo-tarn bin/evo-brook; do
    [ -x "$prefix/$file" ] || fail "$what: no executable $file"
  done
  for file in share/man/man1/evo.1.gz share/man/man1/evo-tarn.1.gz share/man/man1/evo-brook.1.gz \
    share/doc/evo/examples/overview.lp share/doc/evo/examples/first-order.lp share/doc/evo/copyright; do
    [ -f "$prefix/$file" ] || fail "$what: no $file"
  done
  local completions=$prefix/share/bash-completion/completions program
  for program in evo evo-tarn evo-brook; do
    bash --norc --noprofile -c 'source "$1" && complete -p evo evo-tarn evo-brook' \
      completion "$completions/$program" >/dev/null 2>&1 ||
      fail "$what: the completion loaded as $program does not complete all three programs"
  done

  local example=$prefix/share/doc/evo/examples/overview.lp
  local -a runs=(
    "-p=evo-tarn"
    "-P=brook -p=evo-brook"
    "-min -p=evo-tarn"
  )
  local run output
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # the options are separate words
    output=$(cd "$scratch/elsewhere" && PATH="$prefix/bin:$PATH" evo -silent $run "$example" 2>&1) ||
      fail "$what: evo $run failed: $output"
    [ "$output" = "{-a, b}" ] || fail "$what: evo $run printed \"$output\""
  done
  [ "$(PATH="$prefix/bin:$PATH" command -v evo)" = "$prefix/bin/evo" ] || fail "$what: evo on PATH is another one"
  if [ -n "$python" ]; then
    [ -f "$prefix/lib/python3/dist-packages/evo.pyi" ] || fail "$what: no lib/python3/dist-packages/evo.pyi"
    # The module finds the solver installed beside it, not one on PATH.
    output=$(cd "$scratch/elsewhere" && PYTHONPATH="$prefix/lib/python3/dist-packages" "$python" -c '
import sys, evo
assert evo.__file__.startswith(sys.argv[1]), evo.__file__
session = evo.Session()
session.add_file(sys.argv[2])
for answer_set in session.answer_sets():
    print(*sorted(str(atom) for atom in answer_set))' "$prefix/" "$example" 2>&1) ||
      fail "$what: the Python module failed: $output"
    [ "$output" = "-a b" ] || fail "$what: the Python module printed \"$output\""
  fi
  # Where evo says how it finds minimal updates, the installed solver beside
  # it must count as its bundled one.
  output=$(cd "$scratch/elsewhere" && PATH="$prefix/bin:$PATH" evo -silent -v -min -p=evo-tarn "$example" 2>&1) || true
  if grep -q "^Computing minimal updates" <<<"$output"; then
    grep -q "^Computing minimal updates in one run" <<<"$output" ||
      fail "$what: evo does not take the installed evo-tarn for its bundled solver: $output"
  fi
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  fail "cpack -G DEB failed"
  finish
}
deb=$scratch/package/evo_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  fail "no package $(basename "$deb"); cpack made: $(ls "$scratch/package")"
  finish
fi

depends=$(dpkg-deb -f "$deb" Depends)
for needed in gringo libc6 libstdc++6; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed: $depends"
done
dpkg-deb -x "$deb" "$scratch/root"
checkInstallation "$scratch/root/usr" package
gzip -dc "$scratch/root/usr/share/doc/evo/changelog.gz" | head -1 | grep -qF "evo ($version) " ||
  fail "the changelog's latest entry is not version $version"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$scratch/lintian")"
fi

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log"
  fail "cmake --install failed"
}
checkInstallation "$scratch/prefix" "cmake --install"
finish
