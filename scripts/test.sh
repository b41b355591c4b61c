#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, makes the Debian package of the release
# build and runs every test (deb_package checks that package).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-peers.sh
cmake --preset debug
cmake --build --preset debug -j"$(nproc)"
scripts/package-deb.sh
ctest --preset debug -j"$(nproc)"
