/*
 * Puts a whole program, or just a workspace, over a temporary folder and replaces its version
 * check and browser with closures that record their use in the fixture. A test sets the answers
 * beforehand, triggers an action and reads the records. The modal helpers must be armed before the
 * call that opens the dialog, because exec() returns only once the dialog is closed.
 */
#include "tests/gui/gui_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <filesystem>

namespace mosaicor::gui::test {

Services ShellFixture::fake_services() {
  // `done` is answered within the call, so a test sees the outcome without waiting.
  return {[this](QObject*, const std::function<void(bool)>& done) {
            ++version_checks;
            done(newer_version);
          },
          [this](const std::string& url) {
            opened_urls.push_back(url);
            return browser_opens;
          }};
}

Application& ShellFixture::start() { return start(Workspace_Place::portable(dir.str())); }

Application& ShellFixture::start(const Workspace_Place& place) {
  // Destroys the old program first; the assignment alone would build the new one while the old
  // still existed.
  app.reset();
  app = std::make_unique<Application>(place, fake_services());
  return *app;
}

QString GuiFixture::caption(QWidget& window, const char* name) {
  QObject* found = window.findChild<QObject*>(QString::fromLatin1(name));
  if (auto* label = qobject_cast<QLabel*>(found)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(found)) return button->text();
  ADD_FAILURE() << "no label or button " << name;
  return {};
}

void GuiFixture::write(const std::string& relative, const std::string& bytes) {
  const auto path = dir.path() / relative;
  std::filesystem::create_directories(path.parent_path());
  mosaicor::test::write_file(path, bytes);
}

WorkspaceFixture::WorkspaceFixture() {
  set_up_workspace(ws, dir.str());
  EXPECT_TRUE(create_project(ws, "Plant A"));
}

void WorkspaceFixture::write_project_file(const std::string& name, const std::string& bytes) {
  mosaicor::test::write_file(std::filesystem::path(ws.project_folder) / name, bytes);
}

void on_next_modal(std::function<void(QDialog&)> act) {
  // A zero timer waits for an event loop, here the one exec() starts.
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no modal dialog is open";
    act(*dialog);
  });
}

void on_modal_named(const QString& name, std::function<void(QDialog&)> act, int tries) {
  // 1000 tries at 20 ms make about 20 s; after that `act` simply never runs.
  QTimer::singleShot(20, [name, act = std::move(act), tries]() mutable {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->objectName() == name) return act(*dialog);
    if (tries > 0) on_modal_named(name, std::move(act), tries - 1);
  });
}

}  // namespace mosaicor::gui::test
