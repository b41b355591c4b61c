// The portable layout leaves nothing in the registry: Qt's file dialog (which on other builds
// keeps its folder and history under HKCU\Software\QtProject whatever the application's own
// settings are) neither reads nor writes it in our Qt for Windows.
#include <windows.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/common/paths.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui {
namespace {

constexpr const wchar_t* kQtProjectKey = L"Software\\QtProject";

bool qt_project_key_exists() {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kQtProjectKey, 0, KEY_READ, &key);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

TEST(FileDialogRegistryTest, AnOpenedAndClosedDialogWritesNoQtProjectKey) {
  // A key left by another build's run would hide the fault.
  RegDeleteTreeW(HKEY_CURRENT_USER, kQtProjectKey);
  RegDeleteKeyW(HKEY_CURRENT_USER, kQtProjectKey);
  ASSERT_FALSE(qt_project_key_exists());

  ::mosaicor::test::TempDir dir;
  const auto folder = dir.path() / file_path("J\xC3\xBCrgen");
  std::filesystem::create_directories(folder);
  for (const auto accept : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Save"),
                                                QString::fromStdWString(dir.path().wstring()));
    dialog->setAcceptMode(accept);
    // Walked into a folder, as a user does: history and last folder are what Qt keeps.
    QTimer::singleShot(0, dialog.get(), [&dialog, &folder] {
      dialog->setDirectory(QString::fromStdWString(folder.wstring()));
      QTimer::singleShot(50, dialog.get(), &QDialog::reject);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    dialog.reset();
    QApplication::processEvents();
  }
  EXPECT_FALSE(qt_project_key_exists()) << "the file dialog wrote HKEY_CURRENT_USER\\Software\\QtProject";
}

}  // namespace
}  // namespace mosaicor::gui
