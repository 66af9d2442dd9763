#!/usr/bin/env bash
# Cross-builds the core, the maker and their tests for Windows, runs those
# tests under Wine (a prefix of its own in the build folder, no display),
# then checks that one seed gives one map on Linux and under Wine. Arguments
# go to CMake.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_WINDOWS_BUILD_DIR:-$top/build-windows}"

bash "$top/tools/build-windows.sh" "$@"
source "$top/tools/wine-prefix.sh"
# Every test runs once: a test's only retry is of a child process that Wine
# itself failed to start (the test support does that and says so).
(cd "$build" && ctest --output-on-failure --parallel "${KESTRUNE_JOBS:-$(nproc)}" --timeout 600)
bash "$top/tools/compare-windows.sh"
