#!/usr/bin/env bash
# The Windows part of scripts/test.sh: installs the cross build's needs (and Qt for Windows
# where install-windows-deps.sh decides so), cross-builds the Windows programs, makes their zip
# and runs their tests under Wine. windows_against_linux and windows_desktop_program compare
# with the Linux build of scripts/test-linux.sh (build/debug), so that part runs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-windows-deps.sh
scripts/package-windows.sh
ctest --preset windows -j"$(nproc)"
