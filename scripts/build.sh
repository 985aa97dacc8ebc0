#!/usr/bin/env bash
# Installs the packages, builds the engine's libraries and the demo game,
# installs them and runs the demo: in its window on a desktop, headless to
# its end without a display.
#   scripts/build.sh [prefix]     (default prefix: /usr/local)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefix="${1:-/usr/local}"
"$top/scripts/install-deps.sh"

build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DKULISSE_TESTS=OFF -DKULISSE_BENCHMARKS=OFF -DKULISSE_DEMO=ON
cmake --build "$build" -j "$(nproc)"
if [ -w "$prefix" ] || { [ ! -e "$prefix" ] && [ -w "$(dirname "$prefix")" ]; }; then
  cmake --install "$build"
else
  sudo cmake --install "$build"
fi
"$prefix/bin/kulisse-demo"
