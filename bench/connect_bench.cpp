// Connect on full BACnet tables: 512 read rows and 512 write rows, every write row on bytes a
// read row fills (as an import leaves them), so each one that finds an SNMP row is moved.
// The SNMP tables take 256 rows each; the rows beyond are counted. Target: under 50 ms for
// the connect itself; the checks before saving (both validations, the byte map) apart.
#include <benchmark/benchmark.h>

#include "core/connect/connect_project.h"

namespace mosaicor {
namespace {

BACnetAccessTables full_tables() {
  BACnetAccessTables t;
  t.map_type = 1;
  for (int r = 1; r <= 512; ++r) {
    const std::string n = std::to_string(r);
    const std::string pos = std::to_string(r - 1);
    using namespace read_col;
    for (const auto& [col, text] : {std::pair<int, std::string>{Enable, "Y"}, {Address, "10.0.0.5"}, {ObjectType, "Binary Input"},
                                    {Instance, n}, {Property, "Present Value (85)"}, {NByte, "1"}, {EnDest, "N"},
                                    {PollTime, "1000"}, {MaxErr, "0"}, {Position, pos}, {StartBit, "0"},
                                    {Conversion, "None"}, {Mnemonic, "BI_" + n + " - Alarm " + n}})
      t.read.set_cell(r, col, text);
    using namespace write_col;
    for (const auto& [col, text] : {std::pair<int, std::string>{write_col::Enable, "Y"}, {write_col::Address, "10.0.0.5"},
                                    {write_col::ObjectType, "Binary Value"}, {DataType, "Enumerated"},
                                    {write_col::Instance, n}, {write_col::Property, "Present Value (85)"}, {Priority, "0"},
                                    {write_col::NByte, "1"}, {write_col::EnDest, "N"}, {OnChange, "N"}, {OnTimer, "N"},
                                    {write_col::PollTime, "1000"}, {write_col::MaxErr, "0"}, {write_col::Position, pos},
                                    {write_col::StartBit, "0"}, {write_col::Conversion, "None"},
                                    {write_col::Mnemonic, "BV_" + n + " - Command " + n}})
      t.write.set_cell(r, col, text);
  }
  return t;
}

void BM_Connect512Read512Write(benchmark::State& s) {
  const BACnetAccessTables tables = full_tables();
  SnmpTables empty;
  Hide_Columns(empty, 1);
  Connect_Outcome out;
  for (auto _ : s) {
    s.PauseTiming();
    BACnetAccessTables bacnet = tables;
    SnmpTables snmp = empty;
    s.ResumeTiming();
    out = Connect_To_SNMP(bacnet, snmp, {});
    benchmark::DoNotOptimize(out.connected.data());
  }
  s.counters["connected"] = static_cast<double>(out.connected.size());
  s.counters["moved"] = static_cast<double>(out.moves.size());
  s.counters["left"] = static_cast<double>(out.left.size());
}
BENCHMARK(BM_Connect512Read512Write)->Unit(benchmark::kMillisecond);

// What both callers do before saving: the two validations and the byte map's verdict.
void BM_CheckConnectedTables(benchmark::State& s) {
  BACnetAccessTables bacnet = full_tables();
  SnmpTables snmp;
  Hide_Columns(snmp, 1);
  const Connect_Outcome out = Connect_To_SNMP(bacnet, snmp, {});
  for (auto _ : s) {
    Status st = check_connected_tables(bacnet, snmp, out);
    benchmark::DoNotOptimize(st);
  }
}
BENCHMARK(BM_CheckConnectedTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaicor
