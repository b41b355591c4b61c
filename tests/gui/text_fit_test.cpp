// Every caption of Set Communication, the update window and the byte map fits its control
// and draws over no other control, in each shipped language: a label's text no wider than
// the label, a check box's or radio button's text beside its box within the control, a
// button's text within the button.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <functional>
#include <map>
#include <memory>

#include "core/texts/text_table.h"
#include "gui/communication/par_gen_window.h"
#include "gui/mapping/byte_map_window.h"
#include "gui/update/boot_tcp_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

// The part of `w` (in its parent's coordinates) that its text is drawn on.
QRect drawn_text(const QWidget& w) {
  if (const auto* label = qobject_cast<const QLabel*>(&w)) {
    // A null rectangle means no text to place: wrapped, rich and empty labels end here, so
    // faults() runs no edge or overlap check on their text.
    if (label->wordWrap() || label->textFormat() == Qt::RichText || label->text().isEmpty()) return {};
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    const Qt::Alignment align = label->alignment();
    // In a label 100 px wide, a 60 px text starts at 40 when right-aligned, at 20 when centred,
    // else at 0. A 120 px text gives -20 or -10, so it sticks out on the left as it is drawn.
    const int left = align & Qt::AlignRight    ? w.width() - width
                     : align & Qt::AlignHCenter ? (w.width() - width) / 2
                                                : 0;
    // The height is the whole label's, not that of the text line.
    return QRect(w.x() + left, w.y(), width, w.height());
  }
  return {};
}

bool is_control(const QWidget& w) {
  // Serves both as the filter for what is measured and for what may be drawn over. Group boxes and
  // plain containers are not in it, so a label lying on one is no fault.
  return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w);
}

// What is cut or drawn over, one line each ("" when everything fits).
std::string faults(QWidget& window) {
  std::string out;
  const auto say = [&](const QWidget& w, const std::string& what) {
    out += w.objectName().toStdString() + " \"" + [&] {
      if (const auto* l = qobject_cast<const QLabel*>(&w)) return l->text().toStdString();
      if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text().toStdString();
      return std::string();
    }() + "\": " + what + "\n";
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // isVisibleTo is false when the control or a parent below the window is hidden, so controls on
    // a page not shown are left out.
    if (!w->isVisibleTo(&window) || !is_control(*w)) continue;
    if (const auto* label = qobject_cast<QLabel*>(w)) {
      if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height()) say(*w, "wrapped text taller than the label");
      } else if (label->textFormat() != Qt::RichText && label->sizeHint().width() > label->width()) {
        say(*w, "text " + std::to_string(label->sizeHint().width()) + " px wide in " + std::to_string(label->width()));
      }
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      const auto* box = static_cast<QAbstractButton*>(w);
      // The size hint counts the indicator and its gap as well as the text. Without a caption
      // there is nothing to cut.
      if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
        say(*w, "box and text " + std::to_string(box->sizeHint().width()) + " px wide in " + std::to_string(box->width()));
    } else if (const auto* list = qobject_cast<QComboBox*>(w)) {
      // Each entry within the list's field beside its arrow.
      QStyleOptionComboBox option;
      // The style works out the field from the option's rectangle, which stays empty until it is
      // filled from the list.
      option.initFrom(list);
      const int field =
          list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
      for (int i = 0; i < list->count(); ++i) {
        // Every entry is measured, not just the selected one, since each can become the one shown.
        const int needed = list->fontMetrics().horizontalAdvance(list->itemText(i));
        if (needed > field)
          say(*w, "entry \"" + list->itemText(i).toStdString() + "\" " + std::to_string(needed) + " px wide in " +
                      std::to_string(field));
      }
    } else if (const auto* button = qobject_cast<QPushButton*>(w)) {
      // The '&' marks a shortcut key and is not drawn. text() returns a copy, so the button keeps
      // its own. A 60 px text needs 68 px.
      const int needed = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) + 8;
      if (needed > button->width()) say(*w, "text " + std::to_string(needed) + " px wide in " + std::to_string(button->width()));
    }
    // A label's text cut by the edge of what holds it, or drawn over a sibling control.
    const QRect text = drawn_text(*w);
    // Only unwrapped, plain labels with text get past this point.
    if (text.isEmpty()) continue;
    if (!w->parentWidget()->rect().contains(text))
      say(*w, "runs past the edge of " + w->parentWidget()->objectName().toStdString());
    // Siblings share the parent's coordinates, so the rectangles compare directly. Two labels
    // whose texts overlap are reported twice, once from each side.
    for (QObject* other : w->parentWidget()->children()) {
      auto* sibling = qobject_cast<QWidget*>(other);
      if (!sibling || sibling == w || !sibling->isVisibleTo(&window) || !is_control(*sibling)) continue;
      const QRect under = sibling->geometry();
      const QRect sibling_text = drawn_text(*sibling);
      // For a sibling label only its drawn text counts: label frames may overlap while their texts
      // stay apart. A null rectangle intersects nothing.
      if (text.intersects(qobject_cast<QLabel*>(sibling) ? sibling_text : under))
        say(*w, "drawn over " + sibling->objectName().toStdString());
    }
  }
  return out;
}

// The parameter is the language's name. The text table outlives a single test, so TearDown puts
// the default texts back.
class TextFitTest : public WorkspaceFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "English") return texts::table().Load_Default_Texts();
    const std::string folder = mosaicor::test::data_path("../../languages").string();
    std::string language = GetParam();
    texts::table().Load_Language(folder, language);
    // A fatal failure here keeps the test body from running with texts of another language.
    ASSERT_EQ(language, GetParam());
  }
  void TearDown() override { texts::table().Load_Default_Texts(); }
};

TEST_P(TextFitTest, CaptionsFitTheirControlsAndCoverNoOther) {
  write_project_file("ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType></ParGen>");
  // Factories, so that each window is built only at its turn in the loop and destroyed before the
  // next one.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> windows = {
      {"Set Communication", [&] { return std::make_unique<TFParGen>(ws); }},
      {"update", [&] { return std::make_unique<TFBootTCP>(ws); }},
      {"byte map", [&] { return std::make_unique<TFByteMap>(ws); }},
  };
  for (const auto& [name, make] : windows) {
    SCOPED_TRACE(name);
    std::unique_ptr<QDialog> window = make();
    // Showing applies the pending layout, so faults() measures final sizes.
    window->show();
    // Comparing with "" prints the whole list of faults on failure, and the remaining windows are
    // still checked.
    EXPECT_EQ(faults(*window), "");
    window->hide();
  }
}

// The map type list speaks the language shown; the documents keep the entry's index.
TEST_P(TextFitTest, MapTypeEntriesAreTranslated) {
  TFParGen window(ws);
  auto* list = window.findChild<QComboBox*>(QStringLiteral("CB_SNMP_Map_Type"));
  ASSERT_NE(list, nullptr);
  const std::map<std::string, QStringList> expected = {
      {"English", {"Fixed Map", "Dynamic Map (Recommended)"}},
      {"Deutsch", {"Feste Map", "Dynamische Map (empfohlen)"}},
      {"Italiano", {"Mappa fissa", "Mappa dinamica (consigliata)"}},
  };
  // The extra parentheses keep the macro from splitting at the comma. at() throws for a language
  // without a row, so a language added to the suite below needs one here.
  EXPECT_EQ((QStringList{list->itemText(0), list->itemText(1)}), expected.at(GetParam()));
}

// The parameter also becomes the end of the test's name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("English", "Deutsch", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mosaicor::gui::test
