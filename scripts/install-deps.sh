#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running need; with --test
# also those that the tests, the package check, fuzzing and benchmarks need.
# Quick when everything is there already.
#   install-deps.sh          build and run (scripts/run-kalvex.sh)
#   install-deps.sh --test   build, run and test (scripts/test-all.sh)
set -euo pipefail

# Building and running: compiler and build tools, the libraries kalvex links or
# opens (kalvlog --mqtt opens libmosquitto at run time), gnuplot for the plot
# after a series.
build_packages=(
  cmake g++ make pkg-config
  libpng-dev libncurses-dev libsdl2-dev
  libmosquitto-dev
  gnuplot-nox
)

# Testing on top: GoogleTest and benchmarks, the window under Xvfb, the terminal
# under tmux, clang and its fuzzer runtime, and the Debian package check
# (lintian, systemd-analyze for the example units).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xdotool x11-apps tmux util-linux
  clang libclang-rt-14-dev
  dpkg-dev file lintian systemd
  # kalvlog's monitoring outputs: the tests start their own broker,
  # node_exporter and Prometheus on loopback and free ports (never the
  # services a package may start by itself).
  mosquitto mosquitto-clients prometheus-node-exporter prometheus openssl
)

packages=("${build_packages[@]}")
case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
