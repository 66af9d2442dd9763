#!/usr/bin/env bash
# Builds everything and runs every test; window tests run on Qt's offscreen platform.
# Arguments go to CMake, as for tools/build.sh.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$top/build}"

bash "$top/tools/build.sh" "$@"
cd "$build"
ctest --output-on-failure --parallel "${KESTRUNE_JOBS:-$(nproc)}"
