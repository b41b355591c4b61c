#!/usr/bin/env bash
# Times `mosaicor-cli compile` on a maximal project (512 + 512 BACnet rows, 256 + 256 SNMP
# rows) side by side with `xmllint --noout` reading the same three documents.
# Usage: scripts/bench-compile-vs-xmllint.sh [BIN_DIR] [RUNS]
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

micros_per_run() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" > /dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}

compile_us=$(micros_per_run "$bin_dir/mosaicor-cli" compile "$project")
xmllint_us=$(micros_per_run xmllint --noout "${docs[@]}")

echo "documents: $(du -cb "${docs[@]}" | tail -1 | cut -f1) bytes in 3 files, $runs runs each"
printf '%-55s %8s us per run\n' "mosaicor-cli compile (reads, compiles, writes banks)" "$compile_us"
printf '%-55s %8s us per run\n' "xmllint --noout (reads the same 3 files)" "$xmllint_us"
