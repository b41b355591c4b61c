#!/usr/bin/env bash
# Reading a 1,000-object device on loopback (object list, names, descriptions, units,
# priority arrays): mosaicor-cli objects against the same reads made with @bacnet-js/client
# as the client, at most 5 requests in flight each. Target: ours no slower (ratio <= 1.0).
# Usage: bench/bacnet_vs_node.sh [build folder]   (a release build; default build/bench)
# Wall time (the work is waiting on the network); the best and the median of 7 runs each.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j2 --target mosaicor-cli >/dev/null
scripts/install-peers.sh >/dev/null

device_ip=127.0.0.41
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.41", 0)); print(s.getsockname()[1])')
node tests/peers/bacnet_device.js --interface "$device_ip" --port "$port" --instance 4141 --objects 1000 \
  --lifetime 300 >/dev/null &
device=$!
trap 'kill $device 2>/dev/null || true' EXIT
sleep 1

python3 - "$build/bin/mosaicor-cli" "$device_ip" "$port" <<'PY'
import json, statistics, subprocess, sys, time
cli, ip, port = sys.argv[1:]
ours, theirs, inner = [], [], []
for _ in range(7):
    t0 = time.perf_counter()
    r = subprocess.run([cli, "objects", f"{ip}:{port}", "--local", "127.0.0.42:0",
                        "--json"], capture_output=True, text=True, timeout=120)
    ours.append((time.perf_counter() - t0) * 1000)
    assert r.returncode == 0 and r.stdout.count('"type"') == 1001, r.stderr
    t0 = time.perf_counter()
    n = subprocess.run(["node", "bench/bacnet_objects_client.js", ip, port, "4141", "127.0.0.43"],
                       capture_output=True, text=True, timeout=120)
    theirs.append((time.perf_counter() - t0) * 1000)
    assert n.returncode == 0 and json.loads(n.stdout)["objects"] == 1001, n.stderr
    inner.append(json.loads(n.stdout)["ms"])
for name, runs in (("mosaicor-cli objects", ours), ("@bacnet-js/client script", theirs)):
    print(f"{name:28s} best {min(runs):8.1f} ms   median {statistics.median(runs):8.1f} ms")
print(f"ratio (ours / script, median): {statistics.median(ours) / statistics.median(theirs):.2f}")
# The script's own clock leaves out Node's start; ours above includes the program's start.
print(f"script's reads alone          best {min(inner):8.1f} ms   median {statistics.median(inner):8.1f} ms"
      f"   ratio {statistics.median(ours) / statistics.median(inner):.2f}")
PY
