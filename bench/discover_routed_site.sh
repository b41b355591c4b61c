#!/usr/bin/env bash
# Discovery of a site of 200 devices on three networks: 66 on the local network (tests/peers
# bacnet_device.js --count, one address each) and 67 behind each of two routers (networks 5
# and 6, bacnet_router.js). `mosaicor-cli discover` asks every local device and both routers
# (Who-Is to the global network, which the routers pass on) and reads every name, 5 at a
# time. Timed whole (the program's start included), 5 runs. Target: every device listed with
# its name, within the Who-Is wait plus the name reads (about 200 round trips at 5 in flight).
#   bench/discover_routed_site.sh [BIN_DIR] [WAIT_SECONDS]
# BIN_DIR holds mosaicor-cli (default build/release/bin, built when missing). Everything stays
# on 127.0.0.0/8; every wait is bounded. Run it in a network namespace of its own
# (unshare -rn) when others use the machine: the ports are fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/bin}
wait_s=${2:-3}
if [ ! -x "$bin/mosaicor-cli" ]; then
  cmake --preset release >/dev/null && cmake --build build/release -j2 --target mosaicor-cli >/dev/null
fi
[ -d tests/peers/node_modules ] || scripts/install-peers.sh
ip link set lo up 2>/dev/null || true
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
port=47951

node tests/peers/bacnet_device.js --interface 127.0.3.1 --port $port --instance 100001 --count 66 \
  --lifetime 300 >"$work/local.log" 2>&1 &
pids+=($!)
node tests/peers/bacnet_router.js --interface 127.0.0.95 --port $port --network 5 --count 67 --instance 200001 \
  --segment 127.0.11 --lifetime 300 >"$work/router5.log" 2>&1 &
pids+=($!)
node tests/peers/bacnet_router.js --interface 127.0.0.96 --port $port --network 6 --count 67 --instance 300001 \
  --segment 127.0.12 --lifetime 300 >"$work/router6.log" 2>&1 &
pids+=($!)
for log in local router5 router6; do
  for _ in $(seq 200); do grep -q ready "$work/$log.log" && break; sleep 0.1; done
  grep -q ready "$work/$log.log" || { echo "$log did not start:"; cat "$work/$log.log"; exit 1; }
done

python3 - "$bin/mosaicor-cli" "$port" "$wait_s" <<'PY'
import json, statistics, subprocess, sys, time
cli, port, wait = sys.argv[1], sys.argv[2], float(sys.argv[3])
targets = [f"127.0.3.{k}:{port}" for k in range(1, 67)] + [f"127.0.0.95:{port}", f"127.0.0.96:{port}"]
args = [cli, "discover", "--json", "--timeout", str(wait), "--local", "127.0.0.97:0"]
for t in targets:
    args += ["--target", t]
runs = []
for _ in range(5):
    t0 = time.perf_counter()
    r = subprocess.run(args, capture_output=True, text=True, timeout=120)
    runs.append(time.perf_counter() - t0)
    devices = json.loads(r.stdout)
    named = sum(1 for d in devices if d["name"])
    networks = sorted({d.get("network", 0) for d in devices})
    assert r.returncode == 0 and len(devices) == 200 and named == 200, (len(devices), named, r.stderr[-500:])
print(f"200 devices on networks {networks} (0: local), all named")
print(f"discover --timeout {wait:g}: best {min(runs):.2f} s   median {statistics.median(runs):.2f} s"
      f"   (the wait {wait:g} s + names {statistics.median(runs) - wait:.2f} s)")
PY
