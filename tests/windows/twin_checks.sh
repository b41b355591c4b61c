# What the checks of the Windows twin share (sourced, after `tmp` is set): the failure count,
# the two expectations, a bounded wait for a log line, and one net-snmp tool run with only the
# check's MIB folder ($tmp/mibs) and settings ($tmp/snmpconf).
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() {  # what, expected output, actual output
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: expected '$2', got '$3'"; fi
}
expect_has() {  # what, text the output must hold, actual output
  case $3 in *"$2"*) echo "ok: $1" ;; *) fail "$1: expected '$2' in '$3'" ;; esac
}
# Waits (20 s at most: Wine starts slowly) until FILE holds TEXT.
wait_for() {
  for _ in $(seq 200); do grep -q "$2" "$1" && return 0; sleep 0.1; done
  return 1
}
# One tool run against the twin: its output (values only) and errors.
snmp() {
  local tool=$1
  shift
  env SNMPCONFPATH="$tmp/snmpconf" SNMP_PERSISTENT_DIR="$tmp/snmpconf" MIBS= \
    "$tool" -M "$tmp/mibs" -m GATEWAY -t 2 -r 1 -Oqv "$@" 2>&1 || true
}
