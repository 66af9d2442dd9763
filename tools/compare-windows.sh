#!/usr/bin/env bash
# One seed, one map on both systems: runs the same maker commands, a few dozen
# seeds and option sets, with the Linux maker and with the cross-built one
# under Wine, and compares the level folders byte for byte (the date in a
# suggested description aside). Needs tools/build-windows.sh to have run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_WINDOWS_BUILD_DIR:-$top/build-windows}"
windows_maker="$build/cli/kestrune-make.exe"
[ -x "$windows_maker" ] || { echo "no $windows_maker: run tools/build-windows.sh first" >&2; exit 1; }

# The Linux maker, without Qt, so that nothing but the system differs.
linux="$build/linux-maker"
cmake -S "$top" -B "$linux" --preset core -DKESTRUNE_BUILD_TESTS=OFF >/dev/null
cmake --build "$linux" --target kestrune-make --parallel "${KESTRUNE_JOBS:-$(nproc)}" >/dev/null
linux_maker="$linux/cli/kestrune-make"

source "$top/tools/wine-prefix.sh"
# Wine reads the command line in the locale's encoding; the names are UTF-8.
export LC_ALL=C.UTF-8

out="$build/compare"
rm -rf "$out"
mkdir -p "$out"

# NAME|PLAYERS|OPTIONS (split at blanks)
option_sets=(
  "Deep Space|4|"
  "Duel|2|--size 50000,10000,0 --ships none --resources auto:200000:0:1:1:small:small --crystals none --gates none --description Plain"
  "Crowd|8|--size 200000,100000,100 --resources auto:3000000:50:120:120:mix:mix --crystals 20,20 --gates 16,16,16"
  "Rocks Only|3|--resources auto:1500000:100:40:1:large:small --patch 5,0,99,1 --crystals random --gates random"
  "Dust Only|5|--resources auto:900000:0:1:60:small:large --gates 0,5,0 --background 17 --music 0"
  "Manual|6|--resources manual --asteroid-type 1,2,3,4,5:40:2:5000 --asteroid-type 0,0,0,0,9:99:0:20000 --dust-type 9,0,0,1:10:1:1000 --center-asteroids 1,1,1,1,1:30:8000 --center-dust 0,0,0,1:5:3000 --patch 1,2,3,4"
  "Fleet|7|--ships sRecon:3,sMimic:0,sAcv:99 --size random --crystals 0,20 --gates 16,0,0 --description Line1\nLine2"
  "Café Niño|2|--crystals 3,4 --gates 1,1,1"
)
# KESTRUNE_COMPARE_SEEDS="..." compares other seeds, for a longer run.
read -r -a seeds <<<"${KESTRUNE_COMPARE_SEEDS:-0 1 42 4294967296 18446744073709551615}"

runs=0
differ=0
for index in "${!option_sets[@]}"; do
  IFS='|' read -r name players options <<<"${option_sets[$index]}"
  read -r -a extra <<<"$options"
  for seed in "${seeds[@]}"; do
    case_name="set$index-seed$seed"
    linux_status=0
    windows_status=0
    "$linux_maker" "$name" "$players" --maps "$out/linux/$case_name" --seed "$seed" "${extra[@]}" >/dev/null 2>"$out/$case_name.linux.err" || linux_status=$?
    wine "$windows_maker" "$name" "$players" --maps "Z:$out/windows/$case_name" --seed "$seed" "${extra[@]}" >/dev/null 2>"$out/$case_name.windows.err" || windows_status=$?
    runs=$((runs + 1))
    # The suggested description ends with today's date, which each system names in its own language.
    for description in "$out"/{linux,windows}/"$case_name"/*/Description.txt; do
      [ -f "$description" ] && sed -i -E 's/[^ ]+ [0-3][0-9], [0-9]{4}\r$/DATE\r/' "$description"
    done
    if [ "$linux_status" -ne "$windows_status" ] || [ "$linux_status" -ne 0 ]; then
      echo "$case_name ($name): exit $linux_status on Linux, $windows_status under Wine"
      differ=$((differ + 1))
    # The Windows writers lock a file of their own; Linux locks the maps folder itself.
    elif ! diff -r -x .kestrune-lock "$out/linux/$case_name" "$out/windows/$case_name" >"$out/$case_name.diff"; then
      echo "$case_name ($name): the folders differ, see $out/$case_name.diff"
      differ=$((differ + 1))
    fi
  done
done
echo "$runs maps made on both systems, $differ differ"
[ "$differ" -eq 0 ]
