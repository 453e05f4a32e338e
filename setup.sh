#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, configures and builds evo.
#   ./setup.sh          install and build (build/)
#   ./setup.sh test     also run the whole test suite: in build/, again under
#                       AddressSanitizer and UndefinedBehaviorSanitizer with
#                       leak detection (build-asan/), then every fuzz target
#                       for EVO_FUZZ_SECONDS (default 60) each (build-fuzz/)
#   ./setup.sh fuzz     only the fuzz targets
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build bison libgtest-dev gringo clang libclang-rt-14-dev
  # -json, and the tests that read its documents
  nlohmann-json3-dev python3
  # the Python module and its tests
  pybind11-dev python3-dev python3-pytest
  # the package, the man pages and the completion, and their tests
  dpkg-dev file pkg-config bash-completion man-db mandoc lintian
  # the playground (evo compiled to WebAssembly) and its test in the browser
  emscripten chromium)
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The playground's npm packages, as web/package-lock.json pins them: clingo
# compiled to WebAssembly, and the browser test's driver of the installed
# chromium (it downloads no browser). Debian's nodejs has npm apart.
if ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq npm >/dev/null
fi
if ! cmp -s web/package-lock.json web/node_modules/.evo-installed-lock 2>/dev/null; then
  echo "Installing the playground's npm packages (web/package-lock.json)"
  (cd web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.evo-installed-lock)
fi

jobs=$(nproc)
# Configures and builds a tree quietly; on failure shows what went wrong.
build() {
  local dir=$1
  shift
  local log="$dir/setup.log"
  mkdir -p "$dir"
  if ! { cmake -S . -B "$dir" -G Ninja "$@" && cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}; } \
    >"$log" 2>&1; then
    cat "$log"
    echo "setup: building $dir failed"
    exit 1
  fi
}

fuzz() {
  local seconds=${EVO_FUZZ_SECONDS:-60}
  targets="input_reader_fuzz answer_reader_fuzz candidate_atoms_fuzz solver_input_fuzz" \
    build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEVO_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  local scratch
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' RETURN
  for target in input_reader answer_reader candidate_atoms solver_input; do
    local binary=build-fuzz/fuzz/${target}_fuzz
    local regressions=tests/fuzz/regressions/$target
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
      "$binary" -close_fd_mask=3 "$regressions"/* >/dev/null 2>&1 || {
        echo "fuzz: $target fails on a regression input"
        "$binary" "$regressions"/*
        return 1
      }
    fi
    mkdir -p "$scratch/$target"
    echo "fuzz: $target for ${seconds}s"
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -close_fd_mask=3 \
      -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch/$target" "tests/fuzz/corpus/$target" \
      >"$scratch/$target.log" 2>&1 || {
      tail -n 60 "$scratch/$target.log"
      echo "fuzz: $target found a fault; its input is in $scratch (kept)"
      trap - RETURN
      return 1
    }
    grep -E "stat::number_of_executed_units" "$scratch/$target.log" | sed "s/^/fuzz: $target /"
  done
  echo "fuzz: 4 passed, 0 failed"
}

case "${1:-}" in
  fuzz)
    fuzz
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DEVO_SANITIZE=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs"
    fuzz
    ;;
  *)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
esac
