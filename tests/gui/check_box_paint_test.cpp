// The table windows' check boxes as the screen shows them, read back from the painted grid:
// each box shows its own cell's Y or N, under every style, before and after a click. The
// Windows style draws a check box from what it last saw of the option's style object (the
// start of its transition), so boxes that share one object show each other's state.
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_delegate.h"
#include "gui/grid/cell_grid.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/table_windows_fixture.h"

namespace mosaicor::gui::test {
namespace {

// What the Windows style does with a style object, without Windows: a box whose state
// differs from the one last drawn for the same object is drawn as that last one was.
class RemembersStatePerObject : public QProxyStyle {
 public:
  RemembersStatePerObject() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (element != PE_IndicatorItemViewItemCheck || !item || !option->styleObject) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const int now = int(option->state & (State_On | State_Off));
    const QVariant seen = option->styleObject->property("_seen_check_state");
    option->styleObject->setProperty("_seen_check_state", now);
    QStyleOptionViewItem drawn = *item;
    if (seen.isValid()) drawn.state = (drawn.state & ~(State_On | State_Off)) | State(seen.toInt());
    QProxyStyle::drawPrimitive(element, &drawn, painter, widget);
  }
};

struct Window {
  const char* name;
  TableDialog* dialog;
  CellGrid* grid;
  int first_box;   // two check-box columns of the window's first table
  int second_box;
};

class CheckBoxPaintTest : public TableWindowsFixture {
 protected:
  std::vector<Window> windows() {
    auto* bacnet = &bacnet_window;
    auto* snmp = &snmp_window;
    return {{"BACnet", bacnet, &bacnet->read_grid(), read_col::Enable, read_col::EnDest},
            {"SNMP", snmp, &snmp->grid(SnmpTable::Read), snmp_read_col::Enable, snmp_read_col::On_Change}};
  }

};

// A box drawn alone by `style` over `background`, checked or not, as the grid's cell draws it.
QImage reference_box(QStyle* style, const CellGrid& grid, QSize size, QColor background, bool checked) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.initFrom(&grid);
  option.rect = QRect(QPoint(0, 0), size);
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  option.state |= checked ? QStyle::State_On : QStyle::State_Off;
  option.styleObject = nullptr;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter, &grid);
  return image;
}

int differing_pixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// The states the grid shows for `cells` (row, column), told apart by the nearer reference box.
std::vector<bool> painted_states(QStyle* style, CellGrid& grid, const std::vector<std::pair<int, int>>& cells) {
  const QImage shot = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<bool> states;
  for (const auto& [row, col] : cells) {
    const QRect cell = grid.visualRect(grid.cell_model()->cell_index(row, col));
    const QRect box = CellDelegate::check_rect(cell, &grid);
    const QImage painted = shot.copy(box);
    const QColor background = shot.pixelColor(cell.topLeft() + QPoint(1, 1));
    const int to_checked = differing_pixels(painted, reference_box(style, grid, box.size(), background, true));
    const int to_unchecked = differing_pixels(painted, reference_box(style, grid, box.size(), background, false));
    EXPECT_NE(to_checked, to_unchecked) << "row " << row << " column " << col << ": neither box";
    states.push_back(to_checked < to_unchecked);
  }
  return states;
}

TEST_F(CheckBoxPaintTest, EveryBoxShowsItsOwnCellUnderEveryStyleAndAfterAClick) {
  std::vector<std::pair<QString, std::unique_ptr<QStyle>>> styles;
  styles.emplace_back(QStringLiteral("remembering per object"), std::make_unique<RemembersStatePerObject>());
  for (const QString& key : QStyleFactory::keys())
    if (key.compare(QStringLiteral("windows"), Qt::CaseInsensitive) == 0 ||
        key.compare(QStringLiteral("windowsvista"), Qt::CaseInsensitive) == 0)
      styles.emplace_back(key, std::unique_ptr<QStyle>(QStyleFactory::create(key)));
  for (const auto& [style_name, style] : styles) {
    for (const Window& w : windows()) {
      SCOPED_TRACE(style_name.toStdString() + " style, " + w.name);
      w.grid->setStyle(style.get());
      w.dialog->show();
      CellTable& table = w.grid->table();
      // A document's rows as the issue saw them: Enable="Y" beside Enable_Destination="N", and mixed.
      const char* first[] = {"Y", "N", "Y", "Y", "N"};
      const char* second[] = {"N", "Y", "N", "Y", "N"};
      std::vector<std::pair<int, int>> cells;
      for (int row = 1; row <= 5; ++row) {
        table.set_cell(row, w.first_box, first[row - 1]);
        table.set_cell(row, w.second_box, second[row - 1]);
        cells.push_back({row, w.first_box});
        cells.push_back({row, w.second_box});
      }
      w.grid->set_current_cell(6, w.first_box + 1);  // neither selected nor focused
      const auto expected = [&] {
        std::vector<bool> states;
        for (const auto& [row, col] : cells) states.push_back(table.cell(row, col) == "Y");
        return states;
      };
      EXPECT_EQ(painted_states(style.get(), *w.grid, cells), expected());

      // A click on row 3's first box flips that cell alone, and every box still shows its own.
      const QRect box = CellDelegate::check_rect(w.grid->visualRect(w.grid->cell_model()->cell_index(3, w.first_box)), w.grid);
      QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, box.center());
      EXPECT_EQ(table.cell(3, w.first_box), "N");
      w.grid->set_current_cell(6, w.first_box + 1);
      EXPECT_EQ(painted_states(style.get(), *w.grid, cells), expected());
      w.dialog->hide();
      w.grid->setStyle(nullptr);
    }
  }
}

}  // namespace
}  // namespace mosaicor::gui::test
