// The table grid over a core CellTable: editors, check boxes, Enter jump, header double
// click, hints, and spreadsheet copy and paste.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

#include "gui/grid/cell_delegate.h"
#include "gui/grid/cell_grid.h"
#include "gui/grid/cell_table_model.h"
#include "gui/grid/tsv_text.h"
#include "tests/gui/qt_wait.h"

namespace mosaicor::gui::test {
namespace {

enum Col { Check = 1, Name, Kind, Community, Secret, Note };

ColumnDef def(const char* header, ColumnKind kind, int max_length = 0, std::vector<std::string> items = {}) {
  ColumnDef c;
  c.header = header;
  c.kind = kind;
  c.max_length = max_length;
  c.items = std::move(items);
  return c;
}

std::vector<ColumnDef> columns() {
  std::vector<ColumnDef> defs = {def("On", ColumnKind::CheckBox),
                                   def("Name", ColumnKind::Text, 5),
                                   def("Kind", ColumnKind::List, 0, {"A", "B", "C"}),
                                   def("Community", ColumnKind::Combo, 15, {"Public", "Private"}),
                                   def("Secret", ColumnKind::Text),
                                   def("Note", ColumnKind::Text)};
  defs[Check - 1].hint = "tick to use the row";
  defs[Secret - 1].hidden = true;
  return defs;
}

class GridTest : public ::testing::Test {
 protected:
  GridTest() : table(10, columns()) {
    table.set_cell(0, 0, "N");
    grid.resize(700, 300);
    grid.set_table(&table);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  QModelIndex at(int row, int col) { return grid.cell_model()->cell_index(row, col); }
  void click(int row, int col) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(at(row, col)).center());
  }
  template <typename Editor>
  Editor* open_editor(int row, int col) {
    grid.set_current_cell(row, col);
    grid.edit(at(row, col));
    auto* editor = grid.viewport()->findChild<Editor*>();
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  std::pair<int, int> current() { return {grid.current_data_row(), grid.current_data_col()}; }

  CellTable table;
  CellGrid grid;
};

TEST_F(GridTest, CheckBoxesToggleByClickAndSpaceAndStoreYN) {
  QSignalSpy toggled(&grid, &CellGrid::check_box_toggled);
  click(1, Check);
  EXPECT_EQ(table.cell(1, Check), "Y");
  click(1, Check);
  EXPECT_EQ(table.cell(1, Check), "N");
  // A cell that holds neither text shows unticked; Space ticks it.
  table.set_cell(2, Check, "?");
  grid.set_current_cell(2, Check);
  QTest::keyClick(grid.viewport(), Qt::Key_Space);
  EXPECT_EQ(table.cell(2, Check), "Y");
  ASSERT_EQ(toggled.size(), 3);
  EXPECT_EQ(toggled[2], (QList<QVariant>{2, int(Check), true}));
  // Check boxes never open an editor.
  EXPECT_FALSE(at(3, Check).flags() & Qt::ItemIsEditable);
}

TEST_F(GridTest, VetoedTickKeepsTheBox) {
  grid.set_check_box_veto([](int row, int, bool checked) { return !(row == 4 && checked); });
  QSignalSpy toggled(&grid, &CellGrid::check_box_toggled);
  table.set_cell(4, Check, "N");
  click(4, Check);
  EXPECT_EQ(table.cell(4, Check), "N");
  EXPECT_EQ(toggled.size(), 0);
  click(5, Check);
  EXPECT_EQ(table.cell(5, Check), "Y");
}

TEST_F(GridTest, TextEditorKeepsTheMaximumLength) {
  auto* edit = open_editor<QLineEdit>(1, Name);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->maxLength(), 5);
  edit->selectAll();
  QTest::keyClicks(edit, "abcdefgh");
  QTest::keyClick(edit, Qt::Key_Return);
  QTRY_COMPARE(table.cell(1, Name), std::string("abcde"));
}

TEST_F(GridTest, ListEditorPicksAnItemAndKeepsAnUnknownText) {
  table.set_cell(1, Kind, "A");
  auto* list = open_editor<QComboBox>(1, Kind);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isEditable());
  EXPECT_EQ(list->count(), 3);
  QTest::keyClick(list, Qt::Key_Down);
  QTRY_COMPARE(table.cell(1, Kind), std::string("B"));
  QTRY_COMPARE(grid.viewport()->findChildren<QComboBox*>().size(), 0);  // the editor is gone

