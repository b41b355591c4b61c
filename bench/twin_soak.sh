#!/usr/bin/env bash
# Soak of the gateway twin: a BACnet device that dies and comes back every 30 s (20 s up, 10 s
# down) while an SNMP manager asks 50 GET requests a second, each for every read row at once.
# Prints the requests that failed (no answer, an error status, an object without a value), the
# rows' state, and the twin's resident memory at the start, every minute and at the end.
#   bench/twin_soak.sh [BIN_DIR] [SECONDS] [RATE]
# BIN_DIR holds gw48153-sim and mosaicor-cli (default build/release/bin, built when missing);
# SECONDS of soak (default 600); RATE requests a second (default 50). A sanitizer build works
# too: ASAN_OPTIONS keeps its quarantine small so that memory figures mean something, and the
# leak check runs when the twin ends. Needs the test peers (scripts/install-peers.sh) and
# snmpwalk. Everything stays on 127.0.0.0/8.
set -euo pipefail

cd "$(dirname "$0")/.."
source bench/twin_bench_common.sh

seconds=${2:-600}
rate=${3:-50}
twin_bench_prologue "${1:-}" soak
[ -d tests/peers/node_modules ] || scripts/install-peers.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=1:detect_leaks=1}

port=47881
device=127.0.0.91
twin=127.0.0.90
snmp_port=16181
rows=8
python3 - "$work/project" "$rows" "$device" "$port" <<'PY'
import os, sys
folder, n, device, port = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, "ParGen.xml"), "w").write(
    f"<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>{port}</BACnet_Master_Port>"
    "<BACnet_Master_TimeOut_Polling>500</BACnet_Master_TimeOut_Polling><SNMP_MapType>0</SNMP_MapType>"
    "<SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>")
reads = "".join(
    f"<row Enable='Y' IP_Address_Slave_ID='{device}' Object_Type='Analog Value' Instance='{i + 1}' "
    f"Property='Present Value (85)' NumByte='4' Enable_Destination='N' PollTime='100' MaxError='2' "
    f"Position='{4 * i}' StartBit='0' ConvertFrom='None' Mnemonic=''/>" for i in range(n))
open(os.path.join(folder, "BACnet_Master_Access.xml"), "w").write(
    f"<BACnet_Master_Access><BACnet_Read>{reads}</BACnet_Read><BACnet_Write></BACnet_Write></BACnet_Master_Access>")
snmp = "".join(
    f"<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' Time='' "
    f"Position='{4 * i}' Bit='0' NumBits='32' Description='row{i + 1}' IP_Address='0.0.0.0' Conversion='Float * 10' "
    f"Mnemonic=''/>" for i in range(n))
open(os.path.join(folder, "SNMP_Trap.xml"), "w").write(
    f"<SNMP_Trap><SNMP_Trap_Read>{snmp}</SNMP_Trap_Read><SNMP_Trap_Write></SNMP_Trap_Write></SNMP_Trap>")
PY
"$bin/mosaicor-cli" compile "$work/project" >/dev/null

# The device: up 20 s, down 10 s, for as long as the soak runs.
(
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    node tests/peers/twin_device.js --interface "$device" --port "$port" --analog-values "$rows" --lifetime 20 \
      >>"$work/device.log" 2>&1 || true
    sleep 10
  done
) &
pids+=($!)

"$bin/gw48153-sim" --address "$twin" --port 16180 --store "$work/store" --run --banks "$work/project/bin" \
  --snmp-port "$snmp_port" --status-json --lifetime $((seconds + 60)) >"$work/twin.log" 2>"$work/twin.err" &
twin_pid=$!
pids+=("$twin_pid")
for _ in $(seq 1 100); do grep -q "SNMP agent on" "$work/twin.log" && break; sleep 0.1; done

# The read rows' objects: bufferinval.i (enterprise.1.1.1.4.9.i), instance 0.
oids=$(env MIBS= snmpwalk -v2c -c public -On -Oq -t 1 -r 1 "$twin:$snmp_port" .1.3.6.1.4.1 | awk '{print $1}' |
  grep -E '\.1\.1\.1\.4\.9\.[0-9]+\.0$')
trap 'cp "$work"/twin.* /tmp/ 2>/dev/null; twin_bench_cleanup' EXIT
python3 - "$twin" "$snmp_port" "$seconds" "$rate" "$twin_pid" $oids <<'PY'
import socket, sys, time

host, port, seconds, rate, pid = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
oids = sys.argv[6:]

# The BER pieces of the fuzzer's datagram maker: one encoder and reader for both benches.
sys.path.insert(0, "bench")
from snmp_datagrams import children, integer, oid, parse, rss_kb, tlv

s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.connect((host, port))
s.settimeout(1.0)
binds = tlv(0x30, b"".join(tlv(0x30, oid([int(a) for a in o.strip(".").split(".")]) + b"\x05\x00") for o in oids))
sent = failed = 0
reasons = {}
start = time.monotonic()
rss = [(0, rss_kb(pid))]
next_minute = 60
while time.monotonic() - start < seconds:
    request_id = sent + 1
    pdu = tlv(0xA0, integer(request_id) + integer(0) + integer(0) + binds)
    s.send(tlv(0x30, integer(1) + tlv(0x04, b"public") + pdu))
    sent += 1
    why = None
    try:
        while True:
            _, message, _ = parse(s.recv(65536))
            parts = children(message)
            _, response = parts[2][0], children(parts[2][1])
            if int.from_bytes(response[0][1], "big", signed=True) == request_id:
                break
        if int.from_bytes(response[1][1], "big") != 0:
            why = f"error status {int.from_bytes(response[1][1], 'big')}"
        elif any(children(vb)[1][0] in (0x80, 0x81, 0x82) for _, vb in children(response[3][1])):
            why = "an object without a value"
    except socket.timeout:
        why = "no answer within 1 s"
    if why:
        failed += 1
        reasons[why] = reasons.get(why, 0) + 1
    elapsed = time.monotonic() - start
    if elapsed >= next_minute:
        rss.append((next_minute, rss_kb(pid)))
        next_minute += 60
    time.sleep(max(0.0, sent / rate - elapsed))
rss.append((int(time.monotonic() - start), rss_kb(pid)))
print(f"{sent} GET requests of {len(oids)} objects in {time.monotonic() - start:.0f} s "
      f"({sent / (time.monotonic() - start):.1f} a second): {failed} failed {reasons if reasons else ''}")
print("twin resident memory (s: kB): " + ", ".join(f"{t}: {kb}" for t, kb in rss))
PY
kill -TERM "$twin_pid"
wait "$twin_pid" || echo "the twin ended with status $?"
python3 - "$work/twin.log" <<'PY'
import json, sys
lines = [l for l in open(sys.argv[1]) if l.startswith('{"time"')]
reads = [r for r in json.loads(lines[-1])["rows"] if r["table"] == "Read"]
print(f"read rows at the end: {sum(r['polls'] for r in reads)} polls, "
      f"{sum(1 for r in reads if r['failing'])} failing, last problems: {sorted({r['error'] for r in reads})}")
PY
echo "device starts: $(grep -c ready "$work/device.log" || true); twin's standard error:"
cat "$work/twin.err"
