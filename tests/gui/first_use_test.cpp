// The start builds the main window only: each dialog is built the first time it is asked
// for, in the language of that moment, and kept; the main window's pictures come from the
// program's own resource.
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include "core/texts/text_table.h"
#include "gui/main/main_window.h"
#include "gui/project/new_project_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

class FirstUseTest : public ShellFixture {
 protected:
  TFMosaicoreFirmWare& main() { return app->main_window(); }
  // The title of the dialog that Btn_New opens, closed again.
  QString new_project_title() {
    QString title;
    on_next_modal([&](QDialog& dialog) {
      title = dialog.windowTitle();
      dialog.reject();
    });
    control<QPushButton>(main(), "Btn_New")->click();
    return title;
  }
};

TEST_F(FirstUseTest, DialogsAreBuiltWhenFirstAskedForInTheLanguageOfThatMomentAndKept) {
  write("LANGUAGE/Italiano.lng", "STR0100 = Crea Nuova Configurazione\n");
  start();
  EXPECT_TRUE(main().findChildren<QDialog*>().isEmpty());

  std::string language = "Italiano";
  texts::table().Load_Language(folder("LANGUAGE"), language);
  main().Change_Language();
  EXPECT_TRUE(main().findChildren<QDialog*>().isEmpty());

  EXPECT_EQ(new_project_title(), "Crea Nuova Configurazione");
  TFNew_Project* built = &app->new_project();
  EXPECT_EQ(new_project_title(), "Crea Nuova Configurazione");
  EXPECT_EQ(main().findChildren<TFNew_Project*>().size(), 1);
  EXPECT_EQ(&app->new_project(), built);

  // Built once, it follows later language changes as before.
  texts::table().Load_Default_Texts();
  main().Change_Language();
  EXPECT_EQ(new_project_title(), "Create New Configuration");
  EXPECT_EQ(main().findChildren<QDialog*>().size(), 1);
}

TEST_F(FirstUseTest, ThePictureButtonsShowTheProgramsOwnIcons) {
  start();
  for (const auto& [button, picture] : {std::pair{"Btn_Info", "information"}, {"Btn_Opz", "options"},
                                        {"Btn_Close", "close"}}) {
    SCOPED_TRACE(button);
    const QImage shipped(QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(picture)));
    ASSERT_FALSE(shipped.isNull());
    const QIcon icon = control<QToolButton>(main(), button)->icon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
    const QImage shown = icon.pixmap(QSize(32, 32)).toImage();
    for (const QPoint at : {QPoint(16, 16), QPoint(4, 16), QPoint(16, 26)})
      EXPECT_EQ(shown.pixelColor(at).rgba(), shipped.pixelColor(at).rgba()) << at.x() << "," << at.y();
  }
}

}  // namespace
}  // namespace mosaicor::gui::test