  // A document text that is not an item stays until an item is picked.
  table.set_cell(2, Kind, "Z");
  list = open_editor<QComboBox>(2, Kind);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentIndex(), -1);
  QTest::keyClick(list, Qt::Key_Return);
  QTest::qWait(10);
  EXPECT_EQ(table.cell(2, Kind), "Z");
}

// Digits typed into a drop-down list pick the item they spell ("20" is 20, not 2 then 0);
// Enter stores it. A 1,024-item Position list needs no scrolling.
TEST_F(GridTest, TypedDigitsPickTheListItemAndEnterStoresIt) {
  std::vector<std::string> positions;
  for (int i = 0; i < 1024; ++i) positions.push_back(std::to_string(i));
  table.column(Kind).items = positions;
  grid.set_current_cell(1, Kind);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_2);  // opens the editor with the key
  auto* list = grid.viewport()->findChild<QComboBox*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentText(), "2");
  QTest::keyClick(list, Qt::Key_0);
  EXPECT_EQ(list->currentText(), "20");
  EXPECT_EQ(table.cell(1, Kind), "");  // nothing stored while typing
  QTest::keyClick(list, Qt::Key_Return);
  QTRY_COMPARE(table.cell(1, Kind), std::string("20"));

  // Backspace takes a digit back; a text no item starts with keeps the last pick.
  list = open_editor<QComboBox>(2, Kind);
  ASSERT_NE(list, nullptr);
  QTest::keyClicks(list, "1023");
  EXPECT_EQ(list->currentText(), "1023");
  QTest::keyClick(list, Qt::Key_Backspace);
  EXPECT_EQ(list->currentText(), "102");
  QTest::keyClick(list, Qt::Key_9);
  EXPECT_EQ(list->currentText(), "102");
  QTest::keyClick(list, Qt::Key_Tab);
  QTRY_COMPARE(table.cell(2, Kind), std::string("102"));
}

TEST_F(GridTest, EditableComboTakesTypedTextUpToItsLength) {
  auto* combo = open_editor<QComboBox>(1, Community);
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->itemText(1), "Private");
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "averyveryverylongname");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  QTRY_COMPARE(table.cell(1, Community), std::string("averyveryverylo"));
}

TEST_F(GridTest, EnterJumpsOverHiddenColumnsOnlyWhileTheOptionIsOn) {
  grid.set_current_cell(1, Community);
  QTest::keyClick(grid.viewport(), Qt::Key_Return);
  EXPECT_EQ(current(), std::make_pair(1, int(Community)));

  grid.set_jump_next_field(true);
  QTest::keyClick(grid.viewport(), Qt::Key_Return);
  EXPECT_EQ(current(), std::make_pair(1, int(Note)));  // Secret is hidden
  QTest::keyClick(grid.viewport(), Qt::Key_Return);
  EXPECT_EQ(current(), std::make_pair(2, int(Check)));
  grid.set_current_cell(10, Note);
  QTest::keyClick(grid.viewport(), Qt::Key_Return);
  EXPECT_EQ(current(), std::make_pair(1, int(Check)));

  // Enter in an open editor stores the text and moves on.
  auto* edit = open_editor<QLineEdit>(3, Name);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "ab");
  QTest::keyClick(edit, Qt::Key_Return);
  QTRY_COMPARE(table.cell(3, Name), std::string("ab"));
  EXPECT_EQ(current(), std::make_pair(3, int(Kind)));
}

