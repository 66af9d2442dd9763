#!/usr/bin/env bash
# Puts single faults into a scratch copy of the tree, one at a time, and runs
# the tests against each: a fault the tests do not notice shows behaviour no
# test observes. Run by hand or from a scheduled job; it is not part of CI.
#
#   bash tools/mutate.sh [-R REGEX] [-E REGEX] [-p PRESET] [-n] [LIST[:LINE]...] [-- CMAKE-ARGS]
#
# A list (default: every tests/mutants/*.txt) holds one fault a line, four
# fields separated by a TAB:
#   path<TAB>exact text to find<TAB>replacement<TAB>what the fault does
# The path is relative to the top of the tree; the first occurrence of the
# text is replaced, literally (no patterns, no escapes); an empty replacement
# deletes the text. Lines starting with "#" and empty lines are skipped.
# Narrowing which tests run (the whole suite runs otherwise):
#   "# ctest -R REGEX"   a comment line: the following faults of that list run
#                        only the tests REGEX matches ("# ctest -R" alone ends it)
#   a fifth field        REGEX for that fault alone
#   -R / -E REGEX        the default for faults with neither, and for the check
#                        of the unchanged tree
# LIST:LINE runs one fault of a list.
#
# The scratch copy lives in $KESTRUNE_MUTATE_DIR (default
# ${TMPDIR:-/tmp}/kestrune-mutate-<name of this tree>) with its own build
# folder; it is brought up to date with the tree on every run, so only what a
# fault touches is rebuilt. First the unchanged copy is built and tested: a
# failing test there stops the run (-n skips that check). Then each fault is
# applied, the copy rebuilt and tested until the first failure, and the file
# restored. KESTRUNE_JOBS sets compilers and tests run at once;
# KESTRUNE_MUTATE_TIMEOUT the seconds a test may take (default 300) for tests
# without a timeout of their own, so a fault that loops is caught, not waited for.
#
# Prints one line a fault and a summary: caught, missed, text not found, does
# not build. Exits 1 when a fault was missed or its text not found.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${KESTRUNE_JOBS:-$(nproc)}"
timeout="${KESTRUNE_MUTATE_TIMEOUT:-300}"
scratch="${KESTRUNE_MUTATE_DIR:-${TMPDIR:-/tmp}/kestrune-mutate-$(basename "$top")}"
src="$scratch/src"
build="$scratch/build"

usage() { sed -n '6p' "$0" | sed 's/^#   /usage: /' >&2; exit 2; }

