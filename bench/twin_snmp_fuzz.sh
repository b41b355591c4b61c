#!/usr/bin/env bash
# Hostile SNMP datagrams against the gateway twin's agent: bench/snmp_datagrams.py sends COUNT
# well-formed and mutated v1, v2c and v3 messages (every PDU and value type, lengths that lie,
# deep nesting, wrong keys and right ones) to a twin serving SNMP v1, v2c and v3 (authPriv,
# SHA, AES) with read and write rows; prints the twin's resident memory at the start, every
# quarter and at the end, then checks that the twin still answers a v2c GET and a v3 (authPriv) GET.
#   bench/twin_snmp_fuzz.sh [BIN_DIR] [COUNT] [RATE]
# BIN_DIR as for twin_soak.sh (default build/release/bin); COUNT datagrams (default 260000) at
# up to RATE a second (default 4000). Needs snmpget/snmpset and Python's cryptography module
# (python3-cryptography). Everything stays on 127.0.0.0/8.
set -euo pipefail

cd "$(dirname "$0")/.."
source bench/twin_bench_common.sh

count=${2:-260000}
rate=${3:-4000}
twin_bench_prologue "${1:-}" snmp-fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=1:detect_leaks=1}

twin=127.0.0.92
snmp_port=16191
mkdir -p "$work/project"
cat >"$work/project/ParGen.xml" <<'XML'
<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>47882</BACnet_Master_Port><SNMP_Name_of_Station>twin</SNMP_Name_of_Station><SNMP_MapType>1</SNMP_MapType><SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>engineer</SNMP_VER3_USER><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY>authpass123</SNMP_VER3_AUTHORITY><SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE><SNMP_VER3_PRIVACY>privpass123</SNMP_VER3_PRIVACY><SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY_HEX>0</SNMP_VER3_PRIVACY_HEX></Par_Gen>
XML
echo '<BACnet_Master_Access><BACnet_Read></BACnet_Read><BACnet_Write></BACnet_Write></BACnet_Master_Access>' \
  >"$work/project/BACnet_Master_Access.xml"
row() {  # table community type position bits description
  local traps=""
  [ "$1" = read ] && traps="On_Change='Y' On_Command='N' On_Timer='N' Time='' IP_Address='127.0.0.93' "
  echo "<row Enable='Y' Community_Name='$2' Type='$3' ${traps}Position='$4' Bit='0' NumBits='$5' Description='$6' Conversion='None' Mnemonic=''/>"
}
{
  echo "<SNMP_Trap><SNMP_Trap_Read>"
  row read public Int 0 32 level; row read public Int 4 16 flow; row read public Int 6 1 pump
  row read public String 10 8 label; row read public Int 20 16 echo
  echo "</SNMP_Trap_Read><SNMP_Trap_Write>"
  row write private Int 20 16 setpoint; row write private String 10 8 name; row write private Int 6 1 start
  echo "</SNMP_Trap_Write></SNMP_Trap>"
} >"$work/project/SNMP_Trap.xml"
"$bin/mosaicor-cli" compile "$work/project" >/dev/null

"$bin/gw48153-sim" --address "$twin" --port 16190 --store "$work/store" --run --banks "$work/project/bin" \
  --snmp-port "$snmp_port" --trap-port 16192 --lifetime 3600 >"$work/twin.log" 2>"$work/twin.err" &
twin_pid=$!
pids+=("$twin_pid")
for _ in $(seq 1 100); do grep -q "SNMP agent on" "$work/twin.log" && break; sleep 0.1; done

snmp() { env MIBS= "${@:1:$#-1}" -On -Oq -t 1 -r 1 "$twin:$snmp_port" "${@: -1}"; }  # the OID last
oids=$(snmp snmpwalk -v2c -c public .1.3.6.1.4.1 | awk '{print $1}')
echo "objects served: $(echo "$oids" | wc -w)"
python3 bench/snmp_datagrams.py "$twin" "$snmp_port" "$count" "$twin_pid" --rate "$rate" \
  --user engineer --auth authpass123 --priv privpass123 --community public --community private \
  $(for o in $oids; do printf -- '--oid %s ' "$o"; done)

kill -0 "$twin_pid" || { echo "the twin is gone:"; cat "$work/twin.err"; exit 1; }
echo "after: GET $(snmp snmpget -v2c -c public .1.3.6.1.2.1.1.5.0 2>&1 | tr '\n' ' ')"
echo "after: v3 GET $(snmp snmpget -v3 -l authPriv -u engineer -a SHA -A authpass123 -x AES -X privpass123 \
  .1.3.6.1.2.1.1.5.0 2>&1 | tr '\n' ' ')"
kill -TERM "$twin_pid"
wait "$twin_pid" || echo "the twin ended with status $?"
echo "twin's standard error, the most frequent lines (net-snmp's complaints about the datagrams):"
grep -v 'more SNMP library messages left out' "$work/twin.err" | sort | uniq -c | sort -rn | head -20
# A sanitizer build's findings, whole.
grep -A40 -E 'ERROR: [A-Za-z]+Sanitizer|runtime error' "$work/twin.err" || echo "no sanitizer finding"
