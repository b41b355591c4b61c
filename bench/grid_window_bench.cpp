// The table grid at the size of the largest table window (512 rows x 24 columns, every
// cell filled): scrolling a page with its painting, a full refresh after a core operation,
// and a paste of the whole table as one tab-separated block. Runs offscreen unless
// QT_QPA_PLATFORM says else.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include "core/editors/cell_table.h"
#include "core/editors/row_operations.h"
#include "core/editors/table_history.h"
#include "gui/grid/cell_grid.h"
#include "gui/grid/tsv_text.h"

namespace mosaicor {
namespace {

constexpr int kRows = 512;
constexpr int kCols = 24;

QApplication& application() {
  static int argc = 1;
  static char name[] = "grid_window_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

std::vector<ColumnDef> columns() {
  std::vector<ColumnDef> defs(kCols);
  for (int c = 0; c < kCols; ++c) {
    defs[c].header = "Column " + std::to_string(c + 1);
    defs[c].kind = c % 6 == 0 ? ColumnKind::CheckBox : c % 6 == 3 ? ColumnKind::List : ColumnKind::Text;
    if (defs[c].kind == ColumnKind::List)
      for (int i = 0; i < 1024; ++i) defs[c].items.push_back(std::to_string(i));
    defs[c].width = 60;
  }
  return defs;
}

struct FullGrid {
  FullGrid() : table(kRows, columns()) {
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        table.set_cell(r, c, table.column(c).kind == ColumnKind::CheckBox ? "Y" : "cell " + std::to_string(r * c));
    grid.resize(1400, 600);
    grid.set_table(&table);
    grid.show();
    QApplication::processEvents();
  }
  QApplication& app = application();  // before the first widget
  CellTable table;
  gui::CellGrid grid;
};

// One page down (back to the top at the end) and the repaint it causes.
void BM_GridScrollPage(benchmark::State& s) {
  FullGrid g;
  QScrollBar* bar = g.grid.verticalScrollBar();
  for (auto _ : s) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    g.grid.viewport()->repaint();
  }
}
BENCHMARK(BM_GridScrollPage)->Unit(benchmark::kMillisecond);

// Insert Row on row 1 of the full table, then the grid refreshed and repainted.
void BM_GridInsertRowRefresh(benchmark::State& s) {
  FullGrid g;
  for (auto _ : s) {
    Insert_Row(g.table, 1);
    g.grid.refresh();
    g.grid.viewport()->repaint();
  }
}
BENCHMARK(BM_GridInsertRowRefresh)->Unit(benchmark::kMillisecond);

// The whole table pasted from (1, 1) as one block.
void BM_GridPasteWholeTable(benchmark::State& s) {
  FullGrid g;
  QList<QStringList> rows;
  for (int r = 0; r < kRows; ++r) {
    QStringList row;
    for (int c = 0; c < kCols; ++c) row.append(c % 6 == 0 ? QStringLiteral("N") : QStringLiteral("pasted %1").arg(r));
    rows.append(row);
  }
  const QString text = gui::format_tsv(rows);
  for (auto _ : s) {
    g.grid.set_current_cell(1, 1);
    g.grid.paste_text(text);
    QApplication::processEvents();
  }
  if (g.table.cell(kRows, kCols) != "pasted 511") s.SkipWithError("paste did not reach the last cell");
}
BENCHMARK(BM_GridPasteWholeTable)->Unit(benchmark::kMillisecond);

// Ctrl+Z after a paste of all 512 rows: the tables' step restored and the grid refreshed and
// repainted (target: under 50 ms). The paste and the redo that prepare each round are not timed.
void BM_GridUndoPaste512Rows(benchmark::State& s) {
  FullGrid g;
  Table_History history({&g.table});
  QList<QStringList> rows;
  for (int r = 0; r < kRows; ++r) {
    QStringList row;
    for (int c = 0; c < kCols; ++c) row.append(c % 6 == 0 ? QStringLiteral("N") : QStringLiteral("undo %1").arg(r));
    rows.append(row);
  }
  g.grid.set_current_cell(1, 1);
  g.grid.paste_text(gui::format_tsv(rows));
  history.note_change();
  for (auto _ : s) {
    if (!history.undo()) s.SkipWithError("nothing to undo");
    g.grid.refresh();
    g.grid.viewport()->repaint();
    s.PauseTiming();
    history.redo();
    g.grid.refresh();
    s.ResumeTiming();
  }
  if (g.table.cell(kRows, kCols) != "undo 511") s.SkipWithError("redo did not restore the paste");
}
BENCHMARK(BM_GridUndoPaste512Rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaicor
