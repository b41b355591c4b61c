#!/usr/bin/env bash
# `mosaicor-cli objects` of one device of many objects that answers every read late (tests/peers
# bacnet_device.js --delay): the object list and every object's name, description, units and
# priority array, by ReadPropertyMultiple. Timed whole (the program's start included), 3 runs;
# what each run prints and its EDE file (less its time stamp) are compared with the first run's,
# byte for byte, and the first run's checksum printed (to compare two builds).
#   bench/objects_slow_device.sh [BIN_DIR] [OBJECTS] [DELAY_MS] [OPTIONS...]
# BIN_DIR holds mosaicor-cli (default build/release/bin, built when missing); OBJECTS the
# device's objects (default 1000); DELAY_MS how late it answers (default 20); OPTIONS go to
# `objects` (--in-flight 10). Everything stays on 127.0.0.0/8. Run it in a network namespace
# of its own (unshare -rn) when others use the machine: the port is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/bin}
objects=${2:-1000}
delay=${3:-20}
shift $(( $# < 3 ? $# : 3 ))
if [ ! -x "$bin/mosaicor-cli" ]; then
  cmake --preset release >/dev/null && cmake --build build/release -j2 --target mosaicor-cli >/dev/null
fi
[ -d tests/peers/node_modules ] || scripts/install-peers.sh
ip link set lo up 2>/dev/null || true
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
port=47961
node tests/peers/bacnet_device.js --interface 127.0.0.97 --port $port --instance 9001 --objects "$objects" \
  --delay "$delay" --lifetime 300 >"$work/device.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q ready "$work/device.log" && break; sleep 0.1; done
grep -q ready "$work/device.log" || { echo "the device did not start:"; cat "$work/device.log"; exit 1; }

for run in 1 2 3; do
  start=$(date +%s.%N)
  "$bin/mosaicor-cli" objects 127.0.0.97:$port --local 127.0.0.1:0 --ede "$work/run$run.csv" "$@" \
    >"$work/run$run.out" 2>"$work/run$run.err"
  end=$(date +%s.%N)
  grep -v '^TIMESTAMP_OF_LAST_CHANGE' "$work/run$run.csv" | cat "$work/run$run.out" - >"$work/run$run.all"
  same=$([ "$run" = 1 ] || cmp -s "$work/run1.all" "$work/run$run.all" && echo same || echo DIFFERENT)
  printf 'run %d: %.2f s, %d objects in the EDE file (%s as run 1)\n' "$run" "$(echo "$end - $start" | bc -l)" \
    "$(grep -c '^[^#]' "$work/run$run.csv" || true)" "$same"
done
echo "output and EDE file: sha256 $(sha256sum "$work/run1.all" | cut -c1-16)"