default_regex="" exclude="" preset="release" baseline=1
lists=() cmake_args=()
while (($#)); do
  case "$1" in
    -R) (($# >= 2)) || usage; default_regex="$2"; shift 2 ;;
    -E) (($# >= 2)) || usage; exclude="$2"; shift 2 ;;
    -p) (($# >= 2)) || usage; preset="$2"; shift 2 ;;
    -n) baseline=0; shift ;;
    --) shift; cmake_args=("$@"); break ;;
    -*) usage ;;
    *) lists+=("$1"); shift ;;
  esac
done
if ((${#lists[@]} == 0)); then
  shopt -s nullglob
  lists=("$top"/tests/mutants/*.txt)
  shopt -u nullglob
  ((${#lists[@]})) || { echo "mutate: no lists in tests/mutants/" >&2; exit 2; }
fi

# Copies the tree's files (tracked and new, not ignored) into the scratch
# copy. Only files whose content differs are copied, and they get the current
# time, so the build sees them as changed even when they are older than what
# was built from a fault; files gone from the tree go from the copy.
sync_tree() {
  mkdir -p "$src"
  local manifest="$scratch/files" listed="$scratch/files.new" f
  git -C "$top" ls-files -co --exclude-standard >"$listed"
  while IFS= read -r f; do
    [[ -e "$top/$f" || -L "$top/$f" ]] || continue
    if ! cmp -s "$top/$f" "$src/$f"; then
      mkdir -p "$(dirname "$src/$f")"
      rm -f "$src/$f"
      cp -P "$top/$f" "$src/$f"
    fi
  done <"$listed"
  if [[ -f "$manifest" ]]; then
    sort "$listed" >"$listed.sorted"
    sort "$manifest" | comm -23 - "$listed.sorted" | while IFS= read -r f; do rm -f "$src/$f"; done
    rm -f "$listed.sorted"
  fi
  mv "$listed" "$manifest"
}

log="$scratch/last.log"
build_copy() { cmake --build "$build" --parallel "$jobs" >"$log" 2>&1; }

# Runs the tests REGEX selects (all when empty) until the first failure.
# Sets "failed" to the name of the first failing test.
run_tests() {
  local regex="$1" args=(--test-dir "$build" --parallel "$jobs" --timeout "$timeout" --stop-on-failure)
  [[ -n "$regex" ]] && args+=(-R "$regex")
  [[ -n "$exclude" ]] && args+=(-E "$exclude")
  failed=""
  if ctest "${args[@]}" >"$log" 2>&1; then
    if grep -q "No tests were found" "$log"; then
      echo "mutate: no test matches '$regex'" >&2
      exit 2
    fi
    return 0
  fi
  failed="$(sed -n '/The following tests FAILED/{n;p;q}' "$log" | sed -E 's/^[[:space:]]*[0-9]+ - //; s/ \(.*//')"
  [[ -n "$failed" ]] || failed="(ctest failed, see $log)"
  return 1
}

# Replaces the first occurrence of FIND in FILE by REPLACE, literally.
# Fails when FIND does not occur.
apply_fault() {
  FIND="$2" REPLACE="$3" perl -0777 -i -pe '
    BEGIN { $found = 0 }
    my $at = index($_, $ENV{FIND});
    if ($at >= 0) { substr($_, $at, length $ENV{FIND}) = $ENV{REPLACE}; $found = 1 }
    END { $? = $found ? 0 : 1 }' "$1"
}

# The file a fault changed goes back as it was synced, with the current time,
# so the next build rebuilds what was built from the fault; the tree itself
# may change meanwhile.
mutated=""
restore() {
  if [[ -n "$mutated" ]]; then
    rm -f "$src/$mutated"
    cp "$scratch/original" "$src/$mutated"
    mutated=""
  fi
}
trap restore EXIT

echo "mutate: scratch copy in $scratch"
sync_tree
cmake -S "$src" -B "$build" --preset "$preset" "${cmake_args[@]}" >"$scratch/configure.log" 2>&1 ||
  { echo "mutate: configuring failed, see $scratch/configure.log" >&2; exit 2; }
build_copy || { echo "mutate: the unchanged copy does not build, see $log" >&2; exit 2; }
if ((baseline)); then
  run_tests "$default_regex" ||
    { echo "mutate: the unchanged copy fails $failed, see $log" >&2; exit 2; }
fi

caught=0 missed=0 not_found=0 not_built=0
missed_lines=() not_found_lines=() not_built_lines=()
for given in "${lists[@]}"; do
  list="$given" only=""
  if [[ ! -f "$list" && "$given" =~ ^(.*):([0-9]+)$ ]]; then
    list="${BASH_REMATCH[1]}" only="${BASH_REMATCH[2]}"
  fi
  [[ -f "$list" ]] || { echo "mutate: no list $list" >&2; exit 2; }
  name="${list#"$top"/}"
  list_regex="$default_regex"
  number=0
  while IFS= read -r line || [[ -n "$line" ]]; do
    number=$((number + 1))
    line="${line%$'\r'}"
    if [[ "$line" =~ ^#[[:space:]]*ctest[[:space:]]+-R([[:space:]]+(.*))?$ ]]; then
      list_regex="${BASH_REMATCH[2]:-$default_regex}"
      continue
    fi
    [[ -z "${line//[[:space:]]/}" || "$line" == \#* ]] && continue
    [[ -n "$only" && "$number" != "$only" ]] && continue
    IFS=$'\x01' read -r -a fields <<<"${line//$'\t'/$'\x01'}"
    if ((${#fields[@]} < 4)); then
      echo "mutate: $name:$number: needs path, text, replacement and description separated by TABs" >&2
      exit 2
    fi
    path="${fields[0]}" find="${fields[1]}" replace="${fields[2]}" what="${fields[3]}"
    regex="${fields[4]:-$list_regex}"
    where="$name:$number"
    if [[ ! -f "$src/$path" ]] || ! grep -qF -- "$find" "$src/$path"; then
      not_found=$((not_found + 1))
      not_found_lines+=("$where  $path: $find")
      printf 'not found  %s  %s\n' "$where" "$what"
      continue
    fi
    cp "$src/$path" "$scratch/original"
    mutated="$path"
    apply_fault "$src/$path" "$find" "$replace"
    if ! build_copy; then
      not_built=$((not_built + 1))
      not_built_lines+=("$where  $what")
      printf 'no build   %s  %s\n' "$where" "$what"
    elif run_tests "$regex"; then
      missed=$((missed + 1))
      missed_lines+=("$where  $what")
      printf 'MISSED     %s  %s\n' "$where" "$what"
    else
      caught=$((caught + 1))
      printf 'caught     %s  %s  [%s]\n' "$where" "$what" "$failed"
    fi
    restore
  done <"$list"
done

echo
echo "mutate: $caught caught, $missed missed, $not_found not found, $not_built do not build"
for l in "${missed_lines[@]}"; do echo "  missed:    $l"; done
for l in "${not_found_lines[@]}"; do echo "  not found: $l"; done
for l in "${not_built_lines[@]}"; do echo "  no build:  $l"; done
((missed == 0 && not_found == 0))
