/*
 * Pins down the tables that turn the BACnet texts of a project's rows into numbers. The results
 * build on each other: an object type gives a kind, a kind and a property give a class, and kind
 * and class together decide the data type and the byte hint. The tests pass those numbers as
 * literals, so each step is checked alone. Check_Object_Type, Check_Property and Check_Data_Type
 * answer -1 for what they do not accept, while the code lookups answer 0 for a text they do not
 * know.
 */
#include <gtest/gtest.h>

#include "core/project/bacnet_vocabulary.h"

namespace mosaicor {
namespace {

TEST(BACnetVocabulary, ObjectTypesByTableWithCaseBlanksAndNumbers) {
  // Kind and code are separate numberings: Analog Value is kind 12 but code 2. The code lookup
  // does not judge the text, so "100" gives code 100 although both tables reject it. An unknown
  // text gives 0, which is also the code of Analog Input, so only the kind tells whether a text is
  // valid.
  struct Case {
    const char* text;
    int read_kind, write_kind, code;
  };
  const Case cases[] = {
      {"Analog Value", 12, 12, 2},
      {"  analog value ", 12, 12, 2},
      {"ANALOG VALUE", 12, 12, 2},
      {"Analog Input", 4, -1, 0},
      {"Accumulator", 1, -1, 23},
      {"Multi-State Input", 2, -1, 13},
      {"Binary Input", 6, -1, 3},
      {"Multi-State Output", 3, 3, 14},
      {"Analog Output", 5, 5, 1},
      {"Binary Output", 7, 7, 4},
      {"Integer Value", 8, 8, 45},
      {"Large Analog Value", 9, 9, 46},
      {"Positive Integer Value", 10, 10, 48},
      {"Multi-State Value", 11, 11, 19},
      {"Binary Value", 13, 13, 5},
      {"Life Safety Point", 14, 14, 21},
      {"Life Safety Zone", 15, 15, 22},
      {"BitString Value", 16, 16, 39},
      {"200", 200, 200, 200},
      {" 1023 ", 1023, 1023, 1023},
      {"100", -1, -1, 100},
      {"1024", -1, -1, 1024},
      {"Analogue Value", -1, -1, 0},
      {"", -1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Check_Object_Type(c.text, kReadTable), c.read_kind);
    EXPECT_EQ(Check_Object_Type(c.text, kWriteTable), c.write_kind);
    EXPECT_EQ(Get_Object_Type_Code(c.text), c.code);
  }
  EXPECT_EQ(Check_Object_Type("Analog Input", 7), -1);  // any non-zero table is the write table
}

TEST(BACnetVocabulary, PropertiesByTableAndKind) {
  struct Case {
    const char* text;
    int kind, read_class, write_class;
  };
  // The kinds are those of the object type test above. The same text can pass for one kind and
  // fail for another: Units gives 4 for Analog Input (4) but -1 for Binary Input (6). In the write
  // table only the present value and plain numbers pass. Numbers count from 512 to 4194303, and
  // both ends are tried with the neighbour just outside.
  const Case cases[] = {
      {"Present Value (85)", 4, 100, 100},
      {"present value (85)", 200, 100, 100},
      {"Object Identifier (75)", 4, 4, -1},
      {"Units (117)", 4, 4, -1},
      {"Units (117)", 200, 4, -1},
      {"Units (117)", 6, -1, -1},
      {"Units (117)", 11, -1, -1},
      {"Scale (187)", 1, 1, -1},
      {"Scale (187)", 4, -1, -1},
      {"PreScale (185)", 1, 5, -1},
      {"Polarity (84)", 13, 1, -1},
      {"Polarity (84)", 12, -1, -1},
      {"Event State (36)", 9, 4, -1},
      {"Status Flags (111)", 9, 1, -1},
      {"Object Type (79)", 9, 2, -1},
      {"Number of States (74)", 11, 4, -1},
      {"Number of States (74)", 12, -1, -1},
      {"1000", 12, 200, 200},
      {"512", 12, 200, 200},
      {"511", 12, -1, -1},
      {"4194303", 12, 200, 200},
      {"4194304", 12, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(Check_Property(c.text, kReadTable, c.kind), c.read_class);
    EXPECT_EQ(Check_Property(c.text, kWriteTable, c.kind), c.write_class);
  }
  // For a named property the code is the number in its brackets, and a plain number is its own
  // code.
  EXPECT_EQ(Get_Property_Code("Present Value (85)"), 85);
  EXPECT_EQ(Get_Property_Code("number of states (74)"), 74);
  EXPECT_EQ(Get_Property_Code("1000"), 1000);
  EXPECT_EQ(Get_Property_Code("Vendor thing"), 0);
}

TEST(BACnetVocabulary, DataTypesForThePresentValue) {
  // The second argument is the kind and the third the property class, where 100 is the present
  // value and 200 a property given by number. The result is a byte count if the type fits the
  // kind: Unsigned Int suits Positive Integer Value (10) and gives 4, while Real does not and
  // gives -1.
  EXPECT_EQ(Check_Data_Type("Unsigned Int", 10, 100), 4);
  EXPECT_EQ(Check_Data_Type("Real", 10, 100), -1);
  EXPECT_EQ(Aspected_Data_Type_Value(10, 100), "Unsigned Int");
  EXPECT_EQ(Check_Data_Type(" real ", 12, 100), 4);
  EXPECT_EQ(Check_Data_Type("Signed Int", 8, 100), 4);
  EXPECT_EQ(Check_Data_Type("Double", 9, 100), 8);
  EXPECT_EQ(Check_Data_Type("Enumerated", 13, 100), 1);
  EXPECT_EQ(Check_Data_Type("Bit String", 16, 100), 1);
  for (const char* type : {"Enumerated", "Real", "Unsigned Int", "Null"})
    EXPECT_EQ(Check_Data_Type(type, 14, 100), -1) << type;  // Life Safety Point: none fits
  EXPECT_EQ(Aspected_Data_Type_Value(14, 100), "");
  EXPECT_EQ(Check_Data_Type("", 300, 100), 1);         // proprietary kinds take anything
  EXPECT_EQ(Check_Data_Type("", 12, 200), 1000);       // proprietary property: any text
  // Outside the present value the data type text is not looked at, so even nonsense gets the same
  // 1000 as an empty text.
  EXPECT_EQ(Check_Data_Type("nonsense", 4, 4), 1000);
  EXPECT_EQ(Aspected_Data_Type_Value(12, 200), "");

  // Kind 4, Analog Input, is refused by the write table and has no expected data type, so its name
  // is empty.
  const std::pair<int, const char*> expected[] = {{3, "Unsigned Int"}, {11, "Unsigned Int"},
                                                  {5, "Real"},         {12, "Real"},
                                                  {7, "Enumerated"},   {13, "Enumerated"},
                                                  {8, "Signed Int"},   {9, "Double"},
                                                  {16, "Bit String"},  {4, ""}};
  for (const auto& [kind, name] : expected) EXPECT_EQ(Aspected_Data_Type_Value(kind, 100), name);
}

TEST(BACnetVocabulary, TagsBoundsAndHints) {
  // The order matters: the place of a name in this list is its tag, and bounds has the matching
  // byte limit at the same place.
  const char* names[] = {"Null", "Boolean", "Unsigned Int", "Signed Int", "Real", "Double",
                         "Octet String", "Character String", "Bit String", "Enumerated",
                         "Date", "Time", "Object ID"};
  const int bounds[] = {0, 1, 4, 4, 4, 8, 255, 255, 120, 4, 4, 4, 4};
  for (int tag = 0; tag < 13; ++tag) {
    EXPECT_EQ(Get_Data_Type_Code(names[tag]), tag) << names[tag];
    EXPECT_EQ(Check_Num_Byte_Max(names[tag]), bounds[tag]) << names[tag];
  }
  // An unknown name gives 0, the same as "Null", so the tag alone cannot tell the two apart.
  EXPECT_EQ(Get_Data_Type_Code("Float"), 0);
  // A name that is no data type falls back to 255. "BitString Value" is an object type, yet it
  // gets the 120 of "Bit String".
  EXPECT_EQ(Check_Num_Byte_Max("Analog Value"), 255);
  EXPECT_EQ(Check_Num_Byte_Max("BitString Value"), 120);

  // For a property such as PreScale the class is itself the byte count, so class 5 gives "5". For
  // class 100 the kind decides: 4 gives "4", 6 gives "1" and 9 gives "8". An empty text means
  // there is no hint, as for a property given by number or a rejected one.
  EXPECT_EQ(Hint_NumByte(1, 5), "5");
  EXPECT_EQ(Hint_NumByte(4, 100), "4");
  EXPECT_EQ(Hint_NumByte(6, 100), "1");
  EXPECT_EQ(Hint_NumByte(9, 100), "8");
  EXPECT_EQ(Hint_NumByte(12, 100), "");
  EXPECT_EQ(Hint_NumByte(4, 200), "");
  EXPECT_EQ(Hint_NumByte(4, -1), "");
}

TEST(BACnetVocabulary, ConversionCodesByFamily) {
  // Each table knows only its own direction, and codes 1 to 3 stand for no factor, 10 and 100. A
  // text of the other direction gives 0, the same as "None", so a wrong direction is not reported
  // as an error here.
  EXPECT_EQ(Get_Conversion_Code("Float to Int", kReadTable), 1);
  EXPECT_EQ(Get_Conversion_Code("(float to int) * 10", kReadTable), 2);
  EXPECT_EQ(Get_Conversion_Code("(Float to Int) * 100", kReadTable), 3);
  EXPECT_EQ(Get_Conversion_Code("Float to Int", kWriteTable), 0);
  EXPECT_EQ(Get_Conversion_Code("Int to Float", kWriteTable), 1);
  EXPECT_EQ(Get_Conversion_Code("(Int to Float) / 10", kWriteTable), 2);
  EXPECT_EQ(Get_Conversion_Code("(Int to Float) / 100", kWriteTable), 3);
  EXPECT_EQ(Get_Conversion_Code("Int to Float", kReadTable), 0);
  EXPECT_EQ(Get_Conversion_Code("None", kReadTable), 0);
}

TEST(BACnetVocabulary, EdeObjectTypes) {
  EXPECT_EQ(Get_ObjType_EDE(0), "Analog Input");
  EXPECT_EQ(Get_DataType_EDE(4), "Enumerated");
  EXPECT_EQ(Get_NumByte_EDE(21), 2);
  EXPECT_EQ(Get_NumByte_EDE(39), 999);
  EXPECT_EQ(Get_DataType_EDE(46), "Double");
  // Code 7 has no entry: the name is empty, while data type and byte count still return "Null" and
  // 4.
  EXPECT_EQ(Get_ObjType_EDE(7), "");
  EXPECT_EQ(Get_DataType_EDE(7), "Null");
  EXPECT_EQ(Get_NumByte_EDE(7), 4);
  // Every EDE name is a name the read table accepts, and it compiles back to its code.
  for (int code = 0; code < 64; ++code) {
    // Codes without an entry have an empty name, which the read table rejects, so they must be
    // skipped before the checks below.
    if (!is_known_ede_object_type(code)) continue;
    EXPECT_NE(Check_Object_Type(Get_ObjType_EDE(code), kReadTable), -1) << code;
    EXPECT_EQ(Get_Object_Type_Code(Get_ObjType_EDE(code)), code);
  }
}

TEST(BACnetVocabulary, EnabledRule) {
  // Only a single Y counts, in either case and with blanks around it. An empty text is off, unlike
  // an absent Enable attribute in the access document, which counts as on.
  EXPECT_TRUE(is_enabled_text("Y"));
  EXPECT_TRUE(is_enabled_text(" y "));
  EXPECT_FALSE(is_enabled_text(""));
  EXPECT_FALSE(is_enabled_text("N"));
  EXPECT_FALSE(is_enabled_text("n"));
  EXPECT_FALSE(is_enabled_text("Yes"));
}

}  // namespace
}  // namespace mosaicor