TEST_F(GridTest, HeaderDoubleClickSizesTheColumnOnlyWhileTheOptionIsOn) {
  table.set_cell(1, Note, "a rather long note that needs a wide column");
  grid.refresh();
  QSignalSpy double_clicks(&grid, &CellGrid::header_double_clicked);
  QHeaderView* header = grid.horizontalHeader();
  const int section = Note - 1;
  const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
  const int width = grid.columnWidth(section);
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, middle);
  EXPECT_EQ(grid.columnWidth(section), width);

  grid.set_auto_size_columns(true);
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, middle);
  EXPECT_GT(grid.columnWidth(section), width);
  ASSERT_EQ(double_clicks.size(), 2);
  EXPECT_EQ(double_clicks[1][0].toInt(), int(Note));
}

TEST_F(GridTest, HeadersAndHintsComeFromTheTable) {
  QAbstractItemModel* model = grid.model();
  EXPECT_EQ(model->headerData(Name - 1, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model->headerData(Check - 1, Qt::Horizontal, Qt::ToolTipRole).toString(), "tick to use the row");
  EXPECT_FALSE(model->headerData(Name - 1, Qt::Horizontal, Qt::ToolTipRole).isValid());
  EXPECT_EQ(model->headerData(6, Qt::Vertical).toString(), "7");
  EXPECT_TRUE(grid.isColumnHidden(Secret - 1));

  grid.set_cell_hint([](int row, int col) { return col == Note ? QStringLiteral("row %1").arg(row) : QString(); });
  EXPECT_EQ(at(4, Note).data(Qt::ToolTipRole).toString(), "row 4");
  EXPECT_FALSE(at(4, Name).data(Qt::ToolTipRole).isValid());
}

// Spreadsheet paste: the block lands row by row on the shown columns from the current
// cell; hidden columns keep their values; texts keep the column limits.
TEST_F(GridTest, PastesATabSeparatedBlock) {
  for (int r = 1; r <= 10; ++r) table.set_cell(r, Secret, "keep" + std::to_string(r));
  grid.set_current_cell(2, Name);
  QSignalSpy pasted(&grid, &CellGrid::block_pasted);
  grid.paste_text("alpha\tA\tPublic\tnote 1\r\n"
                  "bravo-long\tB\tPrivate\tnote 2\r\n"
                  "c\tC\tmine\t\"tab\there\"\r\n");
  const char* expected[3][4] = {{"alpha", "A", "Public", "note 1"},
                                {"bravo", "B", "Private", "note 2"},
                                {"c", "C", "mine", "tab\there"}};
  const int cols[4] = {Name, Kind, Community, Note};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(table.cell(2 + i, cols[j]), expected[i][j]) << i << "," << j;
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(table.cell(r, Secret), "keep" + std::to_string(r));
  EXPECT_EQ(table.cell(1, Name), "");
  EXPECT_EQ(table.cell(5, Name), "");
  ASSERT_EQ(pasted.size(), 1);
  EXPECT_EQ(pasted[0], (QList<QVariant>{2, int(Name), 4, int(Note)}));
  EXPECT_EQ(grid.current_data_row(), 2);
}

TEST_F(GridTest, PasteIsClippedToTheTableAndNormalisesCheckBoxes) {
  QSignalSpy toggled(&grid, &CellGrid::check_box_toggled);
  grid.set_current_cell(9, Check);
  grid.paste_text("y\tx1\tA\tP\tn1\textra\nmaybe\tx2\tB\tQ\tn2\textra\nY\tx3\tC\tR\tn3\textra\n");
  EXPECT_EQ(table.cell(9, Check), "Y");
  EXPECT_EQ(table.cell(10, Check), "N");
  EXPECT_EQ(table.cell(9, Note), "n1");
  EXPECT_EQ(table.cell(10, Name), "x2");
  EXPECT_EQ(table.cell(10, Secret), "");  // hidden: the fifth text went to Note
  EXPECT_EQ(toggled.size(), 1);           // row 10 was already unticked (empty)
}

// Ctrl+V in an open editor: a block (tabs or line breaks) goes over the cells from the
// editor's cell, as a paste in the grid does; a single text stays the editor's.
TEST_F(GridTest, BlockPastedIntoAnOpenEditorGoesToTheGrid) {
  QApplication::clipboard()->setText(QStringLiteral("alpha\tA\nbravo\tB\n"));
  auto* edit = open_editor<QLineEdit>(3, Name);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTRY_COMPARE(table.cell(4, Kind), std::string("B"));
  EXPECT_EQ(table.cell(3, Name), "alpha");
  EXPECT_EQ(table.cell(3, Kind), "A");
  EXPECT_EQ(table.cell(4, Name), "bravo");
  QTRY_COMPARE(grid.viewport()->findChildren<QLineEdit*>().size(), 0);

  auto* combo = open_editor<QComboBox>(6, Community);
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo->lineEdit(), Qt::Key_V, Qt::ControlModifier);
  QTRY_COMPARE(table.cell(7, Note), std::string("B"));
  EXPECT_EQ(table.cell(6, Community), "alpha");
  EXPECT_EQ(table.cell(6, Note), "A");
  EXPECT_EQ(table.cell(7, Community), "bravo");

  // As the keys reach an open list editor: the combo box has them (its line edit gets them
  // through the box), an editable one (Object Type, Property) or a drop-down list.
  for (const int col : {int{Community}, int{Kind}}) {
    SCOPED_TRACE(col);
    for (const int c : {int{Kind}, int{Community}, int{Note}}) table.set_cell(8, c, "");
    QApplication::clipboard()->setText(col == Community ? QStringLiteral("charlie\tC\n") : QStringLiteral("B\tPrivate\n"));
    combo = open_editor<QComboBox>(8, col);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
    const int next = col == Community ? int{Note} : int{Community};
    QTRY_COMPARE_WITH_TIMEOUT(table.cell(8, next), std::string(col == Community ? "C" : "Private"), 2000);
    EXPECT_EQ(table.cell(8, col), col == Community ? "charlie" : "B");
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.viewport()->findChildren<QComboBox*>().isEmpty(); }, 2000));
  }
  for (const int c : {int{Kind}, int{Community}, int{Note}}) table.set_cell(8, c, "");

  QApplication::clipboard()->setText(QStringLiteral("one"));
  edit = open_editor<QLineEdit>(8, Name);
  ASSERT_NE(edit, nullptr);
  edit->clear();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "one");
  EXPECT_EQ(table.cell(9, Name), "");
}

