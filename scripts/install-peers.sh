#!/usr/bin/env bash
# Installs the test peers of tests/peers (BACnet devices on @bacnet-js/client) from their
# lock file. Needs Node 20 or newer with npm on the PATH (the machine image has it; Debian
# 12's own nodejs is too old for the package).
set -euo pipefail
cd "$(dirname "$0")/../tests/peers"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "install-peers: node and npm (Node 20 or newer) are needed for the BACnet test peers" >&2
  exit 1
fi
# Only when the lock file changed since the last install.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
