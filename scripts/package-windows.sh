#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/install-windows-deps.sh installs MinGW-w64) and
# makes the zip of them: build/package/mosaicor-<version>-windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows
cmake --build --preset windows -j"$(nproc)"
rm -f build/package/mosaicor-*-windows-x64.zip
cpack --config build/windows/CPackConfig.cmake -G ZIP -B build/package
rm -rf build/package/_CPack_Packages
ls build/package/mosaicor-*-windows-x64.zip
