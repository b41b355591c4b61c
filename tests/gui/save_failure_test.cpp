// A disk that fails in the middle of a save, seen from the windows: every window that
// writes a file shows the writer's message in an error box, keeps the previous file whole
// and, for the editors, stays open with what the user entered.
#include <type_traits>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "core/common/atomic_file.h"
#include "gui/bacnet/bacnet_access_window.h"
#include "gui/communication/par_gen_window.h"
#include "gui/main/main_window.h"
#include "gui/mib/save_mib.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/gui_fixture.h"
#include "core/common/paths.h"

namespace mosaicor::gui::test {
namespace {

namespace fs = std::filesystem;

class SaveFailureTest : public ShellFixture {
 protected:
  void SetUp() override {
    write("Mosaicor.xml", "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    write("PROJECTS/P/ParGen.xml", "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type>"
                                   "<SNMP_MapType>1</SNMP_MapType></Par_Gen>");
    start();
    ASSERT_TRUE(main().workspace().has_project());
  }
  void TearDown() override { set_write_fault_injector(nullptr); }

  TFMosaicoreFirmWare& main() { return app->main_window(); }
  // The window, built on its first use.
  template <typename Window>
  Window& window() {
    if constexpr (std::is_same_v<Window, TFBACnetAccess>) return app->bacnet_access();
    else if constexpr (std::is_same_v<Window, TFSNMP_Trap_Access>) return app->snmp_access();
    else return app->par_gen();
  }
  static void press(QWidget& w, const char* button) {
    w.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
  }
};

// One save of a window: the file it replaces (relative to the program folder), that file's
// previous content (nullptr: as SetUp left it) and the user's action, which returns the
// window that must still be open afterwards, if any.
struct SavingAction {
  const char* name;
  const char* file;
  const char* previous;
  std::function<QWidget*()> act;
};

TEST_F(SaveFailureTest, EveryWindowShowsTheFailureAndKeepsTheOldFile) {
  const SavingAction actions[] = {
      {"BACnet access OK", "PROJECTS/P/BACnet_Master_Access.xml",
       "<BACnet_Master_Access><BACnet_Read/><BACnet_Write/></BACnet_Master_Access>",
       [this]() -> QWidget* {
         auto& w = window<TFBACnetAccess>();
         w.show();
         press(w, "Btn_OK");
         return &w;
       }},
      {"SNMP access OK", "PROJECTS/P/SNMP_Trap.xml",
       "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>",
       [this]() -> QWidget* {
         auto& w = window<TFSNMP_Trap_Access>();
         w.show();
         press(w, "Btn_OK");
         return &w;
       }},
      {"SNMP MIB step", "PROJECTS/P/gateway.mib", "previous module",
       [this]() -> QWidget* {
         boxes.answers = {true};  // overwrite the old module
         Save_MIB(&main(), main().workspace(), [](QWidget*, const std::string& folder) {
           return join_path(folder, "gateway.mib");
         });
         return nullptr;
       }},
      {"Update Device", "PROJECTS/P/bin/bank1.bin", "previous bank",
       [this]() -> QWidget* {
         bool opened = false;
         StepWindows steps;
         steps.device_update = [&opened](int) { opened = true; };
         main().set_step_windows(steps);
         press(main(), "Btn_CreateBin");
         EXPECT_FALSE(opened) << "banks that were not written must not reach the device";
         return nullptr;
       }},
      {"closing the main window", "Mosaicor.xml", nullptr,
       [this]() -> QWidget* {
         main().workspace().ip_address = "10.0.0.7";
         main().close();
         return nullptr;
       }},
  };
  for (const SavingAction& a : actions) {
    SCOPED_TRACE(a.name);
    const fs::path file = dir.path() / a.file;
    if (a.previous) write(a.file, a.previous);
    const std::string previous = mosaicor::test::read_file(file);
    const std::string name = file.filename().string();
    set_write_fault_injector([name](WriteStep step, const std::string& path) {
      return step == WriteStep::Rename && fs::path(path).filename() == name;
    });
    boxes.shown.clear();
    QWidget* open_window = a.act();
    set_write_fault_injector(nullptr);

    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().kind, "error");
    EXPECT_TRUE(boxes.shown.back().text.contains(QString::fromStdString(name))) << boxes.shown.back().text.toStdString();
    EXPECT_EQ(mosaicor::test::read_file(file), previous);
    if (open_window) {
      EXPECT_TRUE(open_window->isVisible());
      open_window->hide();
    }
  }
}

// Another program (a command, a second desktop program) saves the document while a window
// has it open: OK refuses with the document's name, leaves the other program's file, and the
// window stays open with the user's edit, so that nothing is lost on either side.
TEST_F(SaveFailureTest, ADocumentChangedUnderAnOpenWindowIsNotOverwritten) {
  const std::string others = "<!-- saved by another program -->";
  struct Edited_Window {
    const char* name;
    const char* file;
    std::function<QWidget*()> open_and_edit;
    std::function<bool()> edit_kept;
  };
  const Edited_Window windows[] = {
      {"BACnet access", "PROJECTS/P/BACnet_Master_Access.xml",
       [this]() -> QWidget* {
         auto& w = window<TFBACnetAccess>();
         w.show();
         w.tables().read.set_cell(1, read_col::Mnemonic, "kept");
         return &w;
       },
       [this] { return window<TFBACnetAccess>().tables().read.cell(1, read_col::Mnemonic) == "kept"; }},
      {"SNMP access", "PROJECTS/P/SNMP_Trap.xml",
       [this]() -> QWidget* {
         auto& w = window<TFSNMP_Trap_Access>();
         w.show();
         w.tables().read.set_cell(1, snmp_read_col::Mnemonic, "kept");
         return &w;
       },
       [this] { return window<TFSNMP_Trap_Access>().tables().read.cell(1, snmp_read_col::Mnemonic) == "kept"; }},
      {"communication", "PROJECTS/P/ParGen.xml",
       [this]() -> QWidget* {
         auto& w = window<TFParGen>();
         EXPECT_TRUE(w.FormShow());
         w.show();
         w.findChild<QLineEdit*>(QStringLiteral("E_SNMP_Contact"))->setText("kept");
         return &w;
       },
       [this] { return window<TFParGen>().findChild<QLineEdit*>(QStringLiteral("E_SNMP_Contact"))->text() == "kept"; }},
  };
  for (const Edited_Window& e : windows) {
    SCOPED_TRACE(e.name);
    for (const char* document : {"ParGen.xml", "BACnet_Master_Access.xml", "SNMP_Trap.xml"})
      write(std::string("PROJECTS/P/") + document,
            mosaicor::test::read_file(mosaicor::test::data_path(std::string("projects/Plant/") + document)));
    QWidget* w = e.open_and_edit();
    write(e.file, others);
    boxes.shown.clear();
    boxes.answers = {true, true};  // warnings on OK, if any: save all the same
    press(*w, "Btn_OK");
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().kind, "error");
    EXPECT_TRUE(boxes.shown.back().text.endsWith(": changed by another program since it was opened: nothing saved"))
        << boxes.shown.back().text.toStdString();
    EXPECT_TRUE(boxes.shown.back().text.contains(QString::fromStdString(fs::path(e.file).filename().string())));
    EXPECT_EQ(mosaicor::test::read_file(dir.path() / e.file), others);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(e.edit_kept());
    w->hide();
  }
}

}  // namespace
}  // namespace mosaicor::gui::test
