// The question at start when the program runs from a temporary folder (a zip opened in
// place): the folder as the user knows it, and No ends the start.
#include <QDir>

#include "core/texts/own_texts.h"
#include "gui/common/qt_text.h"
#include "gui/main/temporary_start_question.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

TEST_F(ShellFixture, TemporaryFolderStartSaysWhereAndNoEndsIt) {
  const std::string folder = "C:/Users/J\xC3\xBCrgen/AppData/Local/Temp/Temp1_mosaicor.zip/mosaicor";
  boxes.answers = {false, true};
  EXPECT_FALSE(start_in_temporary_folder_anyway(folder));
  EXPECT_TRUE(start_in_temporary_folder_anyway(folder));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].kind, "question");
  EXPECT_EQ(boxes.shown[0].text, qtr(texts::own::kStartedFromTemporaryFolder).arg(QDir::toNativeSeparators(qstr(folder))));
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Extract the whole zip"))) << to_std(boxes.shown[0].text);
}

}  // namespace
}  // namespace mosaicor::gui::test
