#!/usr/bin/env bash
# Writes writer/name_case_table.h, the capitals that names are compared by on
# systems other than Windows, from the ICU of this machine (libicu-dev). Run
# it when ICU's Unicode version moves on; NameCase.EveryLetterMatchesItsCapitalAsIcuSays
# then says whether the table still holds.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
c++ -std=c++17 -O1 -o "$scratch/name_case_table" "$top/tools/name_case_table.cpp" $(pkg-config --cflags --libs icu-uc)
"$scratch/name_case_table" > "$scratch/name_case_table.h"
clang-format --assume-filename="$top/writer/name_case_table.h" < "$scratch/name_case_table.h" > "$top/writer/name_case_table.h"
