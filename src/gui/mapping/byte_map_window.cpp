/*
 * Shows how the project's saved documents fill the shared byte array: a grid beside a legend, a
 * summary and a list of findings. Load_Map reads the documents, replaces map_ and findings_
 * together, then refreshes grid and list. A list row is an index into findings_, so both must keep
 * the same order; selecting one outlines its bytes, and activating one opens the table row behind
 * it and loads the map again.
 */
#include "gui/mapping/byte_map_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/mapping/byte_grid_widget.h"
#include "gui/common/message_box.h"
#include "core/mapping/byte_map_legend.h"
#include "core/mapping/map_rows.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

namespace {

constexpr int kMargin = 8;
constexpr int kPanelWidth = 420;
constexpr int kSummaryHeight = 34;  // two lines of the bold summary
constexpr int kLegendLine = 19;

// Conflicts and orphan reads take the grid's own colours, so list and map match. The gray at the
// end is reached just for a value outside the listed kinds.
QColor finding_colour(FindingKind kind) {
  switch (kind) {
    case FindingKind::Conflict: return cover_colour(ByteCover::Conflict);
    case FindingKind::OrphanRead: return cover_colour(ByteCover::Orphan);
    case FindingKind::UnusedWrite: return QColor(0x90, 0x90, 0x90);
    case FindingKind::PastEnd: return QColor(0x50, 0x50, 0x50);
    case FindingKind::OwnSide: return QColor(0x2a, 0x7a, 0xc0);
  }
  return Qt::gray;
}

QPixmap swatch(const QColor& colour, bool corner = false) {
  QPixmap pixmap(14, 14);
  pixmap.fill(colour);
  QPainter p(&pixmap);
  if (corner) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPoint points[] = {{14, 0}, {8, 0}, {14, 6}};
    p.drawPolygon(points, 3);
  }
  // The grid's line colour, so that the near-white "free" swatch shows too.
  p.setPen(QColor::fromRgb(kMapGridLineRgb));
  p.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel past the given width, so 13 covers the swatch's pixels 0
  // to 13.
  p.drawRect(0, 0, 13, 13);
  return pixmap;
}

// "%1 conflict" or "%1 conflicts": the text of `one` and the next one for more.
std::string plural(std::size_t n, int one) {
  // Zero takes the second text as well, as in "0 conflicts". The two texts of a pair must have
  // neighbouring numbers.
  return texts::tr_filled(n == 1 ? one : one + 1, {std::to_string(n)});
}

}  // namespace

