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
# Under load Wine now and then loses one of the many maker processes the
# race tests start at once (seen about once in ten full runs, never twice in
# a row); a failing test runs once more, so a real fault still fails.
(cd "$build" && ctest --output-on-failure --parallel "${KESTRUNE_JOBS:-$(nproc)}" --timeout 600 --repeat until-pass:2)
bash "$top/tools/compare-windows.sh"
