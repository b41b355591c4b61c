#!/usr/bin/env bash
# The Windows programs on an MS/TP trunk through a COM port: Wine maps COMn to a device of the
# dosdevices folder, here the pseudo-terminal of tests/peers/mstp_trunk.py (written from the
# standard, not from the program's data link), so the Windows serial port code (\\.\COMn,
# DCB, time-outs) runs against a trunk of masters. mosaicor-cli.exe discovers them, reads one's
# objects as EDE and a property, names a port that is not there; gw48153-sim.exe --serial COMn
# on a compiled MS/TP project polls a device and writes an SNMP set down to it (net-snmp's
# Linux tools as the manager, where the build has the twin). Every wait bounded.
# Usage: check_mstp.sh WINDOWS_BIN TRUNK_PY MIB_BASE_FOLDER
# Exit 77 (skipped) without python3 or without a Wine folder.
set -euo pipefail
windows_bin=$1 trunk_py=$2 mib_base=$3

command -v python3 >/dev/null || { echo "no python3"; exit 77; }
[ -d "${WINEPREFIX:-}/dosdevices" ] || { echo "no Wine folder (WINEPREFIX)"; exit 77; }

tmp=$(mktemp -d)
. "$(dirname "$0")/twin_checks.sh"
trunk_pid= twin_pid=
port=COM$((40 + RANDOM % 200))
link="$WINEPREFIX/dosdevices/$(echo "$port" | tr 'A-Z' 'a-z')"
cleanup() {
  for pid in $twin_pid $trunk_pid; do { kill "$pid" && wait "$pid"; } 2>/dev/null || true; done
  rm -f "$link"
  rm -rf "$tmp"
}
trap cleanup EXIT

python3 "$trunk_py" --masters 3 --max-master 15 --postpone 2 --objects 2 --outputs 1 --lifetime 240 >"$tmp/trunk.log" 2>&1 &
trunk_pid=$!
wait_for "$tmp/trunk.log" "^ready " || { cat "$tmp/trunk.log"; fail "the trunk did not start"; exit 1; }
ln -sf "$(sed -n 's/^ready //p' "$tmp/trunk.log")" "$link"

cli() { wine "$windows_bin/mosaicor-cli.exe" "$@" 2>&1 || true; }
on_trunk=(--mstp "$port" --baud 38400 --max-master 15 --join-timeout 30)

found=$(cli discover "${on_trunk[@]}" --mac 10)
for mac in 1 2 3; do
  expect_has "discover over $port lists MAC $mac" "MAC $mac  device 200$mac  vendor 260" "$found"
done
expect_has "objects over $port as EDE" "AV-1;2002;AV-1;2;1;set point 1" \
  "$(cli objects "${on_trunk[@]}" --own-mac 10 --mac-of-device 2 --ede -)"
expect_has "read over $port (the device answers Reply-Postponed)" "22.5" \
  "$(cli read "${on_trunk[@]}" --own-mac 10 --mac-of-device 2 "Analog Input" 2 85)"
expect_has "a COM port that is not there is named" "no serial port COM255" \
  "$(cli discover --mstp COM255 --mac 10 --join-timeout 1)"

# The twin on the trunk, where the build has it (net-snmp for Windows) and net-snmp's tools are here.
if [ -x "$windows_bin/gw48153-sim.exe" ] && wine "$windows_bin/gw48153-sim.exe" --help 2>/dev/null | grep -q -- "--serial" &&
   command -v snmpget >/dev/null && command -v snmpset >/dev/null; then
  octet() { echo $((RANDOM % 200 + 20)); }
  address=127.$(octet).$(octet).$(octet)
  boot_port=$((20000 + RANDOM % 20000))
  snmp_port=$((20000 + RANDOM % 20000))
  mkdir -p "$tmp/project" "$tmp/store" "$tmp/mibs" "$tmp/snmpconf"
  cat > "$tmp/project/ParGen.xml" <<XML
<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type><BACnet_Master_Ser_MAC_Address>10</BACnet_Master_Ser_MAC_Address>
<BACnet_Master_Ser_Baud>2</BACnet_Master_Ser_Baud><BACnet_Master_Ser_Max_Master>15</BACnet_Master_Ser_Max_Master>
<BACnet_Master_Ser_Max_Info_Frames>2</BACnet_Master_Ser_Max_Info_Frames><BACnet_Master_Ser_Dev_Instance>4712</BACnet_Master_Ser_Dev_Instance>
<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>
XML
  cli objects "${on_trunk[@]}" --own-mac 10 --mac-of-device 2 --ede "$tmp/device.csv" >/dev/null
  cli import-ede "$tmp/device.csv" "$tmp/project" --address 2 --free-bytes >/dev/null
  cli connect "$tmp/project" >/dev/null
  cli compile "$tmp/project" >/dev/null
  cli mib "$tmp/project" "$tmp/mibs/GATEWAY" >/dev/null
  for base in SNMPv2-SMI SNMPv2-TC RFC1155-SMI; do cp "$mib_base/$base" "$tmp/mibs/"; done
  wine "$windows_bin/gw48153-sim.exe" --address "$address" --port "$boot_port" --store "$tmp/store" --lifetime 120 --run \
    --banks "$tmp/project/bin" --snmp-port "$snmp_port" --serial "$port" >"$tmp/twin.log" 2>&1 &
  twin_pid=$!
  wait_for "$tmp/twin.log" "SNMP agent on" || { cat "$tmp/twin.log"; fail "the twin did not start its agent"; exit 1; }
  got=
  for _ in $(seq 60); do
    got=$(snmp snmpget -v2c -c Public "$address:$snmp_port" GATEWAY::av1.0)
    [ "$got" = 51 ] && break
    sleep 0.5
  done
  expect "the twin on $port polls AV-1 of MAC 2 (51.0) into SNMP" 51 "$got"
  expect "an SNMP set to the twin" 60 "$(snmp snmpset -v2c -c Private "$address:$snmp_port" GATEWAY::av1Set.0 i 60)"
  if wait_for "$tmp/trunk.log" "write 2:1 property 85 value 60 priority 16"; then
    echo "ok: the set reached the device on the trunk"
  else
    fail "the set did not reach the device"
  fi
  [ $failures -eq 0 ] || cat "$tmp/twin.log"
else
  echo "skipped the twin: no gw48153-sim.exe with --serial, or no snmpget/snmpset"
fi

[ $failures -eq 0 ] && echo "the Windows programs work an MS/TP trunk through $port"
[ $failures -eq 0 ] || cat "$tmp/trunk.log"
exit $((failures > 0))
