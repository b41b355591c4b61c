// Opening the byte map window on a maximal project (1,024 BACnet records, 2 x 256 SNMP
// records): the documents read, the map worked out, the findings listed, the window shown
// and painted. Runs offscreen unless QT_QPA_PLATFORM says else.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include "core/app/workspace.h"
#include "tests/core/mapping/maximal_project.h"
#include "gui/mapping/byte_map_window.h"

namespace mosaicor {
namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "byte_map_window_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void BM_ByteMapWindowOpen(benchmark::State& s) {
  application();
  const test::MaximalProject p("byte-map-window-bench");
  Workspace ws;
  ws.project_folder = p.dir.string();
  ws.project_name = "bench";
  gui::TFByteMap window(ws);
  for (auto _ : s) {
    if (!window.Load_Map()) s.SkipWithError("map not read");
    window.show();
    window.repaint();
    QApplication::processEvents();
    s.PauseTiming();
    if (window.findings_list().count() == 0) s.SkipWithError("no findings listed");
    window.hide();
    QApplication::processEvents();
    s.ResumeTiming();
  }
}
BENCHMARK(BM_ByteMapWindowOpen)->Unit(benchmark::kMillisecond);

// The first opening: the window created, then opened.
void BM_ByteMapWindowCreateAndOpen(benchmark::State& s) {
  application();
  const test::MaximalProject p("byte-map-window-bench-first");
  Workspace ws;
  ws.project_folder = p.dir.string();
  for (auto _ : s) {
    gui::TFByteMap window(ws);
    if (!window.Load_Map()) s.SkipWithError("map not read");
    window.show();
    window.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_ByteMapWindowCreateAndOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaicor
