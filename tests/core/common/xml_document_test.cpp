/*
 * Checks loading XML text through XmlDocument and writing a pugixml document as text. Loading
 * gives either a document or an error message, so each test asserts the result before it uses the
 * root. The control character test feeds the written text back into the reader, which ties both
 * directions together.
 */
#include <gtest/gtest.h>

#include "core/common/xml_document.h"

namespace mosaicor {
namespace {

TEST(XmlDocument, FirstNodeIsTheRootAndBlankValuesSurvive) {
  auto doc = XmlDocument::load_text("<Root><a> </a><b>x</b><c><d/></c></Root>");
  ASSERT_TRUE(doc);
  // A value of one blank is kept, and a missing child gives nullopt rather than an empty text.
  EXPECT_EQ(child_text(doc->root(), "a"), " ");
  EXPECT_EQ(child_text(doc->root(), "b"), "x");
  EXPECT_EQ(child_text(doc->root(), "missing"), std::nullopt);

  auto commented = XmlDocument::load_text("<!-- note --><Root><b>x</b></Root>");
  ASSERT_TRUE(commented);
  // The comment is the first node here, so loading succeeds but the root is empty.
  EXPECT_FALSE(commented->root());

  auto broken = XmlDocument::load_text("<Root><b>x</Root>");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("XML error"), std::string::npos);
}

// Control characters XML 1.0 forbids: never written (strict readers refuse "&#07;"), and
// dropped when read (raw or as references), so that what is read is what is written back;
// tab, LF and CR stay.
TEST(XmlDocument, ForbiddenControlCharactersAreNeitherWrittenNorRead) {
  pugi::xml_document doc;
  pugi::xml_node row = doc.append_child("Root").append_child("row");
  // The literal is split after \x07 and \x01 because a following b or c would be read as part of
  // the hex escape.
  row.append_attribute("Mnemonic").set_value("a\x07" "b\x01" "c\td\ne\x1F");
  row.append_child(pugi::node_pcdata).set_value("x\x0By\rz");
  const std::string text = to_xml_text(doc);
  EXPECT_EQ(text, "<Root>\n  <row Mnemonic=\"abc&#09;d&#10;e\">xy&#13;z</row>\n</Root>\n");

  for (const std::string& input : {std::string("<Root><row Mnemonic='a\x07" "b&#1;c&#x1F;&#9;d'>x\x0By&#8;z</row></Root>"),
                                  text}) {
    auto read = XmlDocument::load_text(input);
    ASSERT_TRUE(read) << read.error();
    const pugi::xml_node r = read->root().child("row");
    // The first input has no line feed in the attribute and no CR in the text, hence the two
    // expected values.
    EXPECT_EQ(std::string(r.attribute("Mnemonic").value()), input == text ? "abc\td\ne" : "abc\td") << input;
    EXPECT_EQ(std::string(r.text().get()), input == text ? "xy\rz" : "xyz") << input;
  }
  auto plain = XmlDocument::load_text("<Root><row Mnemonic='plain &amp; simple'/></Root>");
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::string(plain->root().child("row").attribute("Mnemonic").value()), "plain & simple");
}

}  // namespace
}  // namespace mosaicor
