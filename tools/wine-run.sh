#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix given first, without a
# display: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]. The build's test
# runner uses it for every cross-built test.
set -euo pipefail
export WINEPREFIX="$1"
shift
# Wine's own errors, and only those, go into the test's output.
export WINEDEBUG=-all,err+all
# No .NET or HTML engine: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine under load now and then cannot start a program at all ("failed to map
# the shared user data"). Such a start of the test program, and only that, is
# tried once more, saying so; a child that Wine failed to start is the test
# support's to retry, and it says so itself.
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
# The program's errors reach the caller as they come and are kept to look at.
set +e
{ wine "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ] && grep -q "failed to map the shared user data" "$errors" &&
  ! grep -q "starting it once more" "$errors"; then
  echo "wine-run.sh: Wine could not start $1 (failed to map the shared user data); starting it once more" >&2
  status=0
  wine "$@" || status=$?
fi
exit "$status"
