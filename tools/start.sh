#!/usr/bin/env bash
# Builds the wizard and starts it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$top/build}"

bash "$top/tools/build.sh"
exec "$build/app/kestrune" "$@"
