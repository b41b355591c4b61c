#!/usr/bin/env bash
# Hostile sizes against the readers: generates each input under /tmp, runs mosaicor-cli on it
# and reports the exit status, the first line of its message, the time and the peak memory
# (maximum resident set size, /usr/bin/time -v).
#   bench/limits.sh [MOSAICOR_CLI]
# MOSAICOR_CLI defaults to build/release/bin/mosaicor-cli (configured and built when missing).
# Use a build without sanitizers: they multiply both time and memory.
set -euo pipefail
cd "$(dirname "$0")/.."

cli=${1:-build/release/bin/mosaicor-cli}
if [ ! -x "$cli" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target mosaicor-cli
fi
cli=$(realpath "$cli")
command -v python3 >/dev/null || { echo "python3 is needed to generate the inputs" >&2; exit 2; }

work=$(mktemp -d /tmp/mosaicor-limits.XXXXXX)
trap 'rm -rf "$work"' EXIT

printf '%-44s %-6s %10s %9s  %s\n' "case" "exit" "peak MB" "seconds" "message"
# measure LABEL COMMAND...: one line of the report.
measure() {
  local label=$1
  shift
  local status=0
  /usr/bin/time -v -o "$work/time" "$@" >"$work/out" 2>"$work/err" || status=$?
  local kb seconds message
  kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/time")
  seconds=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
  message=$(head -c 300 "$work/err" | head -n 1)
  [ -n "$message" ] || message=$(head -n 3 "$work/out" | paste -sd "|")
  message=$(printf '%s' "$message" | head -c 160)
  printf '%-44s %-6s %10.1f %9s  %s\n' "$label" "$status" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" \
    "$seconds" "$message"
}

gen() { python3 - "$work" "$@"; }

# --- EDE files ------------------------------------------------------------------------
gen <<'PY'
import sys, os
work = sys.argv[1]
head = ("PROJECT_NAME;Plant\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\n"
        "AUTHOR_OF_LAST_CHANGE;me\nVERSION_OF_LAYOUT;2.2\n# header\n"
        "#mandatory;mandatory;mandatory;mandatory;mandatory;optional\n#keyname;...\n")
def ede(name, megabytes, name_chars=20):
    line_template = "AI{i};100;" + "n" * name_chars + ";0;{i};Temperature sensor of the plant;;;;;Y;;;;62;;\n"
    target = megabytes * 1024 * 1024
    with open(os.path.join(work, name), "w") as f:
        f.write(head)
        size, i, chunk = len(head), 0, []
        while size < target:
            line = line_template.format(i=i % 4194303)
            chunk.append(line); size += len(line); i += 1
            if len(chunk) == 10000:
                f.write("".join(chunk)); chunk = []
        f.write("".join(chunk))
ede("ede-100MB.csv", 100)
ede("ede-60MB.csv", 60)
ede("ede-names-10000.csv", 1, name_chars=10000)
PY
mkdir -p "$work/ede-project"
echo "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>" >"$work/ede-project/ParGen.xml"
measure "EDE 100 MB (import-ede)" "$cli" import-ede "$work/ede-100MB.csv" "$work/ede-project" --address 192.168.0.15
measure "EDE 60 MB, ~600,000 objects (import-ede)" "$cli" import-ede "$work/ede-60MB.csv" "$work/ede-project" --address 192.168.0.15
rm -f "$work/ede-project/BACnet_Master_Access.xml"
measure "EDE 1 MB, object names of 10,000 chars" "$cli" import-ede "$work/ede-names-10000.csv" "$work/ede-project" --address 192.168.0.15
rm -f "$work"/ede-*.csv

# --- Project documents ------------------------------------------------------------------
gen <<'PY'
import sys, os
work = sys.argv[1]
def project(name, par_gen, bacnet, snmp):
    d = os.path.join(work, name); os.makedirs(d)
    open(os.path.join(d, "ParGen.xml"), "w").write(par_gen)
    open(os.path.join(d, "BACnet_Master_Access.xml"), "w").write(bacnet)
    open(os.path.join(d, "SNMP_Trap.xml"), "w").write(snmp)

par_gen = ("<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_IP_Device_Name>{name}"
           "</BACnet_Master_IP_Device_Name><SNMP_MapType>1</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2>"
           "<SNMP_Name_of_Station>{name}</SNMP_Name_of_Station></Par_Gen><!--SW_VERSION = 1.203-->")
def bacnet_rows(n, mnemonic="m"):
    return "".join(
        "<row Enable='Y' IP_Address_Slave_ID='192.168.0.15' Object_Type='Analog Input' Instance='%d' "
        "Property='Present Value (85)' NumByte='4' Enable_Destination='N' Destination_Network='' "
        "Destination_Length='' Destination_Address='' PollTime='1000' MaxError='0' Position='%d' "
        "StartBit='0' ConvertFrom='None' Mnemonic='%s'/>\n" % (i, (4 * i) % 1020, mnemonic) for i in range(n))
def snmp_rows(n, description="d"):
    return "".join(
        "<row Enable='Y' Community_Name='public' Type='Int' On_Change='Y' On_Command='N' On_Timer='N' "
        "Time='' Position='%d' Bit='0' NumBits='16' Description='%s%d' IP_Address='192.168.0.50' "
        "Conversion='None' Mnemonic='m'/>\n" % ((2 * i) % 1020, description, i) for i in range(n))
def bacnet(rows): return "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read><BACnet_Write></BACnet_Write></BACnet_Master_Access>"
def snmp(rows): return "<SNMP_Trap><SNMP_Trap_Read>" + rows + "</SNMP_Trap_Read><SNMP_Trap_Write></SNMP_Trap_Write></SNMP_Trap>"

project("rows-100000", par_gen.format(name="dev"), bacnet(bacnet_rows(100000)), snmp(snmp_rows(100000)))
# The most rows that fit the 16 MB a document may have.
project("rows-45000", par_gen.format(name="dev"), bacnet(bacnet_rows(45000)), snmp(snmp_rows(45000)))
# Sixteen MB of empty rows: the most tree a document can make.
empty = "<r/>" * (4 * 1024 * 1024 - 32)
project("empty-rows-16MB", par_gen.format(name="dev"), bacnet(empty), snmp(empty))
long = "N" * 10000
project("names-10000", par_gen.format(name=long), bacnet(bacnet_rows(512, long)), snmp(snmp_rows(256, "d" * 10000)))
depth = 1000000
deep = "<a>" * depth + "</a>" * depth
project("nesting-1000000",
        "<Par_Gen>" + deep + "<BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>",
        "<BACnet_Master_Access><BACnet_Read><row>" + deep + "</row></BACnet_Read>" + deep + "</BACnet_Master_Access>",
        "<SNMP_Trap><SNMP_Trap_Read>" + deep + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>")
PY
for project in rows-100000 rows-45000 empty-rows-16MB names-10000 nesting-1000000; do
  size=$(du -sm "$work/$project" | cut -f1)
  measure "$project ($size MB): compile" "$cli" compile "$work/$project"
  measure "$project ($size MB): validate" "$cli" validate "$work/$project"
  measure "$project ($size MB): mib" "$cli" mib "$work/$project" "$work/$project/out.mib"
  if [ -f "$work/$project/bin/bank1.bin" ]; then
    measure "$project ($size MB): dump" "$cli" dump "$work/$project/bin/bank1.bin" "$work/$project/bin/bank2.bin"
  fi
done
rm -rf "$work"/rows-* "$work"/empty-rows-* "$work"/names-* "$work"/nesting-*

# --- Language file ----------------------------------------------------------------------
gen <<'PY'
import sys, os
work = sys.argv[1]
# 10 MB is past the 4 MB a language file may have (refused before it is read); the other
# stays just below it.
for name, most in (("big.lng", 10 * 1024 * 1024), ("limit.lng", 4 * 1024 * 1024 - 200)):
    with open(os.path.join(work, name), "w", encoding="cp1252") as f:
        size, i = 0, 0
        while size < most:
            line = "STR%04d = Testo tradotto numero %d, con accenti \u00e0\u00e8\u00ec \u00b6 /#/ nota\r\n" % (i % 2900, i)
            f.write(line); size += len(line); i += 1
with open(os.path.join(work, "long-texts.lng"), "w", encoding="cp1252") as f:
    for i in range(400):  # 400 of them fill the 4 MB
        f.write("STR%04d = %s\r\n" % (i, "x" * 10000))
PY
measure "language file 10 MB (texts --file)" "$cli" texts --file "$work/big.lng"
measure "language file just below 4 MB (texts --file)" "$cli" texts --file "$work/limit.lng"
measure "language file, 400 texts of 10,000 chars" "$cli" texts --file "$work/long-texts.lng"
