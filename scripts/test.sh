#!/usr/bin/env bash
# Installs the packages, builds the engine with its tests and runs every test.
#   scripts/test.sh           GCC, RelWithDebInfo, warnings as errors
#   scripts/test.sh --asan    clang-14, Debug at -O1 with AddressSanitizer and
#                             UndefinedBehaviorSanitizer, fuzz targets built too
# The build tree is build/gcc or build/asan.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"

jobs=$(nproc)
if [ "${1:-}" = "--asan" ]; then
  build="$top/build/asan"
  CXX=clang++-14 CC=clang-14 cmake -S "$top" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DKULISSE_SANITIZE=address -DKULISSE_FUZZ=ON
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
  build="$top/build/gcc"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKULISSE_WERROR=ON
fi
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300
