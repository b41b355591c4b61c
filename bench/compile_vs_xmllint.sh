#!/usr/bin/env bash
# Times `mosaicor-cli compile` on a maximal project (512 + 512 BACnet rows, 256 + 256 SNMP
# rows) side by side with `xmllint --noout` reading the same three documents.
# Usage: bench/compile_vs_xmllint.sh [BIN_DIR] [RUNS]
#   BIN_DIR: folder with mosaicor-cli and compile_bench (default build/bench/bin, made by
#            `cmake --preset bench && cmake --build --preset bench`)
#   RUNS:    how many times each command runs (default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=${1:-build/bench/bin}
runs=${2:-200}
for tool in "$bin_dir/mosaicor-cli" "$bin_dir/compile_bench"; do
  [ -x "$tool" ] || { echo "missing $tool (build the bench preset first)" >&2; exit 2; }
done
command -v xmllint > /dev/null || { echo "xmllint not found (package libxml2-utils)" >&2; exit 2; }

project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
# compile_bench writes its maximal project where MOSAICOR_BENCH_PROJECT says; listing the
# benchmarks runs none of them.
MOSAICOR_BENCH_PROJECT="$project" "$bin_dir/compile_bench" --benchmark_list_tests=true > /dev/null
docs=("$project/ParGen.xml" "$project/BACnet_Master_Access.xml" "$project/SNMP_Trap.xml")

# Checks once that both commands succeed, then times `runs` runs of each.
"$bin_dir/mosaicor-cli" compile "$project" > /dev/null
xmllint --noout "${docs[@]}"

# Prints "<wall us> <cpu us>" per run of the command (cpu: user + system of the children,
# the steadier figure on a busy machine).
micros_per_run() {
  local TIMEFORMAT='%R %U %S' measured
  measured=$( { time (for ((i = 0; i < runs; i++)); do "$@" > /dev/null; done) ; } 2>&1 )
  read -r real user sys <<< "$measured"
  awk -v r="$real" -v u="$user" -v s="$sys" -v n="$runs" \
    'BEGIN { printf "%d %d", r * 1e6 / n, (u + s) * 1e6 / n }'
}

read -r compile_wall compile_cpu <<< "$(micros_per_run "$bin_dir/mosaicor-cli" compile "$project")"
read -r xmllint_wall xmllint_cpu <<< "$(micros_per_run xmllint --noout "${docs[@]}")"

echo "documents: $(du -cb "${docs[@]}" | tail -1 | cut -f1) bytes in 3 files, $runs runs each"
printf '%-55s %10s %10s\n' "per run" "wall us" "cpu us"
printf '%-55s %10s %10s\n' "mosaicor-cli compile (reads, compiles, writes banks)" "$compile_wall" "$compile_cpu"
printf '%-55s %10s %10s\n' "xmllint --noout (reads the same 3 files)" "$xmllint_wall" "$xmllint_cpu"