TFByteMap::TFByteMap(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setObjectName(QStringLiteral("TFByteMap"));
  grid_ = new ByteGridWidget(this);
  const int panel_left = kMargin + grid_->width() + 12;
  const int width = panel_left + kPanelWidth + kMargin;
  const int height = kTitlePanelHeight + kMargin + grid_->height() + kMargin + kDialogButtonHeight + kMargin;
  make_fixed_window(this, width, height);
  L_SW_Desc_ = make_title_panel(this, width).L_SW_Desc;
  L_SW_Desc_->setText(qtr(texts::own::kByteMapDescription));
  fit_label(L_SW_Desc_);
  grid_->move(kMargin, kTitlePanelHeight + kMargin);

  const int top = kTitlePanelHeight + kMargin;
  create_legend(panel_left, top);
  // Leaves room for eight legend lines: 8 * 19 + 6 = 158 pixels. create_legend does not report its
  // height, so more entries would need a larger number here.
  const int summary_top = top + 8 * kLegendLine + 6;
  L_Summary_ = place_label(this, "L_Summary", panel_left, summary_top);
  QFont bold = L_Summary_->font();
  bold.setBold(true);
  L_Summary_->setFont(bold);
  // Every kind counted, in a longer language, takes two lines: the panel's width, never more.
  L_Summary_->setWordWrap(true);
  L_Summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  L_Summary_->setGeometry(panel_left, summary_top, kPanelWidth, kSummaryHeight);

  LB_Findings_ = new QListWidget(this);
  LB_Findings_->setObjectName(QStringLiteral("LB_Findings"));
  LB_Findings_->setWordWrap(true);
  // Wrapped lines are measured item by item; in batches a long list opens at once.
  LB_Findings_->setLayoutMode(QListView::Batched);
  LB_Findings_->setBatchSize(50);
  const int findings_top = summary_top + kSummaryHeight + 4;
  LB_Findings_->setGeometry(panel_left, findings_top, kPanelWidth, top + grid_->height() - findings_top);
  LB_Findings_->setToolTip(qtr(texts::own::kByteMapFindingsHint));
  connect(LB_Findings_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current item; like a row past the end, it gives an empty span, which removes
    // the outline.
    grid_->set_highlight(row >= 0 && row < static_cast<int>(findings_.size()) ? findings_[row].bits : BitSpan{});
  });
  connect(LB_Findings_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { open_finding(LB_Findings_->row(item)); });

  Btn_Close_ = place_button(this, "Btn_Close", width - kMargin - kDialogButtonWidth, height - kMargin - kDialogButtonHeight,
                            kDialogButtonWidth, kDialogButtonHeight);
  Btn_Close_->setText(qtr(texts::own::kByteMapClose));
  connect(Btn_Close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TFByteMap::create_legend(int left, int top) {
  int y = top;
  for (const LegendEntry& entry : byte_map_legend()) {
    auto* mark = new QLabel(this);
    mark->setPixmap(swatch(cover_colour(entry.cover), entry.corner));
    mark->setGeometry(left, y + 2, 14, 14);
    QLabel* label = place_label(this, "L_Legend", left + 22, y);
    label->setText(qtr(entry.text));
    fit_label(label);
    y += kLegendLine;
  }
}

// The result goes into a local first, so when reading fails the old map, findings and list stay as
// they were. The message belongs to the parent window while this one is not yet visible.
bool TFByteMap::Load_Map() {
  Result<ByteMap> map = load_byte_map(ws_.project_folder);
  if (!map) {
    message_boxes().error(isVisible() ? this : parentWidget(), qstr(map.error()));
    return false;
  }
  map_ = std::move(*map);
  findings_ = map_findings(map_);
  setWindowTitle(qstr(texts::tr(texts::own::kByteMap) + " - " + ws_.project_name));
  // Needed after a reload even though the address is the same, because the map behind it has
  // changed.
  grid_->set_map(&map_);
  show_findings();
  return true;
}

void TFByteMap::show_findings() {
  LB_Findings_->clear();
  for (const MapFinding& f : findings_) {
    auto* item = new QListWidgetItem(QIcon(swatch(finding_colour(f.kind))), qstr(f.text), LB_Findings_);
    item->setToolTip(qstr(f.text));
  }
  // Indexed by the value of the kind, so the numbers below must follow the enum's order. Counts of
  // 2, 0, 1, 0, 0 give three parts; the last two kinds are added just when present.
  std::size_t counts[kFindingKinds] = {};
  for (const MapFinding& f : findings_) ++counts[static_cast<int>(f.kind)];
  std::string summary = plural(counts[0], texts::own::kOneConflict) + ", " +
                        plural(counts[1], texts::own::kOneOrphanRead) + ", " +
                        plural(counts[2], texts::own::kOneUnusedWrite);
  if (counts[3]) summary += ", " + plural(counts[3], texts::own::kOneRowPastEnd);
  if (counts[4]) summary += ", " + plural(counts[4], texts::own::kOneOwnSide);
  L_Summary_->setText(qstr(summary));
}

// Opens the first of the finding's rows, so a finding needs at least one. The reference points
// into map_ and must not be used after Load_Map, which replaces that map.
void TFByteMap::open_finding(int index) {
  if (index < 0 || index >= static_cast<int>(findings_.size()) || !open_row_) return;
  const MapRow& row = map_.rows[findings_[index].rows.front()];
  open_row_(row.table, row.row);
  // The table window may have changed the documents.
  Load_Map();
}

void TFByteMap::Show_Modal() {
  if (Load_Map()) exec();
}

}  // namespace mosaicor::gui
