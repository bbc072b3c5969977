#!/usr/bin/env bash
# Builds kalvex and runs it on the simulated sensor in a fresh working folder
# (settings, images, gnuplot.bat), in a window, a terminal or headless,
# whichever this machine offers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKALVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/release" -j"$(nproc)" --target kalvex kalvlog kalvcal
work=${KALVEX_WORKDIR:-$top/.scratch/work}
mkdir -p "$work"
cp -n "$top"/workdir/* "$work"/ 2>/dev/null || true
echo "Working folder: $work"
cd "$work"
# A sensor that warms by half a degree a reading, so that a first series (F4)
# plots a slope rather than a flat line.
export PAL_COM1=${PAL_COM1:-sim:18+0.5}
exec "$top/build/release/kalvex"
