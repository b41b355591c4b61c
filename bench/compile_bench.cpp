// The whole compiler on a maximal project (512 + 512 BACnet rows, 256 + 256 SNMP rows, SNMPv3
// settings), in process: documents read, banks laid out, and with the bank files written.
// Target: Compile_Banks under 2 ms, as the programs run it (BM_CompileBanksProgramHeap).
//
// With MOSAICOR_BENCH_PROJECT=<folder> in the environment the program first writes that
// project into <folder> and keeps it (bench/compile_vs_xmllint.sh uses it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "core/compiler/bank_files.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"
#include "platform/heap_tuning.h"
#include "core/editors/communication_form.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/snmp_trap_document.h"
#include "core/project/project_files.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

Status write_par_gen(const fs::path& folder) {
  Communication_Form f;
  f.CB_SNMP_Map_Type = 1;
  f.E_SNMP_User = "operator";
  f.CB_SNMP_Secure_Lev = 2;
  f.E_SNMP_Auth_Pass = "authentication";
  f.CB_SNMP_Auth_Mode = 1;
  f.CB_SNMP_Priv_Mode = 1;
  f.CB_SNMP_Priv_Pass_Hex = true;
  f.E_SNMP_Priv_Pass = "00112233445566";
  return save_communication_form(f, (folder / kParGenFile).string());
}

Status write_bacnet_access(const fs::path& folder) {
  std::vector<ReadRowTexts> reads;
  std::vector<WriteRowTexts> writes;
  for (int i = 0; i < kBACnetTableRows; ++i) {
    const std::string n = std::to_string(i);
    reads.push_back({"Y", "192.168.0.15", "Analog Input", n, "Present Value (85)", "4", "Y", "1",
                     "6", "192.168.0.20:47808", "1000", "3", std::to_string(i % 1024), "0", "None",
                     "in" + n});
    writes.push_back({"Y", "192.168.0.16", "Analog Output", "REAL", n, "Present Value (85)", "8",
                      "4", "Y", "1", "M6", "192,168,0,15,186,192", "Y", "Y", "1000", "3",
                      std::to_string((i + 512) % 1024), "0", "None", "out" + n});
  }
  return save_bacnet_access((folder / kBACnetAccessFile).string(), reads, writes);
}

Status write_snmp_trap(const fs::path& folder) {
  SnmpTrapDocument doc;
  for (int i = 0; i < 256; ++i) {
    SnmpDocRow r;
    for (auto [a, v] : {std::pair{SnmpAttr::Enable, "Y"}, {SnmpAttr::Community_Name, "public"},
                        {SnmpAttr::Type, "Int"}, {SnmpAttr::On_Change, "Y"}, {SnmpAttr::On_Command, "N"},
                        {SnmpAttr::On_Timer, "Y"}, {SnmpAttr::Time, "5000"}, {SnmpAttr::Bit, "0"},
                        {SnmpAttr::NumBits, "32"}, {SnmpAttr::IP_Address, "192.168.1.125"},
                        {SnmpAttr::Conversion, "Float * 10"}})
      r.set(a, v);
    r.set(SnmpAttr::Position, std::to_string(i * 4));
    r.set(SnmpAttr::Description, "in" + std::to_string(i));
    doc.read.push_back(r);
    SnmpDocRow w;
    for (auto [a, v] : {std::pair{SnmpAttr::Enable, "Y"}, {SnmpAttr::Community_Name, "private"},
                        {SnmpAttr::Type, "String"}, {SnmpAttr::Bit, "0"}, {SnmpAttr::NumBits, "4"},
                        {SnmpAttr::Conversion, "None"}})
      w.set(a, v);
    w.set(SnmpAttr::Position, std::to_string(i * 4));
    w.set(SnmpAttr::Description, "out" + std::to_string(i));
    doc.write.push_back(w);
  }
  return write_snmp_trap_document(doc, (folder / kSNMPTrapFile).string());
}

