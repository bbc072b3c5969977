#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Quick when everything is there already.
set -euo pipefail
packages=(
  cmake g++ make pkg-config dpkg-dev file
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libncurses-dev libsdl2-dev libx11-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-apps tmux gnuplot-nox util-linux
)
# kalvlog's monitoring outputs: libmosquitto-dev to build (--mqtt opens the
# library at run time); the rest only for the tests, which start their own
# broker, node_exporter and Prometheus on loopback and free ports (never the
# services a package may start by itself).
packages+=(
  libmosquitto-dev
  mosquitto mosquitto-clients prometheus-node-exporter prometheus openssl
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
