#include "core/common/json_writer.h"

#include <gtest/gtest.h>

namespace mosaicor {
namespace {

TEST(JsonWriter, StringsEscapeQuotesControlsAndEveryNonAsciiUnit) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\n", "\"tab\\u0009here\\u000A\""},
      {"\xC3\xA9", "\"\\u00E9\""},                 // one UTF-16 unit
      {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},  // a surrogate pair
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.text;
  // Bank bytes are Latin-1: each byte is one character.
  EXPECT_EQ(json_byte_string("\xE9\x01"), "\"\\u00E9\\u0001\"");
}

// Malformed UTF-8 becomes U+FFFD: no lone surrogate, no NUL that no byte of the text held.
TEST(JsonWriter, MalformedUtf8NeverGivesLoneSurrogatesOrNul) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"\xFF", "\"\\uFFFD\""},                          // no UTF-8 lead byte
      {"\xC0\x80", "\"\\uFFFD\\uFFFD\""},                // overlong NUL
      {"\xE0\x80\xAF", "\"\\uFFFD\\uFFFD\\uFFFD\""},     // overlong '/'
      {"\xED\xA0\x80", "\"\\uFFFD\\uFFFD\\uFFFD\""},     // an encoded surrogate (U+D800)
      {"\xF4\x90\x80\x80", "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\""},  // above U+10FFFF
      {"a\xE2\x82", "\"a\\uFFFD\""},                     // cut at the end: one U+FFFD
      {"\xE2\x82x", "\"\\uFFFDx\""},                     // cut before ASCII, which stays
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(JsonWriter, LinesAndBlocksNestWithTheirIndent) {
  Json_Object inner;
  inner.add_number("n", -3).add_bool("ok", true).add_string("s", "x");
  EXPECT_EQ(inner.line(), "{\"n\": -3, \"ok\": true, \"s\": \"x\"}");
  EXPECT_EQ(Json_Object().line(), "{}");

  Json_Object top;
  top.add("list", json_array_block({inner.line(), "1"}, 2))
      .add("none", json_array_block({}, 2))
      .add("flat", json_array_line({"1", "2"}))
      .add("object", inner.block(2));
  EXPECT_EQ(top.block(0),
            "{\n"
            "  \"list\": [\n"
            "    {\"n\": -3, \"ok\": true, \"s\": \"x\"},\n"
            "    1\n"
            "  ],\n"
            "  \"none\": [],\n"
            "  \"flat\": [1, 2],\n"
            "  \"object\": {\n"
            "    \"n\": -3,\n"
            "    \"ok\": true,\n"
            "    \"s\": \"x\"\n"
            "  }\n"
            "}");
}

}  // namespace
}  // namespace mosaicor
