#!/usr/bin/env bash
# Cross-builds the core, the maker (without --preview: there is no Qt for
# Windows here) and their tests for 64-bit Windows with MinGW-w64, into
# build-windows/ (or the folder in KESTRUNE_WINDOWS_BUILD_DIR). Installs
# MinGW-w64, Wine and GoogleTest's source when they are missing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_WINDOWS_BUILD_DIR:-$top/build-windows}"

packages=(cmake make g++-mingw-w64-x86-64-posix mingw-w64 wine wine64 libgtest-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DKESTRUNE_BUILD_GUI=OFF -DKESTRUNE_BUILD_PREVIEW=OFF -DKESTRUNE_BUILD_BENCHMARKS=OFF \
  -DKESTRUNE_GTEST_SOURCE_DIR=/usr/src/googletest "$@"
cmake --build "$build" --parallel "${KESTRUNE_JOBS:-$(nproc)}"
