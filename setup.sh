#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, configures and builds evo.
#   ./setup.sh          install and build (build/)
#   ./setup.sh test     also build with AddressSanitizer and
#                       UndefinedBehaviorSanitizer (build-asan/) and run the
#                       whole test suite in both builds
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build bison libgtest-dev gringo)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
configure() {
  cmake -S . -B "$1" -G Ninja "${@:2}" >/dev/null
  cmake --build "$1" -j "$jobs" | grep -v '^\[' || true
  # A failed build leaves no binary behind; say so plainly.
  cmake --build "$1" -j "$jobs" >/dev/null
}

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "${1:-}" = "test" ]; then
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DEVO_SANITIZE=ON
  ctest --test-dir build --output-on-failure -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
