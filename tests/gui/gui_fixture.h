#pragma once
#include <QApplication>
#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/workspace.h"
#include "gui/main/application.h"
#include "gui/common/message_box.h"
#include "tests/gui/qt_wait.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui::test {

// Message boxes answered by the test: every box is recorded; questions take the queued
// answers in order (No once the queue is empty).
class FakeMessageBoxes : public MessageBoxes {
 public:
  struct Box {
    std::string kind;  // "error", "information", "question"
    QString text;
  };
  void error(QWidget*, const QString& text) override { shown.push_back({"error", text}); }
  void information(QWidget*, const QString& text) override { shown.push_back({"information", text}); }
  bool question(QWidget*, const QString& text) override {
    shown.push_back({"question", text});
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.erase(answers.begin());
    return yes;
  }
  std::vector<Box> shown;
  std::vector<bool> answers;
};

// What every widget test has: a fresh temporary folder, fake boxes, and the controls of a
// window by their object names.
class GuiFixture : public ::testing::Test {
 protected:
  GuiFixture() { set_message_boxes(&boxes); }
  ~GuiFixture() override { set_message_boxes(nullptr); }

  // The control with this object name inside `window` (fails the test when missing).
  template <typename T>
  T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
  }
  QString caption(QWidget& window, const char* name);

  // A file below the temporary folder, its folders made.
  void write(const std::string& relative, const std::string& bytes);
  // With the system's separator throughout, as the program joins paths.
  std::string folder(const std::string& relative) const {
    return (dir.path() / std::filesystem::path(relative).make_preferred()).string();
  }

  mosaicor::test::TempDir dir;
  FakeMessageBoxes boxes;
};

// The whole program: a program folder in the temporary folder, a fake web site and browser.
class ShellFixture : public GuiFixture {
 protected:
  // Runs the start sequence and creates every window over the program folder (portable
  // layout), or over another place.
  Application& start();
  Application& start(const Workspace_Place& place);
  Services fake_services();

  bool newer_version = false;
  int version_checks = 0;
  std::vector<std::string> opened_urls;
  bool browser_opens = true;  // what the fake browser answers
  std::unique_ptr<Application> app;
};

// One window over a workspace, for tests that need no main window: a program folder in the
// temporary folder with the configuration "Plant A" active. The test creates its window
// over `ws`.
class WorkspaceFixture : public GuiFixture {
 protected:
  WorkspaceFixture();
  // Writes a file of the active configuration's folder.
  void write_project_file(const std::string& name, const std::string& bytes);

  Workspace ws;
};

// The folder the picture producers of gui_screenshots write into: MOSAICOR_SCREENSHOT_DIR
// (its main refuses to run without it).
inline std::string screenshot_folder() { return qEnvironmentVariable("MOSAICOR_SCREENSHOT_DIR").toStdString(); }

// Runs `act` on the modal dialog that the next exec() opens, from inside its event loop.
void on_next_modal(std::function<void(QDialog&)> act);
// Runs `act` on the modal dialog named `name` once it is open (bounded: 20 s).
void on_modal_named(const QString& name, std::function<void(QDialog&)> act, int tries = 1000);

}  // namespace mosaicor::gui::test
