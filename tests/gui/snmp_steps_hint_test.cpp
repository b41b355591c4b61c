// The SNMP steps of the main window, greyed on the fixed map, say why and how to enable
// them, in the language shown; enabled on the dynamic map, they say nothing.
#include <QPushButton>

#include "core/app/workspace.h"
#include "core/texts/text_table.h"
#include "gui/main/main_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {
namespace {

class SnmpStepsHintTest : public ShellFixture {
 protected:
  void SetUp() override {
    write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
    write("Mosaicor.xml", "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    start();
    ASSERT_TRUE(app->main_window().workspace().has_project());
    app->main_window().show();
  }
  void TearDown() override { texts::table().Load_Default_Texts(); }
  QPushButton& step(const char* name) { return *control<QPushButton>(app->main_window(), name); }
};

TEST_F(SnmpStepsHintTest, GreyedStepsSayWhyAndEnabledOnesNothing) {
  for (const char* name : {"Btn_SNMP_Trap", "Btn_SNMP_MIB"}) {
    EXPECT_FALSE(step(name).isEnabled()) << name;
    EXPECT_EQ(step(name).toolTip(),
              "Needs the dynamic map: choose \"Dynamic Map (Recommended)\" as Map Type in Set Communication (Step 2).");
  }
  // A language change reaches the hint.
  std::string language = "Italiano";
  texts::table().Load_Language(mosaicor::test::data_path("../../languages").string(), language);
  app->main_window().Change_Language();
  EXPECT_TRUE(step("Btn_SNMP_MIB").toolTip().startsWith("Richiede la mappa dinamica")) << step("Btn_SNMP_MIB").toolTip().toStdString();

  write("PROJECTS/P/ParGen.xml", "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
  EXPECT_EQ(app->main_window().Select_Type(), 1);
  for (const char* name : {"Btn_SNMP_Trap", "Btn_SNMP_MIB"}) {
    EXPECT_TRUE(step(name).isEnabled()) << name;
    EXPECT_TRUE(step(name).toolTip().isEmpty()) << name;
  }
}

}  // namespace
}  // namespace mosaicor::gui::test
