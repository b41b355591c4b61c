/*
 * Checks that BACnet access rows survive a save and a load, and which rows count. Documents come
 * from save_bacnet_access or from literal text and are read back through BACnetAccessDocument,
 * which keeps an absent attribute apart from an empty one. rows_in_use is tried on rows built by
 * hand, without a file.
 */
#include <gtest/gtest.h>

#include "core/project/bacnet_access_document.h"
#include "tests/support/numbered.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

// Attributes not set here stay empty strings. The Mnemonic has outer blanks and markup characters,
// so it comes back equal only if it is escaped and not trimmed.
ReadRowTexts read_row(const std::string& address, const std::string& enable = "Y") {
  ReadRowTexts r{};
  r[read_attr::Enable] = enable;
  r[read_attr::Address] = address;
  r[read_attr::ObjectType] = "Analog Input";
  r[read_attr::Mnemonic] = " kept as typed <&> ";
  return r;
}

TEST(BACnetAccessDocument, WritesEveryAttributeInOrderAndReadsItBack) {
  test::TempDir dir;
  const std::string path = (dir.path() / "BACnet_Master_Access.xml").string();
  WriteRowTexts w{};
  // Each attribute gets its own text, so two swapped attributes would show up in the loop at the
  // end.
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = test::numbered("w", static_cast<long long>(i));
  ASSERT_TRUE(save_bacnet_access(path, {read_row("10.0.0.1"), read_row("", "")}, {w}));

  const std::string text = test::read_file(path);
  EXPECT_EQ(text.rfind("<BACnet_Master_Access>", 0), 0u) << "no declaration before the root";
  EXPECT_NE(text.find("<!--SW_VERSION = 1.203-->"), std::string::npos);
  EXPECT_NE(text.find("<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.1\" Object_Type=\"Analog Input\" "
                      "Instance=\"\" Property=\"\" NumByte=\"\" Enable_Destination=\"\""),
            std::string::npos)
      << text;

  auto doc = BACnetAccessDocument::load_file(path);
  ASSERT_TRUE(doc) << doc.error();
  ASSERT_EQ(doc->read_rows().size(), 2u);
  EXPECT_EQ(doc->read_rows()[0][read_attr::Mnemonic], " kept as typed <&> ");
  EXPECT_EQ(doc->read_rows()[1][read_attr::Enable], "");  // present and empty, not absent
  ASSERT_EQ(doc->write_rows().size(), 1u);
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_EQ(doc->write_rows()[0][i], w[i]);
}

TEST(BACnetAccessDocument, RowsByPositionAbsentAttributesAndMissingTables) {
  // Neither the root's name nor a row's element name matters here. There is no write table, which
  // reads as an empty one.
  auto doc = BACnetAccessDocument::load_text(
      "<?xml version=\"1.0\"?><X><BACnet_Read><!-- note --><row Instance='3'/>"
      "<anything Enable='N' Object_Type='Analog Value'/></BACnet_Read></X>");
  ASSERT_TRUE(doc) << doc.error();
  ASSERT_EQ(doc->read_rows().size(), 2u);  // the comment is not a row
  EXPECT_EQ(doc->read_rows()[0][read_attr::Instance], "3");
  EXPECT_FALSE(doc->read_rows()[0][read_attr::Enable].has_value());
  EXPECT_TRUE(is_row_enabled(doc->read_rows()[0]));  // absent Enable counts as "Y"
  EXPECT_FALSE(is_row_enabled(doc->read_rows()[1]));
  EXPECT_TRUE(doc->write_rows().empty());

  EXPECT_FALSE(BACnetAccessDocument::load_text("<BACnet_Master_Access><BACnet_Read>"));
}

TEST(BACnetAccessDocument, RowsInUseEndAtTheFirstBlankKeyAndAt512) {
  // Row 1 has a blank address but a filled object type, and row 2 is complete again. A count by
  // address stops at 1 and never reaches row 2, while a count by object type gives 3.
  std::vector<ReadDocumentRow> rows(3);
  rows[0][read_attr::Address] = "1";
  rows[0][read_attr::ObjectType] = "Analog Input";
  rows[1][read_attr::Address] = "  ";
  rows[1][read_attr::ObjectType] = "Analog Input";
  rows[2] = rows[0];
  EXPECT_EQ(rows_in_use(rows, 0), 1u);
  EXPECT_EQ(rows_in_use(rows, 1), 1u);
  EXPECT_EQ(rows_in_use(rows, 3), 3u);  // the object type is the key
  rows[1][read_attr::Address].reset();
  EXPECT_EQ(rows_in_use(rows, 0), 1u);  // an absent key is blank too

  // All 600 rows have a filled key, so only the cap can give 512.
  std::vector<ReadDocumentRow> many(600, rows[0]);
  EXPECT_EQ(rows_in_use(many, 0), 512u);
}

}  // namespace
}  // namespace mosaicor
