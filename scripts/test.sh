#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, makes the Debian package of the release
# build and runs every test (deb_package checks that package); then cross-builds the Windows
# programs, makes their zip and runs their tests under Wine (windows_against_linux checks the
# zip's programs against the Linux build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-peers.sh
cmake --preset debug
cmake --build --preset debug -j"$(nproc)"
scripts/package-deb.sh
ctest --preset debug -j"$(nproc)"

scripts/install-windows-deps.sh
scripts/package-windows.sh
ctest --preset windows -j"$(nproc)"
