#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# then configures and builds into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

# hp2xx is for the tests only: an independent reader of the plotter streams;
# groff-base and man-db check the manual page; clang builds the fuzz target.
# The Python module: pybind11 and python3-dev build it, numpy it needs; scipy,
# pytest, dask and distributed are for its tests, benchmark and example.
packages=(build-essential cmake pkg-config libncurses-dev ncurses-term libchafa-dev libglib2.0-dev
          libpng-dev zlib1g-dev libcairo2-dev hershey-fonts-data console-setup-linux libgtest-dev
          libgmock-dev libbenchmark-dev tmux hp2xx groff-base man-db clang libclang-rt-14-dev
          python3-dev pybind11-dev python3-pybind11 python3-numpy python3-scipy python3-pytest
          python3-dask python3-distributed)
# pandas: velmora.kaplan_meier and velmora.nelson_aalen return DataFrames.
packages+=(python3-pandas)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  elif command -v sudo >/dev/null; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "These Debian packages are missing and there is no sudo to install them:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
fi

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_EXTRA:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
