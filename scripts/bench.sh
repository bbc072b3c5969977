#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark, printing each figure
# against its bound: whole-process costs (kalvlog's outputs and a publish to
# a loopback mosquitto among them), the simulated poll, the terminal redraw
# and the settings store; then readings of the network in real time (rc:)
# counted and clock-timed, idle and beside busy processes, as root and as
# nobody (minutes; KALVEX_BENCH_READINGS=0 leaves them out).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kalvex kalvlog process_bench bench_sensor \
  display_benchmark bench_settings reading_bench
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

readings=${KALVEX_BENCH_READINGS:-50}
[ "$readings" -gt 0 ] || exit 0
echo "== $readings readings of rc:20 and rc:-20, counted and clock-timed"
echo "   (bounds for the clock under load: sd 0.02 K as root, 0.05 K unprivileged; mean 0.1 K)"
busy=()
start_busy() {  # two busy processes per core
  local i
  for ((i = 0; i < 2 * $(nproc); i++)); do
    # Bounded of its own too, should the trap below never run.
    timeout 1800 bash -c 'while :; do :; done' &
    busy+=($!)
  done
}
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid"; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap 'stop_busy; rm -rf "$work"' EXIT
status=0
for user in root nobody; do
  run=("$build/tests/sensor/reading_bench")
  sdBound=0.02
  if [ "$user" != root ]; then
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
    sdBound=0.05
  fi
  for load in idle busy; do
    [ "$load" = busy ] && start_busy
    for celsius in 20 -20; do
      bound=0
      [ "$load" = busy ] && bound=$sdBound
      echo "-- $user, $load"
      "${run[@]}" "$celsius" "$readings" "$bound" || status=1
    done
    [ "$load" = busy ] && stop_busy
  done
done
exit $status
