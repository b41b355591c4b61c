/*
 * Checks how EDE text turns into a list of objects: strings go through parse_ede_text, files on
 * disk through Load_EDE_File, which also handles the encoding and can refuse a file. The line with
 * the word "mandatory" steers the result, since it gives the separator and the place where the
 * objects start. A text without usable objects is still a successful read with an empty list, so
 * mandatory_line_found and the list are checked separately. standard_file builds the usual layout
 * around a test's own mandatory line and objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/project/ede_reader.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

// Six header lines, the "mandatory" line 7, the title line 8, then the objects.
std::string standard_file(const std::string& mandatory_line, const std::string& objects) {
  return "PROJECT_NAME;Plant\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\n"
         "AUTHOR_OF_LAST_CHANGE;me\nVERSION_OF_LAYOUT;2.2\n# header\n" +
         mandatory_line + "\n#keyname;device obj.-instance;object-name;object-type;...\n" + objects;
}

const char* kMandatorySemicolon = "#mandatory;mandatory;mandatory;mandatory;mandatory;optional";

TEST(EdeReader, StandardLayoutKeepsKnownTypesWithTheirFlags) {
  // Counting from 1, type and instance are fields 4 and 5, the settable flag is field 10, COV
  // field 11 and the unit code field 15. The Y of AI1 comes five separators after field 6, so it
  // sets COV and not settable.
  const EdeFile f = parse_ede_text(standard_file(
      kMandatorySemicolon,
      "AI1;100;Room temp;0;1;Temperature;;;;;Y;;;;62;;\n"
      "BO2;100;Pump;4;2;Pump run;;;;;;;;;;;\n"
      "NC1;100;Alarms;15;1;Notification;;;;;;;;;;;\n"));
  ASSERT_TRUE(f.mandatory_line_found);
  EXPECT_EQ(f.separator, ";");
  ASSERT_EQ(f.variables.size(), 2u);
  const TBACnet_Var& ai = f.variables[0];
  EXPECT_EQ(ai.keyname, "AI1");
  EXPECT_EQ(ai.device_obj_instance, 100);
  EXPECT_EQ(ai.object_name, "Room temp");
  EXPECT_EQ(ai.object_type, 0);
  EXPECT_EQ(ai.object_instance, 1);
  EXPECT_EQ(ai.description, "Temperature");
  EXPECT_TRUE(ai.support_COV);
  EXPECT_EQ(ai.unit_code, "62");
  // Field 10 is empty on both objects, so the type decides: 0 is not commandable, 4 is. The write
  // flag follows.
  EXPECT_FALSE(ai.commandable);
  EXPECT_TRUE(ai.import && ai.read && !ai.write && !ai.Swap_Read && !ai.Swap_Write);
  EXPECT_EQ(f.variables[1].object_type, 4);
  EXPECT_TRUE(f.variables[1].commandable);
  EXPECT_TRUE(f.variables[1].write);
}

TEST(EdeReader, ObjectsKeepTheirTextsAfterTheFileIsGone) {
  // The texts are views into the file's text: an object taken out of a file that is then
  // dropped must still read them (the sanitizer build catches a dangling view).
  std::vector<TBACnet_Var> kept;
  {
    EdeFile f = parse_ede_text(standard_file(kMandatorySemicolon, "AI1;100;Room temp;0;1;Temperature;;;;;;;;;;vendor\n"));
    kept = std::move(f.variables);
  }
  ASSERT_EQ(kept.size(), 1u);
  // The copy has to keep its texts alive by itself: clear() destroys the object it was made from
  // before the copy is read.
  const TBACnet_Var copy = kept[0];
  kept.clear();
  EXPECT_EQ(copy.object_name, "Room temp");
  EXPECT_EQ(copy.description, "Temperature");
  EXPECT_EQ(copy.vendor_specific_address, "vendor");
}

TEST(EdeReader, SeparatorOfTheMandatoryLine) {
  const std::string object = "AI1,100,Room,0,1,,,,,,,,,,,,\n";
  const EdeFile comma = parse_ede_text(
      standard_file("# mandatory,mandatory,mandatory,mandatory,mandatory", object));
  EXPECT_EQ(comma.separator, ",");
  ASSERT_EQ(comma.variables.size(), 1u);
  EXPECT_EQ(comma.variables[0].object_name, "Room");

  // Trimming leaves nothing between the words, so the fallback ";" applies, and the object written
  // with semicolons is still found.
  const EdeFile tab = parse_ede_text(
      standard_file("#mandatory\tmandatory\tmandatory", "AI1;100;Room;0;1;;;;;;;;;;;;\n"));
  EXPECT_EQ(tab.separator, ";");  // a tab is trimmed away
  EXPECT_EQ(tab.variables.size(), 1u);

  // The text between two "mandatory" words is trimmed and must then be exactly one character,
  // counted in UTF-8 and not in bytes; otherwise the second argument comes back. So " , " gives
  // ",", while "::" gives the fallback ";".
  EXPECT_EQ(FindSeparetor("mandatory , mandatory", ";"), ",");
  EXPECT_EQ(FindSeparetor("mandatory|mandatory", ";"), "|");
  EXPECT_EQ(FindSeparetor("mandatory\xC2\xA7mandatory", ";"), "\xC2\xA7");  // one character
  EXPECT_EQ(FindSeparetor("mandatory", ";"), ";");
  EXPECT_EQ(FindSeparetor("mandatory;;mandatory", ";"), ";");
  EXPECT_EQ(FindSeparetor("mandatory::mandatory", ";"), ";");
  EXPECT_EQ(FindSeparetor("optional,mandatory", ";"), ";");
}

TEST(EdeReader, CommandableRule) {
  // A filled settable flag in field 10 overrides the type: N turns off the object of type 1, and "
  // y ", trimmed and in lower case, turns on the one of type 0. Left empty, types 1 and 19 are
  // commandable, 0 and 3 are not.
  const EdeFile f = parse_ede_text(standard_file(kMandatorySemicolon,
                                                 "a;1;AO settable N;1;1;;;;;N;;;;;;;\n"
                                                 "b;1;AO empty;1;2;;;;;;;;;;;;\n"
                                                 "c;1;AI empty;0;3;;;;;;;;;;;;\n"
                                                 "d;1;AI settable y;0;4;;;;; y ;;;;;;;\n"
                                                 "e;1;MSV empty;19;5;;;;;;;;;;;;\n"
                                                 "f;1;BI empty;3;6;;;;;;;;;;;;\n"));
  ASSERT_EQ(f.variables.size(), 6u);
  const bool expected[] = {false, true, false, true, true, false};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(f.variables[i].commandable, expected[i]) << f.variables[i].object_name;
    EXPECT_EQ(f.variables[i].write, expected[i]) << f.variables[i].object_name;
  }
}

TEST(EdeReader, FieldSixteenTakesTheRestAndShortLinesGiveEmptyFields) {
  const EdeFile f = parse_ede_text(standard_file(
      kMandatorySemicolon,
      "k;1;long;2;7;d;;;;;;;;;;vendor;x;y;\n"  // 19 fields
      "k;1;short;2;8\n"                          // no separator after the instance
      "k;1;shorter;2;9;desc\n"));
  ASSERT_EQ(f.variables.size(), 3u);
  // "vendor" is field 16; x, y and an empty text are fields 17 to 19. They stay joined by their
  // separators, except for the one that ends the line.
  EXPECT_EQ(f.variables[0].vendor_specific_address, "vendor;x;y");
  // The object is kept although its instance is lost: the 8 ends the line, so the field counts as
  // empty and the number becomes -1.
  EXPECT_EQ(f.variables[1].object_name, "short");
  EXPECT_EQ(f.variables[1].object_instance, -1);  // a field is taken only with a separator after it
  EXPECT_EQ(f.variables[2].object_instance, 9);
  EXPECT_EQ(f.variables[2].description, "");
  EXPECT_TRUE(f.variables[2].commandable);  // empty settable on an Analog Value
}

TEST(EdeReader, FindsTheMandatoryLineElsewhereAndSkipsBlankLines) {
  // Headers with "# " and the title on line 6: the scan finds line 5, data from line 7.
  const EdeFile f = parse_ede_text(
      "# a\n# b\n# c\n# d\n# mandatory;mandatory;mandatory\n# titles\n"
      "AI1;1;first;0;1;;;;;;;;;;;;\n\n   \n"
      "AI2;1;second;0;2;;;;;;;;;;;;\n");
  ASSERT_TRUE(f.mandatory_line_found);
  ASSERT_EQ(f.variables.size(), 2u);
  EXPECT_EQ(f.variables[1].object_name, "second");

  // The last "mandatory" line wins.
  const EdeFile last = parse_ede_text(
      "mandatory;mandatory\ntitles\nAI1;1;early;0;1;;;;;;;;;;;;\n"
      "mandatory,mandatory\ntitles\nAI2,1,late,0,2,,,,,,,,,,,,\n\n");
  ASSERT_EQ(last.variables.size(), 1u);
  EXPECT_EQ(last.variables[0].object_name, "late");
}

TEST(EdeReader, FilesWithoutObjects) {
  for (const char* text : {"", "a;b;c\n1;2;3\n", "AI1;1;x;0;1;;;;;;;;;;;;\n", "\n\n\n\n\n\n\n\n\n",
                           // fewer than seven lines: no line 7, no objects
                           "#mandatory;mandatory\ntitles\nAI1;1;x;0;1;;;;;;;;;;;;\n"}) {
    const EdeFile f = parse_ede_text(text);
    EXPECT_FALSE(f.mandatory_line_found) << text;
    EXPECT_TRUE(f.variables.empty());
  }
  // Here the list is empty because type 8 is not kept. The flag tells this apart from a text that
  // has no mandatory line.
  const EdeFile no_known = parse_ede_text(standard_file(kMandatorySemicolon, "d;1;dev;8;1;;;;;;;;;;;;\n"));
  EXPECT_TRUE(no_known.mandatory_line_found);
  EXPECT_TRUE(no_known.variables.empty());
}

TEST(EdeReader, RealExportWithCommaSeparator) {
  auto f = Load_EDE_File(test::data_path("ede/thing-it-bacnet-server_example.csv").string());
  ASSERT_TRUE(f) << f.error();
  EXPECT_EQ(f->separator, ",");
  ASSERT_EQ(f->variables.size(), 3u);  // the device and the state-text lines are dropped
  EXPECT_EQ(f->variables[0].keyname, "OBJECT_BINARY_VALUE:1");
  EXPECT_EQ(f->variables[0].object_type, 5);
  EXPECT_EQ(f->variables[1].object_name, "Test_analog_value");
  EXPECT_EQ(f->variables[1].present_value_default, "50");
  EXPECT_EQ(f->variables[1].max_present_value, "900");
  EXPECT_EQ(f->variables[2].object_type, 19);
  EXPECT_EQ(f->variables[2].object_instance, 3);
  EXPECT_EQ(f->variables[2].stete_text_reference, "1");
  // Field 16 itself is empty in this line, so the text begins with a separator and goes on with
  // the later fields.
  EXPECT_EQ(f->variables[2].vendor_specific_address, ",1,,0,1,2,5000");
  for (const auto& v : f->variables) EXPECT_TRUE(v.commandable) << v.object_name;

  auto states = Load_EDE_File(test::data_path("ede/thing-it-bacnet-server_example-state-texts.csv").string());
  ASSERT_TRUE(states);
  EXPECT_TRUE(states->variables.empty());
}

TEST(EdeReader, Encodings) {
  test::TempDir dir;
  // The literals are split before C because a hex escape takes in the hex digits that follow:
  // "\xB0C" would be one escape, not a byte and a letter.
  const std::string text = standard_file(kMandatorySemicolon, "AI1;1;T\xC3\xA4st;0;1;\xC2\xB0" "C;;;;;;;;;;;\n");
  const std::string cp1252 = standard_file(kMandatorySemicolon, "AI1;1;T\xE4st;0;1;\xB0" "C;;;;;;;;;;;\n");
  // These Windows-1252 characters are the Unicode characters of the same number.
  std::string utf16le;
  // The braces make a string of two characters, low byte first: 0xE4 becomes E4 00, which is
  // U+00E4 in UTF-16LE.
  for (char c : cp1252) utf16le += std::string{c, '\0'};
  // The last two have no byte order mark, so their encoding has to be found from the bytes
  // themselves. The texts come out as UTF-8 in all four cases.
  const std::pair<const char*, std::string> files[] = {
      {"utf8-bom.csv", "\xEF\xBB\xBF" + text},
      {"utf16-bom.csv", "\xFF\xFE" + utf16le},
      {"utf16-no-bom.csv", utf16le},
      {"cp1252.csv", cp1252},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    test::write_file(dir.path() / name, bytes);
    auto f = Load_EDE_File((dir.path() / name).string());
    ASSERT_TRUE(f) << f.error();
    ASSERT_EQ(f->variables.size(), 1u);
    EXPECT_EQ(f->variables[0].object_name, "T\xC3\xA4st");
    EXPECT_EQ(f->variables[0].description, "\xC2\xB0" "C");
  }
}

TEST(EdeReader, WrongFilesGiveAClearAnswer) {
  test::TempDir dir;
  auto missing = Load_EDE_File((dir.path() / "missing.csv").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("missing.csv"), std::string::npos);

  EXPECT_FALSE(Load_EDE_File(dir.str()));  // a folder

  // A binary file renamed .csv: every byte value, zeros included.
  std::string binary;
  // As 131 is odd, i * 131 runs through all 256 low bytes, and i / 7 keeps the pattern from simply
  // repeating every 256 bytes. The largest product, 69999 * 131 = 9169869, fits an int.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 131 + i / 7) & 0xFF);
  test::write_file(dir.path() / "binary.csv", binary);
  auto b = Load_EDE_File((dir.path() / "binary.csv").string());
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->variables.empty());

  // A 100 MB file is refused before it is read (sparse: nothing is written to disk).
  const auto huge = dir.path() / "huge.csv";
  { std::ofstream(huge, std::ios::binary).put('x'); }
  // The stream above is already closed here, and 104857600 bytes lie well over the 64 MB that the
  // message names.
  std::filesystem::resize_file(huge, 100u * 1024u * 1024u);
  auto h = Load_EDE_File(huge.string());
  ASSERT_FALSE(h);
  EXPECT_NE(h.error().find("64 MB"), std::string::npos) << h.error();
}

TEST(EdeReader, KeepsAtMostTheBoundAndCountsTheRest) {
  std::string objects;
  for (int i = 0; i < 13; ++i) objects += "k;1;n;0;" + std::to_string(i) + ";;;;;;;;;;;;\n";
  // Of 13 objects and a bound of 10, instances 0 to 9 are kept in file order. The other 3 are
  // counted, so a caller can tell a cut list from a complete one.
  const EdeFile f = parse_ede_text(standard_file(kMandatorySemicolon, objects), 10);
  ASSERT_EQ(f.variables.size(), 10u);
  EXPECT_EQ(f.variables.back().object_instance, 9);
  EXPECT_EQ(f.objects_left_out, 3u);
}

}  // namespace
}  // namespace mosaicor
