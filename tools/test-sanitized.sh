#!/usr/bin/env bash
# Builds the core, the maker and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, every error fatal, and runs those tests.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_SANITIZED_BUILD_DIR:-$top/build-sanitized}"

bash "$top/tools/setup.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_BUILD_GUI=OFF -DKESTRUNE_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel "$(nproc)"
