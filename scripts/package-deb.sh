#!/usr/bin/env bash
# Builds the release programs and makes the Debian package of them:
# build/package/mosaicor_<version>_<arch>.deb (install it with `apt install ./build/package/mosaicor_*.deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release
cmake --build --preset release -j"$(nproc)"
cmake --build --preset release --target package_documents
rm -f build/package/mosaicor_*.deb
cpack --config build/release/CPackConfig.cmake -G DEB -B build/package
rm -rf build/package/_CPack_Packages
ls build/package/mosaicor_*.deb
