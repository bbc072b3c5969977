#!/usr/bin/env bash
# Builds everything with warnings as errors, runs every test, runs them again
# under the address and undefined-behaviour sanitizers, and gives each fuzz
# target a short run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --test
jobs=$(nproc)

echo "== build and test"
cmake -S "$top" -B "$top/build/ci" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVEX_WERROR=ON >/dev/null
cmake --build "$top/build/ci" -j"$jobs"
ctest --test-dir "$top/build/ci" --output-on-failure -j"$jobs"

echo "== Debian package"
"$top/scripts/check-package.sh" "$top/build/ci"

echo "== sanitizers: address, undefined"
cmake -S "$top" -B "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKALVEX_WERROR=ON -DKALVEX_SANITIZE=ON >/dev/null
cmake --build "$top/build/asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build/asan" --output-on-failure -j"$jobs"

echo "== fuzz smoke"
"$top/scripts/fuzz.sh" "${KALVEX_FUZZ_SECONDS:-30}"
