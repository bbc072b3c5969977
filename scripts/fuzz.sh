#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 60) on its corpus in tests/fuzz/corpus/NAME. Findings land in build/fuzz.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$top/build/fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVEX_FUZZ=ON -DKALVEX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
shopt -s nullglob
for fuzzer in "$build"/tests/*/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=$top/tests/fuzz/corpus/${name#fuzz_}
  work=$build/corpus/$name
  mkdir -p "$work"
  echo "-- $name for ${seconds}s"
  (cd "$build" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/$name-" "$work" "$corpus" 2>&1 | tail -n 12)
done
