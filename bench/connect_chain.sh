#!/usr/bin/env bash
# From an unknown BACnet device to a scraped metric, timed whole: a fake device of tests/peers
# with OBJECTS objects, then the commands a user types (objects --ede, import-ede, connect
# --scale 10, compile, monitoring), the gateway twin on the banks and Debian's
# prometheus-snmp-exporter on the snmp.yml, until one scrape gives every analog object's
# value. Target: under 10 s for 300 objects on loopback.
#   bench/connect_chain.sh [BIN_DIR] [OBJECTS]
# BIN_DIR holds gw48153-sim and mosaicor-cli (default build/release/bin, built when missing).
# Needs the test peers (scripts/install-peers.sh) and prometheus-snmp-exporter. Everything
# stays on 127.0.0.0/8; every wait is bounded.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/twin_bench_common.sh

objects=${2:-300}
twin_bench_prologue "${1:-}" connect-chain
[ -d tests/peers/node_modules ] || scripts/install-peers.sh
device_ip=127.0.0.91 twin_ip=127.0.0.92 exporter=127.0.0.93:47893 port=47891 snmp_port=47892

mkdir -p "$work/project"
sed -e "s|<BACnet_Master_Port>47808<|<BACnet_Master_Port>$port<|" \
  -e "s|<BACnet_Master_TimeOut_Polling>3000<|<BACnet_Master_TimeOut_Polling>1000<|" \
  tests/data/projects/Plant/ParGen.xml >"$work/project/ParGen.xml"
node tests/peers/bacnet_device.js --interface $device_ip --port $port --objects "$objects" --lifetime 120 \
  >"$work/device.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/device.log" && break; sleep 0.1; done

# The analog objects (types 0, 1, 2 of every nine) hold 9.5 + their index: x 10 on the wire.
expected=$(python3 -c "
n=['ai','ao','av']
print(' '.join(f'{n[i%9]}{i//9+1}={95+10*i}' for i in range($objects) if i%9<3))")

# Timed with the shell's own clock: a helper process per step would be timed too.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%6.2f", b - a }'; }
start=$EPOCHREALTIME
step() {
  local t0=$EPOCHREALTIME
  "${@:2}" >/dev/null 2>"$work/$1.err" || { cat "$work/$1.err" >&2; exit 1; }
  echo "$(since "$t0") s  $1"
}
step objects "$bin/mosaicor-cli" objects $device_ip:$port --ede "$work/device.csv" --local 127.0.0.1:0
step import-ede "$bin/mosaicor-cli" import-ede "$work/device.csv" "$work/project" --address $device_ip
step connect "$bin/mosaicor-cli" connect "$work/project" --scale 10
step compile "$bin/mosaicor-cli" compile "$work/project"
step monitoring "$bin/mosaicor-cli" monitoring "$work/project" --prometheus "$work/snmp.yml" --ede "$work/device.csv"
# The SNMP read table holds 256 rows: with more objects, Connect leaves the rest out (and
# says so), so the values expected are those of the analog objects it connected.
sed -n 's/^  - name: //p' "$work/snmp.yml" >"$work/names"
tr ' =' '\n ' <<<"$expected" | awk 'NR == FNR { named[$1]; next } $1 in named' "$work/names" - >"$work/expected"
"$bin/gw48153-sim" --address $twin_ip --port 2007 --store "$work/store" --lifetime 120 --run \
  --banks "$work/project/bin" --snmp-port $snmp_port --trap-port 47894 >"$work/twin.log" 2>&1 &
pids+=($!)
prometheus-snmp-exporter --config.file="$work/snmp.yml" --web.listen-address=$exporter >"$work/exporter.log" 2>&1 &
pids+=($!)

url="http://$exporter/snmp?target=$twin_ip:$snmp_port&module=gw48153"
wanted=$(wc -l <"$work/expected")
deadline=$(( $(date +%s) + 60 ))
while :; do
  body=$(curl -s --max-time 5 "$url" || true)
  found=$(grep -Fxc -f "$work/expected" <<<"$body" || true)
  [ "$found" -eq "$wanted" ] && break
  if [ "$(date +%s)" -ge $deadline ]; then
    echo "no scrape with every value within 60 s ($found of $wanted); missing:" >&2
    grep -Fxv -f <(grep -v '^#' <<<"$body") "$work/expected" | head -5 >&2
    tail -n 5 "$work/twin.log" "$work/exporter.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "objects: $objects, analog values scraped: $wanted (the analog objects among the rows the SNMP read table holds)"
echo "device to scraped metric: $(since "$start") s (target < 10 s)"
