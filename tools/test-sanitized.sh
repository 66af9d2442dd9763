#!/usr/bin/env bash
# Builds the core, the maker and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, every error fatal (the "sanitize" preset), and
# runs those tests. Arguments go to CMake.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_SANITIZED_BUILD_DIR:-$top/build-sanitized}"

bash "$top/tools/setup.sh"
cmake -S "$top" -B "$build" --preset sanitize "$@"
cmake --build "$build" --parallel "${KESTRUNE_JOBS:-$(nproc)}"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel "${KESTRUNE_JOBS:-$(nproc)}"
