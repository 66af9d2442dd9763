# Sourced by the Windows test scripts: a Wine prefix of the build's own in
# "$build/wineprefix", made on first use, and a wine server that stays up
# while the script runs (so each test program starts quickly) and is ended
# when it exits, so that nothing of Wine outlives the script.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
