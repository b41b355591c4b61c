// The byte map of a maximal project (1,024 BACnet records, 2 x 256 SNMP records, rows
// overlapping all over the array): the map itself from the rows, the rows from the loaded
// documents, the whole load from the saved files, and the findings with the CLI listing.
#include <benchmark/benchmark.h>

#include "tests/core/mapping/maximal_project.h"
#include "core/mapping/byte_map_text.h"
#include "core/mapping/map_rows.h"

namespace mosaicor {
namespace {

struct Documents {
  Documents()
      : bacnet(std::move(*BACnetAccessDocument::load_text(test::maximal_bacnet_document()))),
        snmp(std::move(*parse_snmp_trap_document(test::maximal_snmp_document()))) {}
  BACnetAccessDocument bacnet;
  SnmpTrapDocument snmp;
};

std::vector<MapRow> all_rows(const Documents& d) {
  std::vector<MapRow> rows = bacnet_map_rows(d.bacnet, 0);
  std::vector<MapRow> snmp = snmp_map_rows(d.snmp);
  rows.insert(rows.end(), snmp.begin(), snmp.end());
  return rows;
}

// The map from rows already read: spans, bit sets, ranges, conflicts, orphans, unused.
void BM_ComputeByteMap(benchmark::State& s) {
  const std::vector<MapRow> rows = all_rows(Documents());
  for (auto _ : s) {
    ByteMap map = compute_byte_map(rows);
    benchmark::DoNotOptimize(map.conflicts.data());
  }
  const ByteMap map = compute_byte_map(rows);
  s.counters["rows"] = static_cast<double>(map.rows.size());
  s.counters["ranges"] = static_cast<double>(map.ranges.size());
  s.counters["conflicts"] = static_cast<double>(map.conflicts.size());
  s.counters["orphans"] = static_cast<double>(map.orphan_reads.size());
}
BENCHMARK(BM_ComputeByteMap)->Unit(benchmark::kMicrosecond);

// The rows from the loaded documents as the compiler reads them, then the map.
void BM_RowsAndMapFromDocuments(benchmark::State& s) {
  const Documents d;
  for (auto _ : s) {
    ByteMap map = compute_byte_map(all_rows(d));
    benchmark::DoNotOptimize(map.conflicts.data());
  }
}
BENCHMARK(BM_RowsAndMapFromDocuments)->Unit(benchmark::kMicrosecond);

// What mosaicor-cli map and the window do: read the three documents, then the map.
void BM_LoadByteMap(benchmark::State& s) {
  const test::MaximalProject p("byte-map-bench");
  for (auto _ : s) {
    Result<ByteMap> map = load_byte_map(p.dir.string());
    if (!map) s.SkipWithError(map.error().c_str());
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_LoadByteMap)->Unit(benchmark::kMicrosecond);

// The finding texts and the listing that mosaicor-cli map prints.
void BM_FindingsAndListing(benchmark::State& s) {
  const ByteMap map = compute_byte_map(all_rows(Documents()));
  for (auto _ : s) {
    benchmark::DoNotOptimize(map_findings(map));
    benchmark::DoNotOptimize(byte_map_listing(map));
  }
}
BENCHMARK(BM_FindingsAndListing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mosaicor
