/*
 * Checks the ParGen.xml writer, the reader of single keys and the rules that turn the stored texts
 * into security codes, a map type and the project's own address. Each test works on files in a
 * temporary folder of its own, so none depends on another. The readers are tried on missing files,
 * missing keys, a comment before the root and broken XML, because these cases give different
 * results: a missing file is no failure, while XML that cannot be parsed is one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/xml_document.h"
#include "tests/core/compiler/par_gen_fixture.h"
#include "core/project/par_gen.h"
#include "tests/support/numbered.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

// Each key gets a value made from its own index, so two keys written in each other's place would
// show. The privacy value is replaced by one with markup characters, which must come back
// unchanged after escaping and parsing.
TEST(ParGen, WriterEmitsTheKeysInOrderThenTheComment) {
  test::TempDir dir;
  const std::string path = (dir.path() / "ParGen.xml").string();
  ParGen_Values values;
  for (std::size_t k = 0; k < kParGenKeyCount; ++k) values[k] = test::numbered("v", static_cast<long long>(k));
  values[par_gen::SNMP_VER3_PRIVACY] = "a<b&c";
  ASSERT_TRUE(Write_ParGen(path, values));

  const std::string text = test::read_file(path);
  EXPECT_EQ(text.rfind("<Par_Gen>", 0), 0u) << "nothing may precede the root";
  auto doc = XmlDocument::load_file(path);
  ASSERT_TRUE(doc);
  const pugi::xml_node root = doc->root();
  ASSERT_STREQ(root.name(), "Par_Gen");
  std::size_t k = 0;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling(), ++k) {
    // Guards the two index accesses below against a surplus node; too few nodes are caught by the
    // count after the loop.
    ASSERT_LT(k, kParGenKeyCount);
    EXPECT_STREQ(n.name(), ParGen_Key_Names()[k]);
    EXPECT_EQ(n.text().get(), values[k]);
  }
  EXPECT_EQ(k, 52u);
  EXPECT_STREQ(ParGen_Key_Names()[0], "BACnet_Master_Type");
  EXPECT_STREQ(ParGen_Key_Names()[51], "SNMP_VER3_PRIVACY_HEX");
  const pugi::xml_node comment = root.next_sibling();
  EXPECT_EQ(comment.type(), pugi::node_comment);
  EXPECT_STREQ(comment.value(), "SW_VERSION = 1.203");
  // SNMPv3 pass phrases are inside: readable by the owner alone.
  if (test::kOnWindows) GTEST_SKIP() << test::kNoModeBits;
  // Stays last because the skip above returns from the test. The mask keeps the group and other
  // bits: mode 0600 leaves none, while 0640 would leave the group's read bit.
  EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

// The result has two layers: the outer one says whether the document could be read, the inner
// optional whether the key was found. A missing file is therefore a success without a value, and
// only the unclosed root at the end fails.
TEST(ParGen, KeyReader) {
  test::TempDir dir;
  const std::string path = (dir.path() / "ParGen.xml").string();
  auto none = Read_ParGen_Key(path, par_gen::SNMP_MapType);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none.value());

  test::write_file(path, test::par_gen_text({{"SNMP_MapType", "1"}, {"snmp_maptype", "x"}}));
  EXPECT_EQ(Read_ParGen_Key(path, par_gen::SNMP_MapType).value(), "1");
  EXPECT_FALSE(Read_ParGen_Key(path, par_gen::SNMP_Contact).value());

  // The first node is the root: a leading comment hides every key.
  test::write_file(path, "<!--c--><Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
  EXPECT_FALSE(Read_ParGen_Key(path, par_gen::SNMP_MapType).value());

  test::write_file(path, "<Par_Gen><SNMP_MapType>1</SNMP_MapType>");
  EXPECT_FALSE(Read_ParGen_Key(path, par_gen::SNMP_MapType));
}

// Case and surrounding white space do not count, but the whole text must match: "Auth" and
// "AES128" fall back to 0. Every text goes through all three functions, so "SHA" also shows that
// it is no security level.
TEST(ParGen, CodeRules) {
  const std::tuple<const char*, int, int, int> cases[] = {
      // text, Security_Level_Code, Auth_Mode_Code, Priv_Mode_Code
      {"NoAuth NoPriv", 0, 0, 0}, {"Auth NoPriv", 1, 0, 0}, {"Auth Priv", 2, 0, 0},
      {"  aUTH pRIV \t", 2, 0, 0}, {"Auth", 0, 0, 0},       {"", 0, 0, 0},
      {"SHA", 0, 1, 0},          {" sha ", 0, 1, 0},       {"MD5", 0, 0, 0},
      {"AES", 0, 0, 1},          {"aes\r\n", 0, 0, 1},     {"DES", 0, 0, 0},
      {"AES128", 0, 0, 0},
  };
  for (const auto& [text, level, auth, priv] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Security_Level_Code(text), level);
    EXPECT_EQ(Auth_Mode_Code(text), auth);
    EXPECT_EQ(Priv_Mode_Code(text), priv);
  }
}

TEST(ParGen, MapTypeReaders) {
  struct Case {
    const char* what;
    std::optional<std::string> document;  // nullopt: no ParGen.xml
    int select_type;
    int map_type_164;
  };
  // The two readers differ only in the last case. With a comment as first node,
  // Select_Type_Map_Type answers 1 as for no document, and Get_Map_Type_164 answers 0 as for a
  // missing key. Numbers are not limited to 0 and 1: " 7" gives 7.
  const Case cases[] = {
      {"no document", std::nullopt, 1, 1},
      {"no key", test::par_gen_text({{"SNMP_Contact", "x"}}), 0, 0},
      {"dynamic", test::par_gen_text({{"SNMP_MapType", "1"}}), 1, 1},
      {"fixed", test::par_gen_text({{"SNMP_MapType", "0"}}), 0, 0},
      {"no number", test::par_gen_text({{"SNMP_MapType", "dynamic"}}), 0, 0},
      {"other number", test::par_gen_text({{"SNMP_MapType", " 7"}}), 7, 7},
      {"no root", "<!--c--><Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = (dir.path() / "ParGen.xml").string();
    if (c.document) test::write_file(path, *c.document);
    EXPECT_EQ(Select_Type_Map_Type(path).value(), c.select_type);
    EXPECT_EQ(Get_Map_Type_164(path).value(), c.map_type_164);
  }
  test::TempDir dir;
  const std::string path = (dir.path() / "ParGen.xml").string();
  test::write_file(path, "<Par_Gen><SNMP_MapType>");
  EXPECT_FALSE(Select_Type_Map_Type(path));
  EXPECT_FALSE(Get_Map_Type_164(path));
}

TEST(ParGen, OwnAddressIsTheBACnetSidesOfABACnetIPProjectElseTheSNMPSides) {
  const std::vector<std::pair<std::string, std::string>> both{
      {"BACnet_Master_IP1", "10"}, {"BACnet_Master_IP2", "20"}, {"BACnet_Master_IP3", "30"},
      {"BACnet_Master_IP4", "40"}, {"SNMP_IP1", "172"},         {"SNMP_IP2", "16"},
      {"SNMP_IP3", "0"},           {"SNMP_IP4", "9"}};
  // Works on a copy, so the shared list never gathers a second type key from case to case.
  const auto with_type = [&](const char* type) {
    auto keys = both;
    keys.insert(keys.begin(), {"BACnet_Master_Type", type});
    return test::par_gen_text(keys);
  };
  // Defaults apply to each part of the address by itself: with only BACnet_Master_IP4 set to 99,
  // the first three parts stay 192.168.0. A missing type counts as 0, and types 1 and 7 both lead
  // to the SNMP keys.
  const struct {
    const char* what;
    std::string document;
    const char* address;
  } cases[] = {
      {"BACnet/IP", with_type("0"), "10.20.30.40"},
      {"MS/TP", with_type("1"), "172.16.0.9"},
      {"a type no list holds", with_type("7"), "172.16.0.9"},
      {"no type: BACnet/IP", test::par_gen_text(both), "10.20.30.40"},
      {"no address: the window's default", test::par_gen_text({{"BACnet_Master_IP4", "99"}}), "192.168.0.99"},
      {"no address on the SNMP side", test::par_gen_text({{"BACnet_Master_Type", "1"}}), "192.168.0.11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = (dir.path() / "ParGen.xml").string();
    test::write_file(path, c.document);
    auto doc = ParGen_Document::load(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(own_address_of(*doc), c.address);
  }
}

}  // namespace
}  // namespace mosaicor
