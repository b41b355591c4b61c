#!/usr/bin/env bash
# The gateway twin of the Windows build: gw48153-sim.exe --run (under Wine) on the banks
# mosaicor-cli.exe compiled, against net-snmp's Linux tools: snmpget and snmpset with v2c
# communities and with the SNMPv3 user (SHA, AES: net-snmp's own crypto in the Windows
# build), a value refused whole, a wrong pass phrase refused, and the trap a change sends
# reaching snmptrapd. Everything on 127.0.0.0/8, every wait bounded.
# Usage: check_twin.sh WINDOWS_BIN MIB_BASE_FOLDER
# Exit 77 (skipped) when net-snmp's tools are not installed.
set -euo pipefail
windows_bin=$1 mib_base=$2

for tool in snmpget snmpset snmptrapd; do
  command -v "$tool" >/dev/null || { echo "no $tool (packages snmp, snmptrapd)"; exit 77; }
done

tmp=$(mktemp -d)
. "$(dirname "$0")/twin_checks.sh"
twin_pid= trapd_pid=
cleanup() {
  for pid in $twin_pid $trapd_pid; do { kill "$pid" && wait "$pid"; } 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

octet() { echo $((RANDOM % 200 + 20)); }
address=127.$(octet).$(octet).$(octet)
trap_address=127.$(octet).$(octet).$(octet)
# Ports of its own too: Wine binds a socket to its address's interface, not to the address.
boot_port=$((20000 + RANDOM % 20000))
bacnet_port=$((20000 + RANDOM % 20000))
snmp_port=$((20000 + RANDOM % 20000))
trap_port=$((20000 + RANDOM % 20000))

# SNMP v2c and v3 (authPriv, SHA, AES); an Int read row echoing the write row's bytes and
# trapping when they change.
mkdir -p "$tmp/project" "$tmp/store" "$tmp/mibs" "$tmp/snmpconf"
cat > "$tmp/project/ParGen.xml" <<XML
<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_Name_of_Station>twin</SNMP_Name_of_Station>
<SNMP_MapType>1</SNMP_MapType><SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2>
<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>engineer</SNMP_VER3_USER>
<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY>authpass123</SNMP_VER3_AUTHORITY>
<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE><SNMP_VER3_PRIVACY>privpass123</SNMP_VER3_PRIVACY>
<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY_HEX>0</SNMP_VER3_PRIVACY_HEX></Par_Gen>
XML
cat > "$tmp/project/SNMP_Trap.xml" <<XML
<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='public' Type='Int' On_Change='Y' On_Command='N'
 On_Timer='N' Time='' Position='20' Bit='0' NumBits='16' Description='echo' IP_Address='$trap_address'
 Conversion='None' Mnemonic=''/></SNMP_Trap_Read><SNMP_Trap_Write><row Enable='Y' Community_Name='private'
 Type='Int' Position='20' Bit='0' NumBits='16' Description='setpoint' Conversion='None' Mnemonic=''/>
</SNMP_Trap_Write></SNMP_Trap>
XML
wine "$windows_bin/mosaicor-cli.exe" compile "$tmp/project" >/dev/null
wine "$windows_bin/mosaicor-cli.exe" mib "$tmp/project" "$tmp/mibs/GATEWAY" >/dev/null
for base in SNMPv2-SMI SNMPv2-TC RFC1155-SMI; do cp "$mib_base/$base" "$tmp/mibs/"; done

echo "authCommunity log public" > "$tmp/snmptrapd.conf"
SNMP_PERSISTENT_DIR="$tmp/snmpconf" MIBS= snmptrapd -f -Lo -C -c "$tmp/snmptrapd.conf" -M "$tmp/mibs" -m GATEWAY \
  -n "udp:$trap_address:$trap_port" >"$tmp/trapd.log" 2>&1 &
trapd_pid=$!
wine "$windows_bin/gw48153-sim.exe" --address "$address" --port "$boot_port" --bacnet-port "$bacnet_port" --store "$tmp/store" --lifetime 90 --run \
  --banks "$tmp/project/bin" --snmp-port "$snmp_port" --trap-port "$trap_port" >"$tmp/twin.log" 2>&1 &
twin_pid=$!
wait_for "$tmp/trapd.log" "NET-SNMP version" || { cat "$tmp/trapd.log"; fail "snmptrapd did not start"; exit 1; }
wait_for "$tmp/twin.log" "SNMP agent on" || { cat "$tmp/twin.log"; fail "the twin did not start its agent"; exit 1; }

agent=$address:$snmp_port
v2c() { echo -v2c -c "$1" "$agent"; }
v3() { echo -v3 -u engineer -l authPriv -a SHA -A "$1" -x AES -X privpass123 "$agent"; }

expect "v2c get" 0 "$(snmp snmpget $(v2c public) GATEWAY::echo.0)"
expect "v2c set" -235 "$(snmp snmpset $(v2c private) GATEWAY::setpoint.0 i -235)"
expect "the set reaches the read object" -235 "$(snmp snmpget $(v2c public) GATEWAY::echo.0)"
expect_has "a value outside 16 bits is refused" wrongValue "$(snmp snmpset $(v2c private) GATEWAY::setpoint.0 i 70000)"
expect "the refused value is not stored" -235 "$(snmp snmpget $(v2c public) GATEWAY::echo.0)"
expect_has "a read-only community cannot set" noAccess "$(snmp snmpset $(v2c public) GATEWAY::echo.0 i 1)"
expect "v3 (SHA, AES) set" 17 "$(snmp snmpset $(v3 authpass123) GATEWAY::setpoint.0 i 17)"
expect "v3 (SHA, AES) get" 17 "$(snmp snmpget $(v3 authpass123) GATEWAY::echo.0)"
expect_has "a wrong pass phrase is refused" "Authentication failure" "$(snmp snmpget $(v3 wrongpass123) GATEWAY::echo.0)"
# (Its source address is not checked: Wine binds a UDP socket bound to one address to that
# address's interface instead, so everything a Windows program sends on lo leaves from 127.0.0.1.)
if wait_for "$tmp/trapd.log" "GATEWAY::trapval1.0 = INTEGER: 17"; then
  echo "ok: the change sent its trap"
else
  fail "no trap for the change"
  cat "$tmp/trapd.log"
fi

[ $failures -eq 0 ] && echo "the Windows twin answers as the gateway"
[ $failures -eq 0 ] || cat "$tmp/twin.log"
exit $((failures > 0))
