// The BACnet pass of the compiler over a full document: 512 + 512 enabled rows, every one
// with a destination. Target: under 1 ms for the pass (document read, 1,024 records
// compiled and copied into bank2).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "core/compiler/bacnet_records.h"
#include "core/compiler/passes.h"
#include "core/project/bacnet_access_document.h"
#include "platform/heap_tuning.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

std::vector<ReadRowTexts> read_rows() {
  std::vector<ReadRowTexts> rows;
  for (int i = 0; i < kBACnetTableRows; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"Y", "192.168.0." + std::to_string(i % 250), "Analog Input", n, "Present Value (85)",
                    "4", "Y", "1", "6", "192.168.0.20:47808", "1000", "3", std::to_string(i % 1024), "0",
                    "(Float to Int) * 10", "Room temperature " + n});
  }
  return rows;
}

std::vector<WriteRowTexts> write_rows() {
  std::vector<WriteRowTexts> rows;
  for (int i = 0; i < kBACnetTableRows; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"Y", "192.168.1." + std::to_string(i % 250), "Analog Output", "Real", n,
                    "Present Value (85)", "8", "4", "Y", "1", "M6", "192,168,0,15,186,192", "Y", "Y",
                    "1000", "3", std::to_string((i + 512) % 1024), "0", "(Int to Float) / 10",
                    "Set point " + n});
  }
  return rows;
}

struct FullDocument {
  FullDocument()
      : path(fs::temp_directory_path() / ("mosaicor-bacnet-bench-" + std::to_string(getpid()) + ".xml")) {
    ok = save_bacnet_access(path.string(), read_rows(), write_rows()).ok();
  }
  ~FullDocument() {
    std::error_code ec;
    fs::remove(path, ec);
  }
  fs::path path;
  bool ok = false;
};

// What Compile_Banks runs of the BACnet pass: clear, load the document, write bank2.
void BM_BACnetPass(benchmark::State& s) {
  FullDocument doc;
  auto state = std::make_unique<Compile_State>();
  state->Bank_Type = 0;
  for (auto _ : s) {
    Clear_BACnet_Records(*state);
    if (!doc.ok || !Load_BACnet_Records(*state, doc.path.string())) s.SkipWithError("not loaded");
    state->Bank2_Length = Write_BACnet_Records(*state, 0);
    benchmark::DoNotOptimize(state->Bank2.data());
  }
  s.counters["records"] = state->BACnet_Record_Count;
}
BENCHMARK(BM_BACnetPass)->Unit(benchmark::kMicrosecond);

// The records alone, from a document already read.
void BM_CompileRecords(benchmark::State& s) {
  FullDocument file;
  auto doc = BACnetAccessDocument::load_file(file.path.string());
  auto state = std::make_unique<Compile_State>();
  state->Bank_Type = 0;
  for (auto _ : s) {
    if (!doc) s.SkipWithError("not loaded");
    else load_bacnet_records(*state, *doc);
    benchmark::DoNotOptimize(state->BACnet_Records.data());
  }
}
BENCHMARK(BM_CompileRecords)->Unit(benchmark::kMicrosecond);

// The pass with the allocator told to keep freed memory, as the programs run it: in a virtual machine that backs fresh pages lazily, the default allocator's
// returned pages cost a fault of some 20 us each when touched again. Changes the allocator
// for the rest of the run, so it is registered last.
void BM_BACnetPassWarmHeap(benchmark::State& s) {
  platform::keep_freed_memory();
  BM_BACnetPass(s);
}
BENCHMARK(BM_BACnetPassWarmHeap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mosaicor
