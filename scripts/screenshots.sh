#!/usr/bin/env bash
# Takes the pictures of the windows in docs/screenshots under Xvfb (a real X server, so
# fonts and styles are those of a desktop session). Usage: scripts/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/debug}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset debug -B "$build"
scripts/install-peers.sh
cmake --build "$build" -j2 --target gui_screenshots
out="$PWD/docs/screenshots"
mkdir -p "$out"
# Leak reports of the X libraries are not ours; the widget tests check leaks offscreen.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb MOSAICOR_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  "$build/bin/gui_screenshots" --gtest_filter='*Screenshots.*-CommunicationScreenshots.OnALaptopScreen:CommunicationScreenshots.DynamicMapOnA1600x1000Screen'
# The communication window on a common laptop screen.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb MOSAICOR_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" \
  "$build/bin/gui_screenshots" --gtest_filter='CommunicationScreenshots.OnALaptopScreen'
# Dynamic Map on a 1600 x 1000 screen: the window moves up to keep OK and Cancel in sight.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb MOSAICOR_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" \
  "$build/bin/gui_screenshots" --gtest_filter='CommunicationScreenshots.DynamicMapOnA1600x1000Screen'
# The as-built report as headless Chromium shows it, and its printed checkout page.
cmake --build "$build" -j2 --target cli_tests
MOSAICOR_SCREENSHOT_DIR="$out" "$build/bin/cli_tests" --gtest_filter='ReportInChromium.LoadsWithEverySectionAndPrintsOnA4:ReportInChromium.TheLastCheckoutPrintsOnItsOwnPageWithSignOffLines'
# The Windows desktop program under Wine, when the windows preset built it (Qt for Windows).
drive=build/windows/test-programs/desktop_program_drive.exe
if [ -f "$drive" ]; then
  bash tests/windows/check_desktop_program.sh "$build/bin" "$drive" languages "$out"
else
  echo "no $drive (scripts/package-windows.sh with Qt for Windows builds it): no Windows picture"
fi
# The Windows installer's first page, when scripts/package-windows.sh made the installer.
if ls build/package/mosaicor-*-windows-x64-setup.exe >/dev/null 2>&1; then
  scripts/installer-screenshot.sh
else
  echo "no installer (scripts/package-windows.sh makes it): no installer picture"
fi
ls -1 "$out"
