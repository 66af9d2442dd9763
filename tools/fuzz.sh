#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined behaviour
# sanitizers on: the "fuzz" preset) and runs each for FUZZ_SECONDS seconds
# (default 20). Arguments go to CMake.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"

bash "$top/tools/setup.sh"
missing=()
for package in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

cmake -S "$top" -B "$build" --preset fuzz "$@"
cmake --build "$build" --parallel "${KESTRUNE_JOBS:-$(nproc)}" --target number_text_fuzzer maker_arguments_fuzzer

for fuzzer in number_text_fuzzer maker_arguments_fuzzer; do
  corpus="$build/corpus/$fuzzer"
  mkdir -p "$corpus"
  cp "$top"/tests/fuzz/seeds/"$fuzzer"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $fuzzer for $seconds s"
  log="$build/$fuzzer.log"
  status=0
  (cd "$build" && "./tests/fuzz/$fuzzer" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 "$corpus") >"$log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -40 "$log"
    exit 1
  fi
done
