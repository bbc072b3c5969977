#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it, runs kalvlog
# and kalvcal from it in a copy of the installed working folder, and removes
# it again.
set -euo pipefail
build=${1:?usage: check-package.sh BUILD_DIR}
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(realpath "$(ls -t "$build"/kalvex_*.deb | head -n 1)")
echo "package: $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kalvex >/dev/null' EXIT

work=$(mktemp -d)
cp /usr/share/kalvex/workdir/* "$work"/
(cd "$work" && CGAGRAPH=headless PAL_COM1=sim:20 /usr/bin/kalvlog </dev/null)
lines=$(cat "$work/temperat.dat")
[ "$lines" = $'20.0 \r' ] || { echo "kalvlog wrote: $lines"; exit 1; }
out=$(printf 'C\n20\n5000\n40\n2500\n' | /usr/bin/kalvcal)
grep -q '^m=3.181543e+03$' <<<"$out" || { echo "kalvcal printed: $out"; exit 1; }
json=$(/usr/bin/kalvlog -C "$work" -d sim:20 --name pkg --print=json </dev/null)
grep -q '"name":"pkg","celsius":19.98,' <<<"$json" || { echo "kalvlog --print=json printed: $json"; exit 1; }
ls /usr/share/doc/kalvex/monitoring.md >/dev/null
for page in man1/kalvex.1 man1/kalvlog.1 man1/kalvcal.1 man5/kalvex.cfg.5; do
  ls /usr/share/man/$page* >/dev/null
done
rm -rf "$work"
echo "package installs and runs: ok"
