// The SNMP side on full tables (256 enabled read rows, 256 enabled write rows): the SNMP
// pass of the compiler with its table writer, the window's load/validate/save, and the MIB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "core/compiler/passes.h"
#include "core/editors/snmp_validation.h"
#include "core/mib/snmp_mib.h"

namespace mosaicor {
namespace {

// Gives rows distinct descriptions (in0 to in255, out0 to out255) and steps Position by 4 from 0
// to 1020 in both tables.
std::string full_document() {
  std::string xml = "<SNMP_Trap><SNMP_Trap_Read>";
  for (int i = 0; i < 256; ++i)
    xml += "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"Y\" "
           "Time=\"5000\" Position=\"" + std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"32\" Description=\"in" +
           std::to_string(i) + "\" IP_Address=\"192.168.1.125\" Conversion=\"Float * 10\" Mnemonic=\"note\"/>";
  xml += "</SNMP_Trap_Read><SNMP_Trap_Write>";
  for (int i = 0; i < 256; ++i)
    xml += "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"String\" Position=\"" + std::to_string(i * 4) +
           "\" Bit=\"0\" NumBits=\"4\" Description=\"out" + std::to_string(i) +
           "\" Conversion=\"None\" Mnemonic=\"note\"/>";
  return xml + "</SNMP_Trap_Write></SNMP_Trap>";
}

// A project folder of its own, removed at the end.
struct Project {
  // The process id keeps two runs at the same time out of each other's folder. The stream is a
  // temporary, so the document is flushed and closed before the constructor returns and a
  // benchmark opens it.
  Project() : dir(std::filesystem::temp_directory_path() / ("mosaicor-snmp-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
    std::ofstream(path(), std::ios::binary) << full_document();
  }
  ~Project() {
    // The error_code form reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path() const { return (dir / "SNMP_Trap.xml").string(); }
  // Not written: without a ParGen.xml the tables have the dynamic map (1).
  std::string par_gen() const { return (dir / "ParGen.xml").string(); }
  std::filesystem::path dir;
};

void BM_SnmpPass(benchmark::State& s) {
  Project p;
  // One state serves all iterations, so its allocation stays outside the timed loop while clearing
  // it counts.
  auto state = std::make_unique<Compile_State>();
  for (auto _ : s) {
    Clear_SNMP_Records(*state);
    if (!Read_SNMP_Trap(*state, p.path())) s.SkipWithError("document not read");
    // Uses the result, so the optimiser cannot drop the call being timed.
    benchmark::DoNotOptimize(Put_SNMP_Records(*state, 2048));
  }
}
BENCHMARK(BM_SnmpPass)->Unit(benchmark::kMicrosecond);

void BM_SnmpWindowLoadValidateSave(benchmark::State& s) {
  Project p;
  SnmpTables tables;
  for (auto _ : s) {
    if (!Show_SNMP_Tables(tables, p.par_gen(), p.path())) s.SkipWithError("document not read");
    if (!Controllo_dati(tables)) s.SkipWithError("validation failed");
    // Saves over the file just loaded: from the second iteration on, the load reads what the
    // previous one saved instead of the text of full_document().
    if (!Save_SNMP_Tables(tables, p.path())) s.SkipWithError("not saved");
  }
}
BENCHMARK(BM_SnmpWindowLoadValidateSave)->Unit(benchmark::kMicrosecond);

void BM_SnmpMib(benchmark::State& s) {
  Project p;
  const std::string out = (p.dir / "out.mib").string();
  for (auto _ : s) {
    auto objects = Load_MIB_Objects(p.path());
    // The test of objects comes first, so a failed load is never dereferenced. The output has its
    // own name, which leaves the input the same for each iteration.
    if (!objects || !Write_MIB_File(*objects, out)) s.SkipWithError("MIB not written");
  }
}
BENCHMARK(BM_SnmpMib)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mosaicor
