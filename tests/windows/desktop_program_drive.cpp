// The desktop program as the user starts it (run_desktop_program over the folder this .exe is
// in), driven through its windows by keys and clicks: a picture of the screen with the main
// window, a new configuration "Plant", its communication set and saved, a picture of its BACnet
// access window (every read row with Enable ticked and En Dest not, as a new table has them),
// and Update Device, which compiles the banks; last a file dialog, opened and cancelled.
// tests/windows/check_desktop_program.sh runs it under Wine in Xvfb
// with the real windows platform and compares the banks with the Linux build's.
// Usage: desktop_program_drive.exe SCREENSHOT.png TABLE_SCREENSHOT.png
// (exit 0 when every step went through)
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "gui/main/desktop_program.h"
#include "gui/mib/save_mib.h"

namespace {

int failures = 0;

void fail(const QString& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.toUtf8().constData());
  ++failures;
}

QAbstractButton* button(QWidget& window, const char* name) {
  auto* found = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
  if (!found) fail(QStringLiteral("no button %1 in %2").arg(QLatin1String(name), window.objectName()));
  return found;
}

// Runs `act` on the modal dialog the next click opens, from inside its event loop: it looks
// for it every tenth of a second (a loaded machine opens windows late), for at most 30 s.
void on_next_modal(std::function<void(QDialog&)> act, int tries_left = 300) {
  QTimer::singleShot(100, [act = std::move(act), tries_left]() mutable {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) return act(*dialog);
    if (tries_left == 0) return fail(QStringLiteral("no window opened"));
    on_next_modal(std::move(act), tries_left - 1);
  });
}

void type_into(QDialog& dialog, const char* name, const QString& text) {
  auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
  if (!edit) return fail(QStringLiteral("no box %1").arg(QLatin1String(name)));
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void save_screen(const QString& file) {
  if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file)) fail(QStringLiteral("cannot save ") + file);
}

void drive(QWidget& main, const QString& screenshot, const QString& table_screenshot) {
  // A message box means a step was refused: say what it said and close it.
  auto* watch = new QTimer(&main);
  QObject::connect(watch, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      fail(QStringLiteral("message: ") + box->text());
      box->done(0);
    }
  });
  watch->start(500);

  save_screen(screenshot);

  on_next_modal([](QDialog& dialog) {
    type_into(dialog, "E_New_Proj", QStringLiteral("Plant"));
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
  });
  if (auto* b = button(main, "Btn_New")) b->click();

  on_next_modal([](QDialog& dialog) {
    type_into(dialog, "E_IP4", QStringLiteral("77"));
    type_into(dialog, "E_PORT", QStringLiteral("47809"));
    if (auto* ok = button(dialog, "Btn_OK")) ok->click();
  });
  if (auto* b = button(main, "Btn_Prm_Gen")) b->click();

  // The table window as it is drawn, then closed unchanged.
  on_next_modal([table_screenshot](QDialog& dialog) {
    QTimer::singleShot(1000, &dialog, [&dialog, table_screenshot] {
      save_screen(table_screenshot);
      dialog.reject();
    });
  });
  if (auto* b = button(main, "Btn_Set_BACnet_Access")) b->click();

  // The banks are written before the update window opens; it is closed unused.
  on_next_modal([](QDialog& dialog) { dialog.reject(); });
  if (auto* b = button(main, "Btn_CreateBin")) b->click();

  // A file dialog (the system's own, as the MIB's save opens it), cancelled: Qt keeps no
  // trace of it in the registry (check_desktop_program.sh looks).
  on_next_modal([](QDialog& dialog) { dialog.reject(); });
  if (!mosaicor::gui::choose_mib_file(&main, "C:\\").empty()) fail(QStringLiteral("the cancelled file dialog chose a file"));

  main.close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: desktop_program_drive SCREENSHOT.png TABLE_SCREENSHOT.png\n");
    return 2;
  }
  const QString screenshot = QString::fromLocal8Bit(argv[1]);
  const QString table_screenshot = QString::fromLocal8Bit(argv[2]);
  const int code = mosaicor::gui::run_desktop_program(1, argv, [&](QWidget& main) {
    QTimer::singleShot(2000, &main, [&main, screenshot, table_screenshot] { drive(main, screenshot, table_screenshot); });
  });
  return code != 0 ? code : failures;
}
