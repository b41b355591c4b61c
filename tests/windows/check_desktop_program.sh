#!/usr/bin/env bash
# The Windows desktop program under Wine in Xvfb (1366 x 768) with Qt's real windows platform:
# desktop_program_drive.exe starts it over a fresh program folder, takes a picture of the screen,
# makes the configuration "Plant", takes a picture of its BACnet access window (the check boxes
# under the Windows style) and compiles it through the windows; its banks must be the
# bytes the Linux mosaicor-cli compiles from the same project, and Qt must have left no
# HKCU\Software\QtProject key.
# Usage: check_desktop_program.sh LINUX_BIN DRIVE_EXE LANGUAGE_DIR SCREENSHOT_DIR
# Exit 77 (skipped) when the Linux programs or Xvfb are missing.
set -euo pipefail
linux_bin=$1 drive=$2 languages=$3 out=$4

if [ ! -x "$linux_bin/mosaicor-cli" ]; then
  echo "no Linux mosaicor-cli in $linux_bin: build the debug preset first (scripts/test.sh does)"
  exit 77
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run (Debian xvfb) is not installed"; exit 77; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
# A Wine folder of its own: a Wine server that served headless programs opens no windows.
export WINEPREFIX="$tmp/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The real windows platform with Wine's own fonts, whatever the test preset sets for the
# widget tests (offscreen).
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/program" "$out"
cp "$drive" "$tmp/program/"
cp -r "$languages" "$tmp/program/LANGUAGE"
picture="$out/windows-main-1366x768.png"
table_picture="$out/windows-bacnet-access-1366x768.png"
rm -f "$picture" "$table_picture"

program="$tmp/program/$(basename "$drive")"
if ! xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" \
       sh -c 'wineboot -i >/dev/null 2>&1; timeout 180 wine "$0" "Z:$1" "Z:$2"; code=$?; wineserver -w; exit $code' \
       "$program" "$picture" "$table_picture" </dev/null; then
  fail "the desktop program did not go through its steps"
fi

# Qt keeps nothing of its own in the registry (its file dialog's settings are patched out of
# our Qt for Windows): a portable program leaves no trace on the machine.
if wine reg query 'HKCU\Software\QtProject' >/dev/null 2>&1; then
  fail "Qt wrote HKEY_CURRENT_USER\\Software\\QtProject"
fi

for shot in "$picture" "$table_picture"; do
  if [ -f "$shot" ] && file "$shot" | grep -q "1366 x 768"; then
    echo "screen picture: $shot"
  else
    fail "no 1366 x 768 picture $(basename "$shot")"
  fi
done

project="$tmp/program/PROJECTS/Plant"
grep -q "47809" "$project/ParGen.xml" 2>/dev/null || fail "the communication window saved no ParGen.xml"
cp -r "$project" "$tmp/linux"
rm -rf "$tmp/linux/bin"
"$linux_bin/mosaicor-cli" compile "$tmp/linux" >/dev/null
for bank in bank1.bin bank2.bin; do
  if cmp "$tmp/linux/bin/$bank" "$project/bin/$bank"; then
    echo "$bank: identical ($(stat -c %s "$project/bin/$bank") bytes)"
  else
    fail "$bank of the desktop program differs from the Linux build's"
  fi
done

[ $failures -eq 0 ] && echo "the Windows desktop program made and compiled a project as the Linux build does"
exit $((failures > 0))
