#!/usr/bin/env bash
# SNMP answer time of the gateway twin (gw48153-sim --run) against net-snmp's own snmpd
# serving the same number of integer scalars at the same object identifiers, both walked
# with snmpbulkwalk in the same run, alternately. Each walk asks for one object per request
# (-Cr1), so it measures the time of a request, not the start of snmpbulkwalk.
#   bench/twin_snmp_vs_snmpd.sh [BIN_DIR] [OBJECTS] [WALKS]
# BIN_DIR holds gw48153-sim and mosaicor-cli (default build/release/bin, built when missing);
# OBJECTS read rows (1 to 256, default 256); WALKS walks of each (default 15). Prints the
# best and the median time of a walk for each agent and the ratios of the medians (twin /
# snmpd; the target is 1.5 or less) and of the best walks. Everything stays on 127.0.0.0/8, ports above 1024.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/twin_bench_common.sh

objects=${2:-256}
walks=${3:-15}
for tool in snmpd snmpbulkwalk python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (Debian snmpd, snmp, python3)" >&2; exit 2; }
done
twin_bench_prologue "${1:-}" twin-bench

twin_addr=127.0.0.61
snmpd_addr=127.0.0.62
port=16171
enterprise=$(sed -n 's/^set(MOSAICOR_MIB_ENTERPRISE "\([0-9]*\)".*/\1/p' CMakeLists.txt)
base=".1.3.6.1.4.1.$enterprise.1.1.1.4.9"

# The project: OBJECTS Int read rows of 16 bits, community public; v2c.
python3 - "$work/project" "$objects" <<'EOF'
import os, sys
folder, n = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, "ParGen.xml"), "w").write(
    "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>")
rows = "".join(
    f"<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' "
    f"Position='{2 * i}' Bit='0' NumBits='16' Description='v{i + 1}' IP_Address='' Conversion='None'/>"
    for i in range(n))
open(os.path.join(folder, "SNMP_Trap.xml"), "w").write(
    f"<SNMP_Trap><SNMP_Trap_Read>{rows}</SNMP_Trap_Read><SNMP_Trap_Write></SNMP_Trap_Write></SNMP_Trap>")
EOF
"$bin/mosaicor-cli" compile "$work/project" >/dev/null

# snmpd with the same scalars.
mkdir -p "$work/persist"
{
  echo "agentaddress udp:$snmpd_addr:$port"
  echo "rocommunity public 127.0.0.0/8"
  for i in $(seq 1 "$objects"); do echo "override $base.$i.0 integer 0"; done
} >"$work/snmpd.conf"
SNMP_PERSISTENT_DIR="$work/persist" snmpd -f -Lf "$work/snmpd.log" -C -c "$work/snmpd.conf" -m "" -I -smux \
  -p "$work/snmpd.pid" &
pids+=($!)
"$bin/gw48153-sim" --address "$twin_addr" --port 16172 --store "$work/store" --run --banks "$work/project/bin" \
  --snmp-port "$port" --lifetime 600 >"$work/twin.log" 2>&1 &
pids+=($!)

walk() { MIBS= SNMP_PERSISTENT_DIR="$work/persist" snmpbulkwalk -v2c -c public -m "" -Cr1 -t 2 -r 1 -Oqn "$1:$port" "$base"; }
# Both must answer with every object before anything is timed.
for agent in "$twin_addr" "$snmpd_addr"; do
  for _ in $(seq 1 50); do
    n=$(walk "$agent" 2>/dev/null | wc -l || true)
    [ "$n" -eq "$objects" ] && break
    sleep 0.2
  done
  [ "$n" -eq "$objects" ] || { echo "$agent answers $n of $objects objects" >&2; cat "$work/twin.log" >&2; exit 1; }
done

: >"$work/times"
for _ in $(seq 1 "$walks"); do
  for agent in "$twin_addr" "$snmpd_addr"; do
    start=$(date +%s%N)
    walk "$agent" >/dev/null
    echo "$agent $(( $(date +%s%N) - start ))" >>"$work/times"
  done
done

python3 - "$work/times" "$twin_addr" "$snmpd_addr" "$objects" <<'EOF'
import statistics, sys
times, twin, snmpd, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
by = {twin: [], snmpd: []}
for line in open(times):
    agent, ns = line.split()
    by[agent].append(int(ns) / 1e6)
for name, agent in (("twin (gw48153-sim)", twin), ("snmpd", snmpd)):
    t = by[agent]
    print(f"{name:20} walks {len(t):3}  best {min(t):8.2f} ms  median {statistics.median(t):8.2f} ms"
          f"  ({statistics.median(t) * 1000 / n:6.1f} us a request)")
ratio = statistics.median(by[twin]) / statistics.median(by[snmpd])
print(f"ratio twin / snmpd (medians): {ratio:.2f} (target <= 1.5)")
# On a busy machine the medians carry the other processes' load; the best walks do not.
print(f"ratio twin / snmpd (best walks): {min(by[twin]) / min(by[snmpd]):.2f}")
EOF
