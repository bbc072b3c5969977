#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark, printing each figure
# against its bound: whole-process costs (kalvlog's outputs and a publish to
# a loopback mosquitto among them), the simulated poll, the terminal redraw
# and the settings store.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kalvex kalvlog process_bench bench_sensor \
  display_benchmark bench_settings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top"/workdir/* "$work"/

echo "== whole programs, headless"
"$build/tests/bench/process_bench" "$build/kalvex" "$build/kalvlog" "$work"
echo "== a poll of the simulated sensor"
"$build/tests/sensor/bench_sensor" --benchmark_color=false
echo "== the terminal service"
"$build/tests/platform/display/display_benchmark" --benchmark_color=false
echo "== the settings store"
"$build/tests/settings/bench_settings" --benchmark_color=false
