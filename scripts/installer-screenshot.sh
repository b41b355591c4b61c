#!/usr/bin/env bash
# The picture of the Windows installer's first page (its welcome page) under Wine in Xvfb, in
# a Wine folder of its own: docs/screenshots/windows-installer.png by default.
# Usage: scripts/installer-screenshot.sh [INSTALLER] [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
installer=$(realpath "${1:-$(ls build/package/mosaicor-*-windows-x64-setup.exe 2>/dev/null | head -1)}")
picture=$(realpath -m "${2:-docs/screenshots/windows-installer.png}")
[ -f "$installer" ] || { echo "no installer: scripts/package-windows.sh makes it" >&2; exit 1; }

tmp=$(mktemp -d)
export WINEPREFIX="$tmp/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/screen" "$(dirname "$picture")"

# Inside Xvfb: start the installer, wait (60 s at most) for its window, cut it out of the
# screen Xvfb keeps in $tmp/screen, and close it.
cat > "$tmp/take.sh" <<'TAKE'
set -eu
wineboot -i >/dev/null 2>&1
wine "$INSTALLER" >/dev/null 2>&1 &
window=
for _ in $(seq 120); do
  window=$(LC_ALL=C xwininfo -root -tree | grep -m1 '"Mosaicor [0-9.]* [^"]*"' | awk '{print $1}') || true
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "the installer's window did not show" >&2; exit 1; }
sleep 2  # the page draws its picture and texts
geometry=$(LC_ALL=C xwininfo -id "$window")
x=$(echo "$geometry" | sed -n 's/ *Absolute upper-left X: *//p')
y=$(echo "$geometry" | sed -n 's/ *Absolute upper-left Y: *//p')
w=$(echo "$geometry" | sed -n 's/ *Width: *//p')
h=$(echo "$geometry" | sed -n 's/ *Height: *//p')
python3 "$XWD_TO_PNG" "$SCREEN/Xvfb_screen0" "$PICTURE" "$x" "$y" "$w" "$h"
TAKE
INSTALLER="$installer" PICTURE="$picture" SCREEN="$tmp/screen" XWD_TO_PNG="$PWD/scripts/xwd-to-png.py" \
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -nocursor -fbdir $tmp/screen" bash "$tmp/take.sh" </dev/null
echo "installer picture: $picture"
