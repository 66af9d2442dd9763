#!/usr/bin/env bash
# Installs into a temporary folder and builds the Debian package, and checks
# that every file lands where it should and that the entry and manuals are valid.
set -euo pipefail
build="$1"
staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT

DESTDIR="$staging/root" cmake --install "$build" --prefix /usr >/dev/null
expected=(
  usr/bin/kestrune
  usr/bin/kestrune-make
  usr/share/applications/kestrune.desktop
  usr/share/man/man1/kestrune.1
  usr/share/man/man1/kestrune-make.1
)
icon_sizes="$(sed -n 's/^KESTRUNE_ICON_SIZES:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' ' ')"
[ -n "$icon_sizes" ] || { echo "no icon sizes in the build's cache"; exit 1; }
for size in $icon_sizes; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kestrune.png")
done
for file in "${expected[@]}"; do
  [ -s "$staging/root/$file" ] || { echo "missing after install: /$file"; exit 1; }
done
[ -x "$staging/root/usr/bin/kestrune-make" ] || { echo "kestrune-make is not executable"; exit 1; }

# The installed maker finds its picture module in its library folder, and
# starts without Qt's libraries when it draws none.
module="$(cd "$staging/root" && find usr/lib -path '*/kestrune/kestrune-preview.so' | head -1)"
[ -n "$module" ] || { echo "missing after install: the maker's picture module"; exit 1; }
expected+=("$module")
! ldd "$staging/root/usr/bin/kestrune-make" | grep -q libQt6 || { echo "kestrune-make loads Qt at start"; exit 1; }
QT_QPA_PLATFORM=offscreen "$staging/root/usr/bin/kestrune-make" Installed 2 --maps "$staging/maps" --seed 1 \
  --preview "$staging/installed.png" >/dev/null 2>&1 || { echo "the installed kestrune-make could not save a picture"; exit 1; }
[ "$(head -c 4 "$staging/installed.png" | od -An -c | tr -d ' ')" = "211PNG" ] || { echo "the installed maker's picture is no PNG"; exit 1; }

desktop-file-validate "$staging/root/usr/share/applications/kestrune.desktop"
for page in kestrune.1 kestrune-make.1; do
  warnings="$(groff -man -ww -Tutf8 "$staging/root/usr/share/man/man1/$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
# The maker's manual documents every option of its usage, made from its
# option table; a whole word each, so --map is not found in --maps.
manual="$(sed 's/\\//g' "$staging/root/usr/share/man/man1/kestrune-make.1")"
for option in $("$build/cli/kestrune-make" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -qw -- "$option" <<<"$manual" || { echo "kestrune-make.1 does not document $option"; exit 1; }
done
# The usage prints the ranges from the program's table of limits; the manual
# gives each of them as "LOW to HIGH", as whole words: "0 to 30" is not found
# inside "200000 to 3000000".
for range in $("$build/cli/kestrune-make" --help | grep -oE '[0-9]+(\.\.| to )[0-9]+' | sed 's/ to /../' | sort -u); do
  grep -qw -- "${range/../ to }" <<<"$manual" || { echo "kestrune-make.1 does not give the range ${range/../ to }"; exit 1; }
done

(cd "$build" && cpack -G DEB -B "$staging/package" >/dev/null)
package="$(ls "$staging"/package/kestrune_*.deb)"
contents="$(dpkg-deb -c "$package")"
for file in "${expected[@]}"; do
  grep -q "\./$file\$" <<<"$contents" || { echo "missing from the package: /$file"; exit 1; }
done
dpkg-deb -f "$package" Version | grep -qx '1.0.0'
dpkg-deb -f "$package" Depends | grep -q 'libqt6widgets6'
echo "installed and packaged: ${#expected[@]} files"
