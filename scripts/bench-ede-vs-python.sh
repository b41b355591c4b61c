#!/usr/bin/env bash
# EDE reading side by side with Python's csv module on the same file of 10,000 objects.
# Targets: Load_EDE_File under 10 ms and at least 5 times faster than csv.reader.
# Usage: scripts/bench-ede-vs-python.sh [build folder]   (a release build; default build/bench)
# Both sides are timed in CPU time, so a busy machine does not count against either.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j2 --target ede_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/objects.csv"

MOSAICOR_EDE_BENCH_FILE="$file" "$build/bin/ede_bench" --benchmark_filter='BM_LoadEdeFile' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/cpp.json"

python3 - "$file" "$work/cpp.json" <<'PY'
import csv, json, os, sys, time

path, cpp_json = sys.argv[1], sys.argv[2]
cpp = {r["run_name"]: (r["real_time"], r["cpu_time"])
       for r in json.load(open(cpp_json))["benchmarks"] if r.get("aggregate_name") == "median"}

def best_cpu_ms(fn, repeat=15):
    best = float("inf")
    for _ in range(repeat):
        t0 = time.process_time()
        fn()
        best = min(best, time.process_time() - t0)
    return best * 1000

def split_only():  # csv.reader splits every line; the rows are dropped at once
    with open(path, encoding="cp1252", newline="") as f:
        return sum(1 for _ in csv.reader(f, delimiter=";"))

def split_and_keep():  # ...and kept, as Load_EDE_File keeps its objects
    with open(path, encoding="cp1252", newline="") as f:
        return len(list(csv.reader(f, delimiter=";")))

py_split, py_keep = best_cpu_ms(split_only), best_cpu_ms(split_and_keep)
print(f"file: 10,000 objects, {os.path.getsize(path)} bytes")
for name, label in (("BM_LoadEdeFile", "Load_EDE_File"),
                    ("BM_LoadEdeFileWarmHeap", "Load_EDE_File as the programs run it (allocator keeps freed memory)")):
    real, cpu_ms = cpp[name]
    print(f"{label}: {cpu_ms:.2f} ms CPU (median of 5; wall {real:.2f} ms)  target < 10 ms")
    print(f"    vs python3 csv.reader split only  {py_split:.2f} ms CPU: {py_split / cpu_ms:.1f}x  (target >= 5x)")
    print(f"    vs python3 csv.reader split+keep  {py_keep:.2f} ms CPU: {py_keep / cpu_ms:.1f}x")
PY
