#!/usr/bin/env bash
# A 256-point checkout against the gateway twin and 4 commandable test devices on loopback
# (tests/peers/checkout_device.js, 64 Analog Values each, read with "(Float to Int) * 10"
# into two bytes that an SNMP Int row of 16 bits serves); prints the whole command's time.
# Target: under 3 s.
#   bench/checkout_256.sh [BIN_DIR] [RUNS]
# BIN_DIR holds gw48153-sim and mosaicor-cli (default build/release/bin, built when missing);
# RUNS checkouts in a row (default 3). Needs the test peers (scripts/install-peers.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/twin_bench_common.sh

runs=${2:-3}
twin_bench_prologue "${1:-}" checkout-bench
[ -d tests/peers/node_modules ] || scripts/install-peers.sh

port=47881
devices=4
points=256
per=$((points / devices))
python3 - "$work/project" "$points" "$per" "$port" <<'PY'
import os, sys
folder, n, per, port = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, "ParGen.xml"), "w").write(
    f"<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>{port}</BACnet_Master_Port>"
    "<BACnet_Master_TimeOut_Polling>1000</BACnet_Master_TimeOut_Polling><SNMP_MapType>0</SNMP_MapType>"
    "<SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>")
rows = "".join(
    f"<row Enable='Y' IP_Address_Slave_ID='127.0.0.{91 + i // per}' Object_Type='Analog Value' Instance='{i % per + 1}' "
    f"Property='Present Value (85)' NumByte='2' Enable_Destination='N' PollTime='500' MaxError='0' Position='{2 * i}' "
    f"StartBit='0' ConvertFrom='(Float to Int) * 10' Mnemonic=''/>" for i in range(n))
open(os.path.join(folder, "BACnet_Master_Access.xml"), "w").write(
    f"<BACnet_Master_Access><BACnet_Read>{rows}</BACnet_Read><BACnet_Write></BACnet_Write></BACnet_Master_Access>")
snmp = "".join(
    f"<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' Time='' "
    f"Position='{2 * i}' Bit='0' NumBits='16' Description='p{i + 1}' IP_Address='' Conversion='None' Mnemonic=''/>"
    for i in range(n))
open(os.path.join(folder, "SNMP_Trap.xml"), "w").write(
    f"<SNMP_Trap><SNMP_Trap_Read>{snmp}</SNMP_Trap_Read><SNMP_Trap_Write></SNMP_Trap_Write></SNMP_Trap>")
PY
"$bin/mosaicor-cli" compile "$work/project" >/dev/null

for d in $(seq 0 $((devices - 1))); do
  objects=()
  for i in $(seq 1 "$per"); do objects+=(--object "2:$i=$i.5"); done
  node tests/peers/checkout_device.js --interface "127.0.0.$((91 + d))" --port "$port" --lifetime 120 \
    "${objects[@]}" >"$work/device$d.log" 2>&1 &
  pids+=($!)
done
for d in $(seq 0 $((devices - 1))); do
  for _ in $(seq 1 100); do grep -q ready "$work/device$d.log" && break; sleep 0.1; done
done
"$bin/gw48153-sim" --address 127.0.0.90 --port 16183 --store "$work/store" --run --banks "$work/project/bin" \
  --snmp-port 16184 --lifetime 110 >"$work/twin.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q "SNMP agent on" "$work/twin.log" && break; sleep 0.1; done
sleep 2  # the twin's first polls of every row

for r in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  status=0
  "$bin/mosaicor-cli" checkout "$work/project" --gateway 127.0.0.90:16184 --local 127.0.0.89:0 --timeout 1 \
    >"$work/checkout.out" 2>"$work/checkout.err" || status=$?
  end=$(date +%s.%N)
  summary=$(tail -1 "$work/checkout.out")
  python3 -c "import sys; print(f'run $r: {float(sys.argv[2]) - float(sys.argv[1]):.2f} s for $points points ($summary, exit $status); target < 3 s')" "$start" "$end"
done
