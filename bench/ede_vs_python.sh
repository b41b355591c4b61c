#!/usr/bin/env bash
# EDE reading side by side with Python's csv module on the same file of 10,000 objects.
# Targets: Load_EDE_File under 10 ms and at least 5 times faster than csv.reader.
# Usage: bench/ede_vs_python.sh [build folder]   (a release build; default build/bench)
# Both sides are timed in CPU time, so a busy machine does not count against either.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j2 --target ede_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/objects.csv"

# Fifteen repetitions on each side, reported with the same statistics (best and median):
# the virtual machines this runs on vary by a third from one repetition to the next.
MOSAICOR_EDE_BENCH_FILE="$file" "$build/bin/ede_bench" --benchmark_filter='BM_LoadEdeFile' \
  --benchmark_repetitions=15 --benchmark_format=json >"$work/cpp.json"

python3 - "$file" "$work/cpp.json" <<'PY'
import csv, json, os, statistics, sys, time

path, cpp_json = sys.argv[1], sys.argv[2]
cpp = {}
for r in json.load(open(cpp_json))["benchmarks"]:
    if r.get("run_type") == "iteration":
        cpp.setdefault(r["run_name"], []).append(r["cpu_time"])

def cpu_ms_runs(fn, repeat=15):
    runs = []
    for _ in range(repeat):
        t0 = time.process_time()
        fn()
        runs.append((time.process_time() - t0) * 1000)
    return runs

def split_only():  # csv.reader splits every line; the rows are dropped at once
    with open(path, encoding="cp1252", newline="") as f:
        return sum(1 for _ in csv.reader(f, delimiter=";"))

def split_and_keep():  # ...and kept, as Load_EDE_File keeps its objects
    with open(path, encoding="cp1252", newline="") as f:
        return len(list(csv.reader(f, delimiter=";")))

py_split, py_keep = cpu_ms_runs(split_only), cpu_ms_runs(split_and_keep)
print(f"file: 10,000 objects, {os.path.getsize(path)} bytes; CPU ms, best / median of 15")
print(f"python3 csv.reader split only   {min(py_split):6.2f} / {statistics.median(py_split):6.2f}")
print(f"python3 csv.reader split+keep   {min(py_keep):6.2f} / {statistics.median(py_keep):6.2f}")
for name, label in (("BM_LoadEdeFile", "Load_EDE_File, default allocator"),
                    ("BM_LoadEdeFileWarmHeap", "Load_EDE_File as the programs run it (allocator keeps freed memory)")):
    runs = cpp[name]
    best, median = min(runs), statistics.median(runs)
    print(f"{label}: {best:.2f} / {median:.2f}  (target < 10 ms)")
    print(f"    vs split only: {min(py_split) / best:.1f}x best, {statistics.median(py_split) / median:.1f}x median"
          "  (target >= 5x)")
    print(f"    vs split+keep: {min(py_keep) / best:.1f}x best, {statistics.median(py_keep) / median:.1f}x median")
PY
