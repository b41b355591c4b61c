// The as-built report of a maximal project (512 + 512 BACnet rows, the compiler's 1,024
// records, and 256 + 256 SNMP rows, overlapping all over the array): everything the
// "Report" button and mosaicor-cli report do, from the saved documents to the file
// written. Target: under 200 ms for the page.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tests/core/mapping/maximal_project.h"
#include "core/report/report_facts.h"
#include "core/report/report_file.h"
#include "core/report/report_html.h"

namespace mosaicor {
namespace {

void write_report_bench(benchmark::State& s, ReportFormat format, const char* name) {
  const test::MaximalProject p("report-bench");
  const std::string out = (p.dir / name).string();
  for (auto _ : s) {
    const Status written = write_report(p.dir.string(), out, format);
    if (!written) s.SkipWithError(written.error().c_str());
  }
  const auto facts = gather_report_facts(p.dir.string(), "bench");
  if (!facts) return;
  s.counters["rows"] = static_cast<double>(facts->map.rows.size());
  s.counters["points"] = static_cast<double>(facts->points.lines.size());
  s.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

// Read the documents, compile, map, join, validate, write the page.
void BM_WriteReportHtml(benchmark::State& s) { write_report_bench(s, ReportFormat::Html, "report.html"); }
BENCHMARK(BM_WriteReportHtml)->Unit(benchmark::kMillisecond);

void BM_WriteReportJson(benchmark::State& s) { write_report_bench(s, ReportFormat::Json, "report.json"); }
BENCHMARK(BM_WriteReportJson)->Unit(benchmark::kMillisecond);

// The parts: gathering the facts, and the page made of them.
void BM_GatherReportFacts(benchmark::State& s) {
  const test::MaximalProject p("report-facts-bench");
  for (auto _ : s) benchmark::DoNotOptimize(gather_report_facts(p.dir.string(), "bench"));
}
BENCHMARK(BM_GatherReportFacts)->Unit(benchmark::kMillisecond);

void BM_ReportHtmlFromFacts(benchmark::State& s) {
  const test::MaximalProject p("report-page-bench");
  const auto facts = gather_report_facts(p.dir.string(), "bench");
  if (!facts) {
    s.SkipWithError(facts.error().c_str());
    return;
  }
  for (auto _ : s) benchmark::DoNotOptimize(report_html(*facts));
}
BENCHMARK(BM_ReportHtmlFromFacts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaicor
