// The documents of a project read once, and the one rule each for the BACnet type and port
// that the compiler, the table windows, the settings window and the byte map share.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/compiler/compile_driver.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/communication_form.h"
#include "core/project/project_documents.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

TEST(ProjectDocuments, EveryReaderTakesTheSameBACnetTypeAndPort) {
  struct Case {
    const char* what;
    std::optional<std::string> par_gen;  // none: no file
    int type;                            // every reader's BACnet type
    int network_port;                    // where Read now and Discover reach devices
    std::uint16_t bank_port;             // what the bank keeps: the low 16 bits
    bool type_key_missing;               // the BACnet window's text 657
  };
  const auto keys = [](const char* type, const char* port) {
    return "<Par_Gen><BACnet_Master_Type>" + std::string(type) + "</BACnet_Master_Type><BACnet_Master_Port>" +
           port + "</BACnet_Master_Port></Par_Gen>";
  };
  const Case cases[] = {
      {"no file", std::nullopt, 0, 47808, 0, true},
      {"no keys", "<Par_Gen/>", 0, 47808, 47808, true},
      {"comment first", "<!-- c --><Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>", 0, 47808, 47808, true},
      {"MS/TP", keys("1", "47809"), 1, 47809, 0, false},
      {"IP", keys("0", "47809"), 0, 47809, 47809, false},
      {"hexadecimal", keys("$0", "0xBAC1"), 0, 47809, 47809, false},
      {"no numbers", keys("x", "y"), 0, 47808, 47808, false},
      {"port past 65535", keys("0", "70000"), 0, 47808, 70000 & 0xFFFF, false},
      {"port 0", keys("0", "0"), 0, 47808, 0, false},
      {"other type", keys("7", "47808"), 7, 47808, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    if (c.par_gen) test::write_file(dir.path() / "ParGen.xml", *c.par_gen);
    const Project_Documents docs = load_project_documents(dir.str());
    ASSERT_TRUE(docs.par_gen_read);
    EXPECT_EQ(docs.bacnet_type(), c.type);
    EXPECT_EQ(docs.bacnet_port(), c.network_port);

    BACnetAccessTables tables;
    const BACnetShowOutcome shown = Show_BACnet_Tables(tables, docs);
    EXPECT_EQ(tables.bacnet_type, c.type);
    EXPECT_EQ(tables.bacnet_port, c.network_port);
    EXPECT_EQ(!shown.messages.empty(), c.type_key_missing);

    Communication_Form form;
    load_communication_form(form, docs.par_gen);
    EXPECT_EQ(form.CB_BACnet_Type, c.type >= 0 && c.type < 3 ? c.type : -1);

    auto state = std::make_unique<Compile_State>();
    const Result<std::int32_t> bank_type = Compile_Banks(*state, docs);
    ASSERT_TRUE(bank_type);
    EXPECT_EQ(*bank_type, c.type);
    // Only a BACnet/IP document sets the port; the block keeps the default otherwise.
    if (c.par_gen && c.type == 0) {
      EXPECT_EQ(state->Settings.BACnet_Port, c.bank_port);
    }
  }
}

TEST(ProjectDocuments, ADocumentThatCannotBeReadKeepsItsFailureAndTheOthersAreRead) {
  test::TempDir dir;
  test::write_file(dir.path() / "ParGen.xml", "<Par_Gen><BACnet_Master_Type>1</Par_Gen>");
  test::write_file(dir.path() / "SNMP_Trap.xml",
                   "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y'/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  const Project_Documents docs = load_project_documents(dir.str());
  EXPECT_FALSE(docs.par_gen_read);
  EXPECT_NE(docs.par_gen_read.error().find("ParGen.xml"), std::string::npos) << docs.par_gen_read.error();
  EXPECT_TRUE(docs.bacnet_read);
  EXPECT_FALSE(docs.bacnet);
  ASSERT_TRUE(docs.snmp_read);
  EXPECT_EQ(docs.snmp.read.size(), 1u);
  // As a missing ParGen.xml for the rules; the compiler stops with the reader's message.
  EXPECT_EQ(docs.bacnet_type(), 0);
  EXPECT_EQ(docs.bacnet_port(), 47808);
  EXPECT_EQ(docs.table_map_type(), 1);
  auto state = std::make_unique<Compile_State>();
  const Result<std::int32_t> compiled = Compile_Banks(*state, docs);
  ASSERT_FALSE(compiled);
  EXPECT_EQ(compiled.error(), docs.par_gen_read.error());
}

}  // namespace
}  // namespace mosaicor
