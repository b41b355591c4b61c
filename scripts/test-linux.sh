#!/usr/bin/env bash
# The Linux part of scripts/test.sh: installs what is missing, builds with the sanitizers, makes
# the Debian package of the release build and runs every test (deb_package checks that package).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-peers.sh
cmake --preset debug
cmake --build --preset debug -j"$(nproc)"
scripts/package-deb.sh
ctest --preset debug -j"$(nproc)"
