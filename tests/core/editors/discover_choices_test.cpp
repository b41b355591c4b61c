// Where the Discover window starts for an MS/TP project: the project's line, once per project.
#include <gtest/gtest.h>

#include "core/editors/discover_choices.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

Mstp_Line line_of(const std::string& keys) {
  test::TempDir dir;
  test::write_file(dir.path() / "ParGen.xml", "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type>" + keys + "</Par_Gen>");
  const Result<ParGen_Document> doc = ParGen_Document::load((dir.path() / "ParGen.xml").string());
  EXPECT_TRUE(doc) << doc.error();
  return mstp_line_of(*doc);
}

TEST(DiscoverChoices, AnMstpProjectsLineIsTheStartOncePerProject) {
  const Mstp_Line line = line_of(
      "<BACnet_Master_Ser_Baud>4</BACnet_Master_Ser_Baud><BACnet_Master_Ser_MAC_Address>0x0C</BACnet_Master_Ser_MAC_Address>"
      "<BACnet_Master_Ser_Max_Master>31</BACnet_Master_Ser_Max_Master>");
  Discover_Choices choices;
  apply_project_line(choices, line, "A/ParGen.xml");
  EXPECT_TRUE(choices.mstp);
  EXPECT_EQ(choices.baud, "76800");
  EXPECT_EQ(choices.own_mac, "12");
  EXPECT_EQ(choices.max_master, "31");

  // The engineer's own changes stay while the same project is open...
  choices.own_mac = "40";
  choices.mstp = false;
  apply_project_line(choices, line, "A/ParGen.xml");
  EXPECT_EQ(choices.own_mac, "40");
  EXPECT_FALSE(choices.mstp);
  // ...and the next project starts from its own line; keys it lacks leave the choice as it was,
  // a baud index it lacks or does not know is 115200 as the compiler takes it.
  apply_project_line(choices, line_of("<BACnet_Master_Ser_Baud>x</BACnet_Master_Ser_Baud>"), "B/ParGen.xml");
  EXPECT_TRUE(choices.mstp);
  EXPECT_EQ(choices.baud, "115200");
  EXPECT_EQ(choices.own_mac, "40");
  EXPECT_EQ(choices.max_master, "31");
}

TEST(DiscoverChoices, TheTrunkNamedIsCompleteOrNone) {
  Discover_Choices c;
  c.serial_port = " /dev/ttyUSB0 ";
  c.own_mac = "12";
  c.max_master = "31";
  const std::optional<Mstp_Link_Choice> link = mstp_link_of(c);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->port, "/dev/ttyUSB0");
  EXPECT_EQ(link->baud, 38400u);
  EXPECT_EQ(link->own_mac, 12);
  EXPECT_EQ(link->max_master, 31);
  c.max_master = "0";  // none the line can use: every master polled
  EXPECT_EQ(mstp_link_of(c)->max_master, 127);

  struct Case {
    const char* what;
    void (*spoil)(Discover_Choices&);
  } cases[] = {{"no port", [](Discover_Choices& d) { d.serial_port = "  "; }},
               {"a baud rate MS/TP has not", [](Discover_Choices& d) { d.baud = "4800"; }},
               {"a slave's MAC", [](Discover_Choices& d) { d.own_mac = "128"; }},
               {"no MAC", [](Discover_Choices& d) { d.own_mac = ""; }}};
  for (const Case& k : cases) {
    Discover_Choices spoilt = c;
    k.spoil(spoilt);
    EXPECT_FALSE(mstp_link_of(spoilt)) << k.what;
  }
}

}  // namespace
}  // namespace mosaicor
