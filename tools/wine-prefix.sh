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
# Windows hides a name only by its attribute, never by a leading dot.
if ! grep -q '"ShowDotFiles"="Y"' "$WINEPREFIX/user.reg"; then
  wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null 2>&1
  wineserver -w
fi
# A server already up (a calling script's) is used as it is.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's own background programs start with the first program and would keep
# its output pipe open; started here, they hold nothing a test reads.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
