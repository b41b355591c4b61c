#!/usr/bin/env bash
# Poll throughput of the gateway twin: 512 BACnet read records (a full read table) (Poll Time 0: each asked again
# as soon as its answer is in) against fake devices of tests/peers, beside one write record on
# Timer every 500 ms, for a number of seconds; prints the reads a second the twin's status
# counts, how many of the read rows were polled at all, and the writes sent (and due).
#   bench/twin_poll_throughput.sh [BIN_DIR] [SECONDS] [DEVICES] [DELAY_MS]
# BIN_DIR holds gw48153-sim and mosaicor-cli (default build/release/bin, built when missing);
# SECONDS of polling (default 10); DEVICES fake devices sharing the records (default 4);
# DELAY_MS how late the devices answer each read (default 0).
# Needs the test peers (scripts/install-peers.sh). Everything stays on 127.0.0.0/8.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/twin_bench_common.sh

seconds=${2:-10}
devices=${3:-4}
delay=${4:-0}
records=512
twin_bench_prologue "${1:-}" poll-bench
[ -d tests/peers/node_modules ] || scripts/install-peers.sh

port=47871
per_device=$(( (records + devices - 1) / devices ))
python3 - "$work/project" "$records" "$devices" "$per_device" "$port" <<'PY'
import os, sys
folder, n, devices, per, port = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, "ParGen.xml"), "w").write(
    f"<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>{port}</BACnet_Master_Port>"
    "<BACnet_Master_TimeOut_Polling>1000</BACnet_Master_TimeOut_Polling><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>")
rows = "".join(
    f"<row Enable='Y' IP_Address_Slave_ID='127.0.0.{81 + i // per}' Object_Type='Analog Value' Instance='{i % per + 1}' "
    f"Property='Present Value (85)' NumByte='1' Enable_Destination='N' PollTime='0' MaxError='0' Position='{i}' "
    f"StartBit='0' ConvertFrom='Float to Int' Mnemonic=''/>" for i in range(n))
write = ("<row Enable='Y' IP_Address_Slave_ID='127.0.0.81' Object_Type='Analog Value' Data_Type='Real' Instance='1' "
         "Property='Present Value (85)' Priority='0' NumByte='2' Enable_Destination='N' OnChange='N' OnTimer='Y' "
         "PollTime='500' MaxError='0' Position='0' StartBit='0' ConvertFrom='Int to Float' Mnemonic=''/>")
open(os.path.join(folder, "BACnet_Master_Access.xml"), "w").write(
    f"<BACnet_Master_Access><BACnet_Read>{rows}</BACnet_Read><BACnet_Write>{write}</BACnet_Write></BACnet_Master_Access>")
PY
"$bin/mosaicor-cli" compile "$work/project" >/dev/null

for d in $(seq 0 $((devices - 1))); do
  node tests/peers/twin_device.js --interface "127.0.0.$((81 + d))" --port "$port" --analog-values "$per_device" \
    --delay "$delay" --lifetime $((seconds + 60)) >"$work/device$d.log" 2>&1 &
  pids+=($!)
done
for d in $(seq 0 $((devices - 1))); do
  for _ in $(seq 1 100); do grep -q ready "$work/device$d.log" && break; sleep 0.1; done
done

"$bin/gw48153-sim" --address 127.0.0.80 --port 16173 --store "$work/store" --run --banks "$work/project/bin" \
  --snmp-port 16174 --status-json --lifetime "$seconds" >"$work/twin.log" 2>&1 || true

python3 - "$work/twin.log" "$records" <<'PY'
import json, sys
lines = [l for l in open(sys.argv[1]) if l.startswith('{"time"')]
if len(lines) < 3:
    sys.exit("the twin printed no status: " + open(sys.argv[1]).read()[-2000:])
def counts(line):
    s = json.loads(line)
    reads = [r for r in s["rows"] if r["table"] == "Read"]
    writes = [r for r in s["rows"] if r["table"] == "Write"]
    return (float(s["time"]), sum(r["polls"] for r in reads), sum(1 for r in reads if r["error"]),
            sum(1 for r in reads if r["polls"] > 0), sum(r["writes"] for r in writes))
t0, p0, _, _, _ = counts(lines[1])   # from the second status on: the devices have all been reached
t1, p1, failing, polled, writes = counts(lines[-1])
print(f"{int(sys.argv[2])} read records: {(p1 - p0) / (t1 - t0):.0f} reads a second over {t1 - t0:.0f} s "
      f"({p1} polls in all, {failing} rows with a problem at the end); {polled} of {int(sys.argv[2])} rows polled; "
      f"{writes} Timer writes sent of {int(t1 * 2)} due (one every 500 ms)")
PY
