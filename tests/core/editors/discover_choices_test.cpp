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
  const std::optional<Mstp_Link_Choice> link =
      mstp_link_of({.serial_port = " /dev/ttyUSB0 ", .own_mac = "12", .max_master = "31"});
  ASSERT_TRUE(link);
  EXPECT_EQ(link->port, "/dev/ttyUSB0");
  EXPECT_EQ(link->baud, 38400u);
  EXPECT_EQ(link->own_mac, 12);
  EXPECT_EQ(link->max_master, 31);
  // A Max Master the line cannot use: every master polled.
  EXPECT_EQ(mstp_link_of({.serial_port = "COM3", .own_mac = "12", .max_master = "0"})->max_master, 127);

  const struct {
    const char* what;
    Discover_Choices choices;
  } cases[] = {{"no port", {.serial_port = "  ", .own_mac = "12"}},
               {"a baud rate MS/TP has not", {.serial_port = "COM3", .baud = "4800", .own_mac = "12"}},
               {"a slave's MAC", {.serial_port = "COM3", .own_mac = "128"}},
               {"no MAC", {.serial_port = "COM3"}}};
  for (const auto& k : cases) EXPECT_FALSE(mstp_link_of(k.choices)) << k.what;
}

}  // namespace
}  // namespace mosaicor