// An editor opened inside a selection: the block starts at the editor's own cell, not at
// the top-left of the selection, and nothing outside the block changes.
TEST_F(GridTest, BlockPastedIntoAnEditorInsideASelectionStartsAtTheEditorsCell) {
  for (int r = 1; r <= 3; ++r) table.set_cell(r, Name, "n" + std::to_string(r));
  grid.selectionModel()->select(QItemSelection(at(1, Name), at(3, Note)), QItemSelectionModel::ClearAndSelect);
  grid.selectionModel()->setCurrentIndex(at(2, Note), QItemSelectionModel::NoUpdate);
  grid.edit(at(2, Note));
  auto* edit = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  QApplication::clipboard()->setText(QStringLiteral("77\n78\n"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTRY_COMPARE(table.cell(3, Note), std::string("78"));
  EXPECT_EQ(table.cell(2, Note), "77");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(table.cell(r, Name), "n" + std::to_string(r));
  EXPECT_EQ(table.cell(1, Note), "");
  EXPECT_EQ(current(), std::make_pair(2, int(Note)));
}

// A drop-down list cell takes only its items (any case, trimmed, stored as the item) or a
// blank; other values leave the cell and are counted.
TEST_F(GridTest, ListCellsTakeOnlyTheirItemsByPaste) {
  table.set_cell(2, Kind, "B");
  table.set_cell(3, Kind, "C");
  QSignalSpy refused(&grid, &CellGrid::paste_values_refused);
  grid.set_current_cell(1, Kind);
  grid.paste_text("a \tPublic\nZ\tother\n\tthird\n2000\tfourth\n");
  EXPECT_EQ(table.cell(1, Kind), "A");
  EXPECT_EQ(table.cell(2, Kind), "B");
  EXPECT_EQ(table.cell(3, Kind), "");
  EXPECT_EQ(table.cell(4, Kind), "");
  EXPECT_EQ(table.cell(2, Community), "other");  // the rest of the row still lands
  ASSERT_EQ(refused.size(), 1);
  EXPECT_EQ(refused[0][0].toInt(), 2);
  // A clean paste says nothing.
  grid.paste_text("C\n");
  EXPECT_EQ(refused.size(), 1);
}

TEST_F(GridTest, CopiesTheSelectedBlockOverShownColumns) {
  table.set_cell(3, Community, "Public");
  table.set_cell(3, Secret, "hidden");
  table.set_cell(3, Note, "n3");
  table.set_cell(4, Check, "Y");
  table.set_cell(4, Note, "two\nlines");
  grid.refresh();
  grid.selectionModel()->select(QItemSelection(at(3, Community), at(4, Note)), QItemSelectionModel::ClearAndSelect);
  grid.selectionModel()->select(at(4, Check), QItemSelectionModel::Select);
  EXPECT_EQ(grid.selection_text(), "\t\t\tPublic\tn3\nY\t\t\t\t\"two\nlines\"\n");

  // Ctrl+C and Ctrl+V go through the clipboard: the block comes back one row lower.
  grid.selectionModel()->select(QItemSelection(at(3, Community), at(3, Note)), QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(grid.viewport(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Public\tn3\n");
  grid.set_current_cell(6, Community);
  QTest::keyClick(grid.viewport(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(table.cell(6, Community), "Public");
  EXPECT_EQ(table.cell(6, Note), "n3");
  EXPECT_EQ(table.cell(6, Secret), "");
}

TEST(TsvText, RoundTripsSpreadsheetText) {
  const QList<QStringList> rows = {{"a", "", "c"}, {"\"quoted\"", "tab\tin", "line\nbreak"}, {""}};
  EXPECT_EQ(parse_tsv(format_tsv(rows)), rows);
  EXPECT_EQ(parse_tsv("1\t2\r\n3\t4"), (QList<QStringList>{{"1", "2"}, {"3", "4"}}));
  EXPECT_EQ(parse_tsv("x\t\n"), (QList<QStringList>{{"x", ""}}));
  EXPECT_TRUE(parse_tsv("").isEmpty());
}

// Qt's own checks of an item model (row and column counts, indexes, headers, flags, data of
// every role, the signals around changes) over every kind of change the windows make.
QStringList model_warnings;
void collect_model_warnings(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (QByteArray(context.category ? context.category : "").startsWith("qt.modeltest")) model_warnings << message;
}

TEST(CellTableModelContract, HoldsThroughEveryChangeTheWindowsMake) {
  model_warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(collect_model_warnings);
  {
    CellTable table(10, columns());
    CellTable other(3, columns());
    CellGrid grid;
    grid.set_table(&table);
    CellTableModel& model = *grid.cell_model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.set_cell_text(1, Name, QStringLiteral("abc"));
    model.set_cell_text(2, Check, QStringLiteral("Y"));  // ticks go through the grid, not setData
    EXPECT_TRUE(model.setData(model.cell_index(3, Note), QStringLiteral("note"), Qt::EditRole));
    grid.set_current_cell(4, Name);
    grid.paste_text(QStringLiteral("x\tA\ny\tB\n"));
    table.clear();
    model.refresh();
    model.set_table(&other);
    model.set_read_only_column(Kind, true);
    EXPECT_FALSE(model.flags(model.cell_index(1, Kind)).testFlag(Qt::ItemIsEditable));
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(model_warnings.isEmpty()) << model_warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace mosaicor::gui::test
