// "Monitoring...": the files beside snmp.yml, the units from the project's EDE files and
// the loaded language's list separator in the point list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/workspace.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "gui/monitoring/save_monitoring.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui {
namespace {

// Each test starts from one project whose documents fit together. The enabled BACnet row reads
// Analog Input instance 3 under the mnemonic Outside, and device.csv describes the same object as
// AI3 with type 0, instance 3 and unit code 62. That match is what lets the exported point carry a
// unit, so a change to the instance or type in one document must be repeated in the other.
class SaveMonitoringTest : public test::WorkspaceFixture {
 protected:
  void SetUp() override {
    write_project_file("ParGen.xml", "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType>"
                                     "<SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
    write_project_file("BACnet_Master_Access.xml",
                       "<BACnet_Master_Access><BACnet_Read><row Enable='Y' IP_Address_Slave_ID='10.0.0.5' "
                       "Object_Type='Analog Input' Instance='3' Property='Present Value (85)' NumByte='4' Position='0' "
                       "StartBit='0' ConvertFrom='None' Mnemonic='Outside'/></BACnet_Read><BACnet_Write/>"
                       "</BACnet_Master_Access>");
    write_project_file("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='Public' Type='Int' "
                                        "Position='0' Bit='0' NumBits='32' Description='temp'/></SNMP_Trap_Read>"
                                        "<SNMP_Trap_Write/></SNMP_Trap>");
    // The column positions matter: the empty fields between the instance and 62 keep the unit code
    // in its EDE column.
    write_project_file("device.csv", "PROJECT_NAME;x\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\n"
                                     "AUTHOR_OF_LAST_CHANGE;x\nVERSION_OF_LAYOUT;2\n\n"
                                     "#mandatory;mandatory;mandatory;mandatory;mandatory\n# keyname;device;name;type;instance\n"
                                     "AI3;1001;Outside;0;3;;;;;N;N;;;;62;\n");
  }
  // The text table is shared beyond one test, so a changed separator would otherwise leak into
  // whatever runs next.
  void TearDown() override { texts::table().Load_Default_Texts(); }
};

TEST_F(SaveMonitoringTest, UnitsComeFromTheProjectsEdeFilesAndTheSeparatorFromTheLanguage) {
  // Set before the save, since the point list is written with the separator in force at that
  // moment.
  texts::table().set(texts::own::kCsvListSeparator, ";");
  const auto yml = std::filesystem::path(ws.project_folder) / "snmp.yml";
  std::string proposed;
  // Stands in for the options dialog: it records the proposed module name and returns the options
  // unchanged, so the files come out with the defaults.
  const MonitoringOptionsAsker keep = [&](QWidget*, const Monitoring_Options& o) {
    proposed = o.module_name;
    return std::optional<Monitoring_Options>(o);
  };
  Save_Monitoring(nullptr, ws, [&](QWidget*, const Workspace&) { return yml.string(); }, keep);
  EXPECT_EQ(proposed, "plant_a") << "the project's name";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "information") << boxes.shown[0].text.toStdString();
  EXPECT_NE(::mosaicor::test::read_file(yml).find("unit degrees-celsius"), std::string::npos);
  const std::string csv = ::mosaicor::test::read_file(std::filesystem::path(ws.project_folder) / "snmp.csv");
  // The three leading bytes are the UTF-8 byte order mark, and the semicolons after it show that
  // the language's separator was used.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFmib_name;oid;", 0), 0u) << csv;
  // Unit code 62 from device.csv has become the unit name here, next to the mnemonic of the BACnet
  // row that it was matched to.
  EXPECT_NE(csv.find(";degrees-celsius;Outside\r\n"), std::string::npos) << csv;

  // Written again: the point list beside it is no EDE file and is left out of the units.
  boxes.answers = {true};
  // The folder now holds snmp.csv beside device.csv. The boxes were not cleared, so three are
  // expected: the first run's information, then this run's overwrite question and its information
  // at index 2.
  Save_Monitoring(nullptr, ws, [&](QWidget*, const Workspace&) { return yml.string(); }, keep);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].kind, "information") << boxes.shown[2].text.toStdString();
}

// The dialog: the module name refused until it is an identifier, the layout chosen; the
// files follow. Cancel writes nothing.
TEST_F(SaveMonitoringTest, TheDialogAsksTheModuleNameAndTheLayout) {
  const auto yml = std::filesystem::path(ws.project_folder) / "snmp.yml";
  // The handler has to be in place before Save_Monitoring runs, because the call waits in the
  // dialog until the handler accepts it.
  test::on_next_modal([](QDialog& d) {
    auto* module = d.findChild<QLineEdit*>(QStringLiteral("ModuleName"));
    auto* layout = d.findChild<QComboBox*>(QStringLiteral("ExporterLayout"));
    auto* buttons = d.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(module && layout && buttons);
    EXPECT_EQ(module->text(), QStringLiteral("plant_a"));
    EXPECT_EQ(layout->currentIndex(), 0);
    module->clear();
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    module->setText(QStringLiteral("hall_north"));
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    layout->setCurrentIndex(1);
    d.accept();
  });
  // Without an asker argument, Save_Monitoring opens its own options dialog.
  Save_Monitoring(nullptr, ws, [&](QWidget*, const Workspace&) { return yml.string(); });
  const std::string y = ::mosaicor::test::read_file(yml);
  // The newlines around the name pin it as an unindented key on its own line, with walk nested
  // beneath it.
  EXPECT_NE(y.find("\nhall_north:\n  walk:"), std::string::npos) << y;

  // Removed first, so that the final check proves the cancelled run wrote nothing instead of
  // finding the earlier file.
  std::filesystem::remove(yml);
  test::on_next_modal([](QDialog& d) { d.reject(); });
  Save_Monitoring(nullptr, ws, [&](QWidget*, const Workspace&) { return yml.string(); });
  EXPECT_FALSE(std::filesystem::exists(yml));
}

}  // namespace
}  // namespace mosaicor::gui