bool write_maximal_project(const fs::path& folder) {
  fs::create_directories(folder);
  for (const Status& s : {write_par_gen(folder), write_bacnet_access(folder), write_snmp_trap(folder)}) {
    if (!s) {
      std::cerr << s.error() << "\n";
      return false;
    }
  }
  return true;
}

// A project folder of its own for the run, removed at the end.
struct Maximal_Project {
  Maximal_Project() : folder(fs::temp_directory_path() / ("mosaicor-compile-bench-" + std::to_string(getpid()))) {
    ok = write_maximal_project(folder);
  }
  ~Maximal_Project() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  bool ok = false;
};

void BM_CompileBanks(benchmark::State& s) {
  Maximal_Project p;
  auto state = std::make_unique<Compile_State>();
  for (auto _ : s) {
    const auto type = Compile_Banks(*state, p.folder.string());
    if (!p.ok || !type) s.SkipWithError("not compiled");
    benchmark::DoNotOptimize(state->Bank1.data());
  }
  s.counters["bacnet_records"] = state->BACnet_Record_Count;
  s.counters["snmp_records"] = state->SNMP_Read_Count + state->SNMP_Write_Count;
}
BENCHMARK(BM_CompileBanks)->Unit(benchmark::kMicrosecond);

void BM_CompileAndWriteBanks(benchmark::State& s) {
  Maximal_Project p;
  auto state = std::make_unique<Compile_State>();
  for (auto _ : s) {
    if (!p.ok || !Compile_Banks(*state, p.folder.string()) || !Write_Banks(*state, p.folder.string()))
      s.SkipWithError("not compiled");
  }
}
BENCHMARK(BM_CompileAndWriteBanks)->Unit(benchmark::kMicrosecond);

// The passes one by one on the same project, to see where the time goes.
void BM_Pass(benchmark::State& s, int pass) {
  Maximal_Project p;
  auto state = std::make_unique<Compile_State>();
  if (!p.ok || !Compile_Banks(*state, p.folder.string())) s.SkipWithError("not compiled");
  for (auto _ : s) {
    Status st;
    if (pass == 0) st = Read_ParGen(*state, (p.folder / kParGenFile).string());
    if (pass == 1) st = Load_BACnet_Records(*state, (p.folder / kBACnetAccessFile).string());
    if (pass == 2) st = Read_SNMP_Trap(*state, (p.folder / kSNMPTrapFile).string());
    if (!st) s.SkipWithError("pass failed");
  }
}
BENCHMARK_CAPTURE(BM_Pass, Read_ParGen, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, Load_BACnet_Records, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, Read_SNMP_Trap, 2)->Unit(benchmark::kMicrosecond);

void BM_CompileParGenOnly(benchmark::State& s) {
  const fs::path folder = fs::temp_directory_path() / ("mosaicor-pargen-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const bool ok = write_par_gen(folder).ok();
  auto state = std::make_unique<Compile_State>();
  for (auto _ : s)
    if (!ok || !Compile_Banks(*state, folder.string())) s.SkipWithError("not compiled");
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_CompileParGenOnly)->Unit(benchmark::kMicrosecond);

// Compile_Banks as the programs run it: they keep freed memory for reuse, so a compile
// after the first finds its pages already backed. Changes the allocator for the rest of
// the run, so it is registered last; the figures above are those of a cold heap.
void BM_CompileBanksProgramHeap(benchmark::State& s) {
  platform::keep_freed_memory();
  BM_CompileBanks(s);
}
BENCHMARK(BM_CompileBanksProgramHeap)->Unit(benchmark::kMicrosecond);

// Runs before main: writes the project the script times, when asked.
const bool project_for_script = [] {
  const char* folder = std::getenv("MOSAICOR_BENCH_PROJECT");
  if (folder && *folder && !write_maximal_project(folder)) std::exit(1);
  return true;
}();

}  // namespace
}  // namespace mosaicor
