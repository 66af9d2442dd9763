#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder in KESTRUNE_BUILD_DIR)
# with the "release" preset; further arguments go to CMake (-DKESTRUNE_WERROR=ON).
# KESTRUNE_JOBS sets how many compilers run at once.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$top/build}"

bash "$top/tools/setup.sh"
cmake -S "$top" -B "$build" --preset release "$@"
cmake --build "$build" --parallel "${KESTRUNE_JOBS:-$(nproc)}"
