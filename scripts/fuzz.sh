#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined sanitizers)
# and runs each on its corpus in tests/fuzz/corpus/NAME, where the target is
# fuzz_NAME.
#   fuzz.sh [SECONDS] [NAME...]      each target for SECONDS (default 60)
#   fuzz.sh -runs N [NAME...]        each target for N executions
# Findings land in build/fuzz as NAME-crash-*; the corpus grown by a run is
# kept in build/fuzz/corpus/NAME.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
limit=(-max_total_time=60)
if [ "${1:-}" = "-runs" ]; then
  limit=(-runs="$2")
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
build=$top/build/fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVEX_FUZZ=ON -DKALVEX_TESTS=OFF -DKALVEX_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
names=("$@")
if ((${#names[@]} == 0)); then
  for corpus in "$top"/tests/fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi
for name in "${names[@]}"; do
  fuzzer=$(find "$build/tests" -type f -name "fuzz_$name")
  work=$build/corpus/$name
  mkdir -p "$work"
  echo "-- fuzz_$name ${limit[*]}"
  (cd "$build" && "$fuzzer" "${limit[@]}" -print_final_stats=1 \
    -artifact_prefix="$build/$name-" "$work" "$top/tests/fuzz/corpus/$name" 2>&1 | tail -n 8)
done
