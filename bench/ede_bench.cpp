// Reading an EDE file of 10,000 objects (22 fields a line, as exported by the tools met in
// the field). Targets: the file reads in under 10 ms, and at least 5 times faster than
// Python's csv module splitting the same file (bench/ede_vs_python.sh).
//
// With MOSAICOR_EDE_BENCH_FILE=<path> in the environment the program writes the file there
// and keeps it, so the script can time Python on the very same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "core/common/text_decoding.h"
#include "platform/heap_tuning.h"
#include "core/project/ede_reader.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 10000;

std::string ede_file_text(int objects) {
  std::string t =
      "PROJECT_NAME;Bench plant\r\nVERSION_OF_REFERENCEFILE;1\r\nTIMESTAMP_OF_LAST_CHANGE;16.12.2026\r\n"
      "AUTHOR_OF_LAST_CHANGE;bench\r\nVERSION_OF_LAYOUT;2.2\r\n# Engineering data exchange\r\n"
      "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
      "optional;optional;optional;optional;optional;optional;optional;optional;optional;optional;"
      "optional;optional;optional\r\n"
      "#keyname;device obj.-instance;object-name;object-type;object-instance;description;"
      "present-value-default;min-present-value;max-present-value;settable;supports COV;hi-limit;"
      "low-limit;state-text-reference;unit-code;vendor-specific-address;a;b;c;d;e;f\r\n";
  const int types[] = {0, 1, 2, 3, 4, 5, 13, 14, 19, 8};  // 8 (a device) is dropped
  for (int i = 0; i < objects; ++i) {
    const std::string n = std::to_string(i);
    const int type = types[i % 10];
    t += "OBJ_" + n + ";1200;Floor " + std::to_string(i / 100) + " room " + n + " sensor;" +
         std::to_string(type) + ";" + n + ";Supply air temperature \xB0" "C zone " + n +
         ";21.5;0;50;" + (i % 3 ? "" : "N") + ";Y;45;5;;62;AI" + n + ";x;y;z;1;2;3\r\n";
  }
  return t;
}

struct EdeFixture {
  EdeFixture() : path(fs::temp_directory_path() / ("mosaicor-ede-bench-" + std::to_string(getpid()) + ".csv")) {
    std::ofstream(path, std::ios::binary) << ede_file_text(kObjects);
  }
  ~EdeFixture() {
    std::error_code ec;
    fs::remove(path, ec);
  }
  fs::path path;
};

void BM_LoadEdeFile(benchmark::State& s) {
  EdeFixture f;
  std::size_t kept = 0;
  for (auto _ : s) {
    auto ede = Load_EDE_File(f.path.string());
    if (!ede) s.SkipWithError("not read");
    else kept = ede->variables.size();
    benchmark::DoNotOptimize(kept);
  }
  s.counters["objects_kept"] = static_cast<double>(kept);
  s.counters["file_bytes"] = static_cast<double>(fs::file_size(f.path));
}
BENCHMARK(BM_LoadEdeFile)->Unit(benchmark::kMillisecond);

// The reader alone, on text already decoded.
void BM_ParseEdeText(benchmark::State& s) {
  const std::string text = decode_text(ede_file_text(kObjects));
  for (auto _ : s) benchmark::DoNotOptimize(parse_ede_text(text).variables.data());
}
BENCHMARK(BM_ParseEdeText)->Unit(benchmark::kMillisecond);

// The same with the allocator told to keep freed memory, as the programs run it. In a virtual machine that backs fresh pages lazily, every page the default
// allocator hands back to the system costs a fault of some 20 us when it is touched again;
// this variant shows the reader's own cost. It changes the allocator for the rest of the
// run, so it is registered last.
void BM_LoadEdeFileWarmHeap(benchmark::State& s) {
  platform::keep_freed_memory();
  EdeFixture f;
  for (auto _ : s) {
    auto ede = Load_EDE_File(f.path.string());
    if (!ede) s.SkipWithError("not read");
    else benchmark::DoNotOptimize(ede->variables.data());
  }
}
BENCHMARK(BM_LoadEdeFileWarmHeap)->Unit(benchmark::kMillisecond);

// Runs before main: writes the file the script times, when asked.
const bool file_for_script = [] {
  const char* path = std::getenv("MOSAICOR_EDE_BENCH_FILE");
  if (path && *path) {
    std::ofstream out(path, std::ios::binary);
    out << ede_file_text(kObjects);
    if (!out) std::exit(1);
  }
  return true;
}();

}  // namespace
}  // namespace mosaicor
