#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it without
# touching the system's packages: lintian (fails on errors and on hardening
# notes, prints warnings and other notes); apt-get's simulation that its dependencies can be installed;
# then the package unpacked into a private folder (dpkg-deb -x), where
# kalvlog and kalvcal run from it in a copy of its working folder, and the
# documents, the readme and the example units it ships are checked. A kalvex
# package installed on this system is neither replaced nor removed.
set -euo pipefail
build=$(realpath "${1:?usage: check-package.sh BUILD_DIR}")
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(realpath "$(ls -t "$build"/kalvex_*.deb | head -n 1)")
echo "package: $(basename "$deb")"
report=$(lintian --display-info --fail-on error "$deb") || { echo "$report"; echo "lintian found errors"; exit 1; }
[ -z "$report" ] || echo "$report"
# Release builds carry the distribution's hardening (CMakeLists.txt).
! grep -q 'hardening-' <<<"$report" || { echo "lintian: programs built without hardening"; exit 1; }
echo "dependencies: simulating apt-get install (nothing is installed)"
env DEBIAN_FRONTEND=noninteractive apt-get -s -qq install "$deb" >/dev/null ||
  { echo "the package's dependencies cannot be installed"; exit 1; }

root=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
echo "unpacked into $root: running from there"
dpkg-deb -x "$deb" "$root"
usr=$root/usr
cp "$usr"/share/kalvex/workdir/* "$work"/
(cd "$work" && CGAGRAPH=headless PAL_COM1=sim:20 "$usr/bin/kalvlog" </dev/null)
lines=$(cat "$work/temperat.dat")
[ "$lines" = $'20.0 \r' ] || { echo "kalvlog wrote: $lines"; exit 1; }
out=$(printf 'C\n20\n5000\n40\n2500\n' | "$usr/bin/kalvcal")
grep -q '^m=3.181543e+03$' <<<"$out" || { echo "kalvcal printed: $out"; exit 1; }
for file in man/man1/kalvex.1.gz man/man1/kalvlog.1.gz man/man1/kalvcal.1.gz \
            man/man5/kalvex.cfg.5.gz doc/kalvex/copyright doc/kalvex/changelog.gz \
            doc/kalvex/README.md doc/kalvex/monitoring.md \
            doc/kalvex/examples/kalvlog.service doc/kalvex/examples/kalvlog.timer; do
  [ -s "$usr/share/$file" ] || { echo "missing: /usr/share/$file"; exit 1; }
  [[ $file != *.gz ]] || gzip -t "$usr/share/$file"
done
json=$("$usr/bin/kalvlog" -C "$work" -d sim:20 --name pkg --print=json </dev/null)
grep -q '"name":"pkg","celsius":19.98,' <<<"$json" || { echo "kalvlog --print=json printed: $json"; exit 1; }
# The shipped units must load: systemd checks their syntax, the program they
# start (its path moved into the private folder) and the man page they name.
mkdir "$work/units"
sed "s#/usr/bin/kalvlog#$usr/bin/kalvlog#" "$usr/share/doc/kalvex/examples/kalvlog.service" \
  >"$work/units/kalvlog.service"
cp "$usr/share/doc/kalvex/examples/kalvlog.timer" "$work/units/"
MANPATH=$usr/share/man systemd-analyze verify "$work/units/kalvlog.service" "$work/units/kalvlog.timer"
echo "package unpacks and runs: ok"
