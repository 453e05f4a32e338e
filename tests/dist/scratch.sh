# Sourced by the tests in this folder: a scratch directory of the test's own,
# also its TMPDIR, removed at the end, and a failure count.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/evo-dist-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp
mkdir "$TMPDIR"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Ends the test: status 1 when anything failed.
finish() {
  if ((failures)); then
    echo "$failures failed"
    exit 1
  fi
  echo "all passed"
}
