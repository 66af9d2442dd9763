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
exec wine "$@"
