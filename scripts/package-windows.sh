#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/install-windows-deps.sh installs MinGW-w64 and
# NSIS) and makes the zip of them, build/package/mosaicor-<version>-windows-x64.zip (the
# portable layout), and their installer, mosaicor-<version>-windows-x64-setup.exe
# (packaging/windows/nsis). With MOSAICOR_SIGN_PFX and MOSAICOR_SIGN_PASSWORD (or
# MOSAICOR_SIGN_PASSWORD_FILE) every program and the installer are signed
# (scripts/sign-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows
cmake --build --preset windows -j"$(nproc)"
rm -f build/package/mosaicor-*-windows-x64.zip build/package/mosaicor-*-windows-x64-setup.exe
cpack --config build/windows/CPackConfig.cmake -G "ZIP;NSIS" -B build/package
rm -rf build/package/_CPack_Packages
ls build/package/mosaicor-*-windows-x64.zip build/package/mosaicor-*-windows-x64-setup.exe
