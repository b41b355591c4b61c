#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer for a given time, then prints its speed and count:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is a fuzz/<TARGET>.cpp (ede_reader, language_file, par_gen, bacnet_access,
# snmp_trap, settings_file, compile_project, bank_dump, update_device, update_client,
# twin_rows, bacnet_datagram). Configures and builds with clang in
# build/fuzz (FUZZ_BUILD_DIR chooses another folder). The seed corpus fuzz/corpus/TARGET is
# only read; new inputs go to <build>/corpus/TARGET, crashing inputs to
# <build>/findings/TARGET (copy them into fuzz/corpus/TARGET once fixed), the log to
# <build>/logs/TARGET.log. Scratch files go to TMPDIR (/dev/shm when not set); fuzz/TARGET.dict,
# when there, is the dictionary.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
[ -f "fuzz/$target.cpp" ] || { echo "no fuzz target fuzz/$target.cpp" >&2; exit 2; }

build=${FUZZ_BUILD_DIR:-build/fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_FLAGS="-O1 -g" -DMOSAICOR_FUZZ=ON \
    -DMOSAICOR_BUILD_GUI=OFF -DMOSAICOR_BUILD_TESTS=OFF -DMOSAICOR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j"${FUZZ_BUILD_JOBS:-2}"

work="$build/corpus/$target"
findings="$build/findings/$target"
log="$build/logs/$target.log"
mkdir -p "$work" "$findings" "$(dirname "$log")"

# A dictionary of the names the reader looks for, when the target has one.
dict=()
[ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")

# The targets hand their input to the readers as files: keep those in memory when we can.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The machine may be shared: besides the wall-clock rate, count executions per CPU second.
cpu_file="$build/logs/$target.cpu"
set +e
/usr/bin/time -f "%U %S" -o "$cpu_file" "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
  -artifact_prefix="$findings/" -print_final_stats=1 "${dict[@]}" "$@" "$work" "fuzz/corpus/$target" >"$log" 2>&1
status=$?
set -e

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
cpu=$(awk 'NF == 2 { print $1 + $2 }' "$cpu_file" 2>/dev/null | tail -1)
per_cpu=$(awk -v n="${executions:-0}" -v c="${cpu:-0}" 'BEGIN { if (c > 0) printf "%.0f", n / c; else print "?" }')
echo "$target: ${executions:-?} executions in ${seconds} s, ${speed:-?} exec/s" \
  "(${cpu:-?} CPU s, ${per_cpu} exec per CPU s), corpus $(ls "$work" | wc -l) inputs"
if [ "$status" -ne 0 ]; then
  echo "$target: libFuzzer stopped with status $status; see $log and $findings" >&2
  grep -m1 -E "ERROR|SUMMARY|property does not hold|deadly signal|timeout" "$log" >&2 || true
fi
exit "$status"
