#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian (fails
# on errors, prints warnings and notes), installs it, runs kalvlog and kalvcal
# from it in a copy of the installed working folder, checks the documents and
# example units it ships, and removes it again.
set -euo pipefail
build=$(realpath "${1:?usage: check-package.sh BUILD_DIR}")
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(realpath "$(ls -t "$build"/kalvex_*.deb | head -n 1)")
echo "package: $(basename "$deb")"
lintian --display-info --fail-on error "$deb" || { echo "lintian found errors"; exit 1; }
# Waits for the package database when another apt-get or dpkg holds it.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq)
"${apt[@]}" install "$deb" >/dev/null
trap '"${apt[@]}" remove kalvex >/dev/null' EXIT

work=$(mktemp -d)
cp /usr/share/kalvex/workdir/* "$work"/
(cd "$work" && CGAGRAPH=headless PAL_COM1=sim:20 /usr/bin/kalvlog </dev/null)
lines=$(cat "$work/temperat.dat")
[ "$lines" = $'20.0 \r' ] || { echo "kalvlog wrote: $lines"; exit 1; }
out=$(printf 'C\n20\n5000\n40\n2500\n' | /usr/bin/kalvcal)
grep -q '^m=3.181543e+03$' <<<"$out" || { echo "kalvcal printed: $out"; exit 1; }
for file in man/man1/kalvex.1.gz man/man1/kalvlog.1.gz man/man1/kalvcal.1.gz \
            man/man5/kalvex.cfg.5.gz doc/kalvex/copyright doc/kalvex/changelog.gz \
            doc/kalvex/examples/kalvlog.service doc/kalvex/examples/kalvlog.timer; do
  [ -s "/usr/share/$file" ] || { echo "missing: /usr/share/$file"; exit 1; }
  [[ $file != *.gz ]] || gzip -t "/usr/share/$file"
done
json=$(/usr/bin/kalvlog -C "$work" -d sim:20 --name pkg --print=json </dev/null)
grep -q '"name":"pkg","celsius":19.98,' <<<"$json" || { echo "kalvlog --print=json printed: $json"; exit 1; }
[ -s /usr/share/doc/kalvex/monitoring.md ] || { echo "missing: /usr/share/doc/kalvex/monitoring.md"; exit 1; }
# The shipped units must load: systemd checks their syntax, the program they
# start and the man page they name.
systemd-analyze verify /usr/share/doc/kalvex/examples/kalvlog.service \
  /usr/share/doc/kalvex/examples/kalvlog.timer
rm -rf "$work"
echo "package installs and runs: ok"
