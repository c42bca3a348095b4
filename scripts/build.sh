#!/usr/bin/env bash
# Configures and builds both trees: build/native (core, vpack, native tests) and build/win32
# (launcher.exe and the Windows tests, cross-compiled with MinGW).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_type="${BUILD_TYPE:-Release}"
cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$root/build/native"
cmake -S "$root" -B "$root/build/win32" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$root/build/win32"
