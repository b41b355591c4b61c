/*
 * Checks how XML text is loaded: which node counts as the root, how child texts come back, and
 * that malformed input yields an error text.
 */
#include <gtest/gtest.h>

#include "core/common/xml_document.h"

namespace mosaicor {
namespace {

TEST(XmlDocument, FirstNodeIsTheRootAndBlankValuesSurvive) {
  auto doc = XmlDocument::load_text("<Root><a> </a><b>x</b><c><d/></c></Root>");
  ASSERT_TRUE(doc);
  EXPECT_EQ(child_text(doc->root(), "a"), " ");
  EXPECT_EQ(child_text(doc->root(), "b"), "x");
  EXPECT_EQ(child_text(doc->root(), "missing"), std::nullopt);

  // The comment takes the first place here, so loading succeeds but root() is empty.
  auto commented = XmlDocument::load_text("<!-- note --><Root><b>x</b></Root>");
  ASSERT_TRUE(commented);
  EXPECT_FALSE(commented->root());

  auto broken = XmlDocument::load_text("<Root><b>x</Root>");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("XML error"), std::string::npos);
}

}  // namespace
}  // namespace mosaicor
