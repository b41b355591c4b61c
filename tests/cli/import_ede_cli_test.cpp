/*
 * Runs the import-ede command on small EDE files in a temporary project folder, then checks its
 * exit code, its messages and the BACnet_Master_Access.xml it leaves there. The fixture first
 * writes a ParGen.xml, whose master type decides how --address is checked; import() then runs the
 * command and load() parses what was saved. Several tests hand the same folder on to validate,
 * compile or dump, so an imported row is followed into the binary records. In these tests a plain
 * success exits with 0, an import that leaves rows to finish with 8, refused content with 1 and an
 * unreadable file with 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/bacnet_access_document.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using test::Arg;
using test::Args;
using test::Program_Run;
using test::run_cli;

// GoogleTest builds a new fixture for each test, so each starts in its own folder with a
// ParGen.xml and no access document. The members are constructed before SetUp runs, which is why
// it can already use dir.
struct ImportEdeCli : ::testing::Test {
  void SetUp() override { par_gen(0); }
  // Type 0 makes the import check --address as an IP address, type 1 as a slave ID from 0 to 254.
  // A test may call it again midway to switch the check for its next import.
  void par_gen(int type) {
    test::write_file(dir.path() / "ParGen.xml",
                     "<ParGen><BACnet_Master_Type>" + std::to_string(type) + "</BACnet_Master_Type></ParGen>");
  }
  // mosaicor-cli import-ede; its messages on standard error are looked at with its output.
  Program_Run import(const std::filesystem::path& file, Args options) {
    Args args{"import-ede", file, dir.path()};
    args.insert(args.end(), options.begin(), options.end());
    return run_cli(args);
  }
  std::filesystem::path document() const { return dir.path() / "BACnet_Master_Access.xml"; }
  // Needs an import that has saved the document, so call it only after checking the exit code.
  BACnetAccessDocument load() const {
    auto doc = BACnetAccessDocument::load_file(document().string());
    EXPECT_TRUE(doc);
    return *doc;
  }
  test::TempDir dir;
  // Holds three objects that take 1, 4 and 4 bytes, so one import fills 9 bytes on each side. The
  // positions and counts expected below rest on these sizes.
  const std::filesystem::path example = test::data_path("ede/thing-it-bacnet-server_example.csv");
};

TEST_F(ImportEdeCli, AppendsAfterTheRowsAlreadyThereAndPassesValidation) {
  // Both sides start at byte 0 and cover bytes 0 to 8, so all 3 + 3 = 6 new rows meet a row of the
  // other side.
  Program_Run r = import(example, {"--address", "192.168.0.15"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  // Read and write rows count their positions apart, so the new ones meet: said, as the window does.
  EXPECT_EQ(r.out_and_err(),
            "read rows added: 3\nwrite rows added: 3\n6 of the new rows meet a row of their own side in the shared "
            "array (a read row fills the bytes a write row sends). The Byte Map lists them.\n"
            "3 new write row(s) sit on bytes read rows fill: each sends its device the value a read row reads. "
            "Move them to free bytes (import-ede --free-bytes places them there as it imports).\n");
  // With --no-write there are no new write rows to meet the read rows, so the output ends after
  // the two counts.
  r = import(example, {"--address", "192.168.0.16", "--no-write"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out_and_err(), "read rows added: 3\nwrite rows added: 0\n");

  const BACnetAccessDocument doc = load();
  ASSERT_EQ(doc.read_rows().size(), 6u);
  ASSERT_EQ(doc.write_rows().size(), 3u);
  // BV 1 byte, AV 4 bytes, MSV 4 bytes, then the second file from byte 9.
  const char* positions[] = {"0", "1", "5", "9", "10", "14"};
  // Each position is the one before plus that row's size: 0 + 1 = 1, 1 + 4 = 5, 5 + 4 = 9, then 9
  // + 1 = 10 and 10 + 4 = 14.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.read_rows()[i][read_attr::Position], positions[i]);
  // Row 3 is the first of the second import; its address shows that the earlier rows were kept in
  // front of it.
  EXPECT_EQ(doc.read_rows()[3][read_attr::Address], "192.168.0.16");
  // The Mnemonic joins name and description with " - ", and the separator stays when nothing
  // follows it.
  EXPECT_EQ(doc.read_rows()[1][read_attr::Mnemonic], "Test_analog_value - ");
  EXPECT_EQ(doc.write_rows()[2][write_attr::ObjectType], "Multi-State Value");

  const Program_Run validate = run_cli({"validate", dir.path()});
  EXPECT_NE(validate.out_and_err().find("bacnet: OK"), std::string::npos) << validate.out_and_err();
}

// A name with control characters inside: the document holds none of them (no "&#07;"
// reference, which XML 1.0 forbids), so a strict reader (Python's expat) takes it.
TEST_F(ImportEdeCli, ControlCharactersNeverReachTheDocument) {
  const std::filesystem::path ede = dir.path() / "controls.csv";
  std::string text = "\xEF\xBB\xBF" "PROJECT_NAME;x\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\n"
                     "AUTHOR_OF_LAST_CHANGE;x\nVERSION_OF_LAYOUT;2\n\n#mandatory;mandatory;mandatory;mandatory;mandatory\n"
                     "# keyname;device;name;type;instance;description\n";
  // A \x escape takes in every hex digit after it, so the character that follows each one here
  // must not be 0-9 or a-f, or the test would write a different byte.
  text += std::string("AV1;1;Bell\x07Ring\x01\x1B[2J;2;1;esc\x0Bhere\x1F;;;;N;N;;;;;\n");
  test::write_file(ede, text);
  const Program_Run r = import(ede, {"--address", "192.168.0.15"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  const std::string xml = test::read_file(document());
  // Each search is for the start of a decimal reference and so covers a group: "&#1" also finds
  // "&#11;", and "&#2" finds "&#27;", the escape character.
  EXPECT_EQ(xml.find("&#0"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("&#1"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("&#2"), std::string::npos) << xml;
  // Only the control characters go. The printable rest of the escape sequence, "[2J", stays in the
  // name.
  EXPECT_EQ(load().read_rows()[0][read_attr::Mnemonic], "BellRing[2J - eschere");
  // The skip comes after the checks that need no Python, so those run on every machine.
  if (const std::string why = test::unusable_tool("python3", "python3"); !why.empty()) GTEST_SKIP() << why;
  // The path travels as an argument and not inside the script, so it needs no quoting for Python.
  // "parsed" is printed only if the parser raised no error.
  const Program_Run strict = test::run_program(
      test::program_on_path("python3"),
      Args{"-c", "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1]); print('parsed')", document()});
  EXPECT_EQ(strict.out, "parsed\n") << strict.err;
}

// Without a byte-order mark an EDE file is read as Windows-1252; one whose bytes are valid
// UTF-8 was likely written as UTF-8, and the summary says so.
TEST_F(ImportEdeCli, AFileReadAsWindows1252ThatIsValidUtf8IsNamedInTheSummary) {
  const std::string head = "PROJECT_NAME;x\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\n"
                           "AUTHOR_OF_LAST_CHANGE;x\nVERSION_OF_LAYOUT;2\n\n#mandatory;mandatory;mandatory;mandatory;mandatory\n"
                           "# keyname;device;name;type;instance\n";
  const std::string note = "read as Windows-1252, but its bytes are valid UTF-8";
  // C3 A9 is a valid UTF-8 pair, so the note is due. E9 followed by "r" is not valid UTF-8.
  // "Plain" is valid too, but ASCII reads the same in both encodings, so nothing is said.
  const struct {
    std::string name;
    bool said;
  } cases[] = {{"Temp\xC3\xA9rature", true}, {"Temp\xE9rature", false}, {"Plain", false}};
  for (const auto& c : cases) {
    const std::filesystem::path ede = dir.path() / "names.csv";
    test::write_file(ede, head + "AV1;1;" + c.name + ";2;1;;;;;N;N;;;;;\n");
    const Program_Run r = import(ede, {"--address", "192.168.0.15"});
    ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
    EXPECT_EQ(r.out.find(note) != std::string::npos, c.said) << c.name << "\n" << r.out;
  }
  // The same name bytes as in the first case, now behind a byte-order mark: the file is taken as
  // UTF-8 and the note must be absent.
  test::write_file(dir.path() / "bom.csv", "\xEF\xBB\xBF" + head + "AV1;1;Temp\xC3\xA9rature;2;1;;;;;N;N;;;;;\n");
  EXPECT_EQ(import(dir.path() / "bom.csv", {"--address", "192.168.0.15"}).out.find(note), std::string::npos);
}

// --free-bytes: the new write rows that would sit on the read rows' bytes move to the first
// free bytes after them, each move named, and nothing of one side meets any more.
TEST_F(ImportEdeCli, FreeBytesPlacesTheNewWriteRowsOffTheReadRows) {
  // The read rows fill bytes 0 to 8, so the first free byte is 9. The write rows keep their order
  // and sizes: 1 byte at 9, 4 at 10, 4 at 14.
  const Program_Run r = import(example, {"--address", "192.168.0.15", "--free-bytes"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out_and_err(),
            "read rows added: 3\nwrite rows added: 3\n"
            "Write row 1 moved from byte 0 to byte 9 (1 byte(s))\n"
            "Write row 2 moved from byte 1 to byte 10 (4 byte(s))\n"
            "Write row 3 moved from byte 5 to byte 14 (4 byte(s))\n");
  const Program_Run validate = run_cli({"validate", "--strict", dir.path()});
  EXPECT_EQ(validate.exit_code, 0) << validate.out_and_err();
}

// The folder starts without an access document, so each check that it does not exist also covers
// the refusals before it.
TEST_F(ImportEdeCli, RefusesWithoutSaving) {
  // The device address as the import window checks it.
  Program_Run r = import(example, {"--address", "192.168.0"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out_and_err(), "Error!! IP Address is not correct\n");
  par_gen(1);
  // 255 is one past the highest slave ID allowed.
  r = import(example, {"--address", "255"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out_and_err(), "Error!! Slave ID must be between 0 and 254\n");
  EXPECT_FALSE(std::filesystem::exists(document()));

  // A refusal of a new row names the object and its EDE line, not a table row.
  const auto bad = dir.path() / "bad.csv";
  test::write_file(bad, "1\n2\n3\n4\n5\n6\n#mandatory;mandatory\ntitles\nAI;1;Good;0;4;d;;;;;;;;;;;\n"
                        "\nAI;1;Odd;0;x;d;;;;;;;;;;;\n");
  par_gen(0);
  r = import(bad, {"--address", "10.0.0.7"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out_and_err(), "EDE line 11, Analog Input -1 \"Odd\", its read row: !! Instance must be between 0 and "
                             "4294967295\n");
  EXPECT_FALSE(std::filesystem::exists(document()));
  par_gen(1);

  const auto not_ede = dir.path() / "not-ede.csv";
  test::write_file(not_ede, "a,b,c\n1,2,3\n");
  r = import(not_ede, {"--address", "7"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("not an EDE file"), std::string::npos) << r.out_and_err();

  // A file that cannot be opened exits with 2, unlike the readable file with wrong content above,
  // which exits with 1.
  r = import(dir.path() / "missing.csv", {"--address", "7"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out_and_err().find("missing.csv"), std::string::npos) << r.out_and_err();
  EXPECT_FALSE(std::filesystem::exists(document()));
}

TEST_F(ImportEdeCli, AnObjectWhoseSizeTheEngineerEntersIsLeftDisabledAndNamed) {
  // A device's file with a BitString Value among its objects: everything else imports and
  // runs; the BitString Value waits, disabled, taking no bytes.
  const auto bits = dir.path() / "bits.csv";
  test::write_file(bits, "1\n2\n3\n4\n5\n6\n#mandatory;mandatory\ntitles\nBV;1;Lamp;5;1;d;;;;;;;;;;;\n"
                         "BS;1;Bits;39;4;d;;;;;;;;;;;\nAV;1;Temp;2;2;d;;;;;;;;;;;\n");
  Program_Run r = import(bits, {"--address", "10.0.0.7", "--no-write"});
  // The rows were saved, but one still needs work, so the exit code is neither 0 nor that of a
  // refusal.
  EXPECT_EQ(r.exit_code, 8) << r.out_and_err();
  EXPECT_EQ(r.out_and_err(),
            "read rows added: 3\nwrite rows added: 0\n1 rows left for you, disabled with NByte 0 and taking no bytes: "
            "enter the object's size (and a free Position), then enable the row\n"
            "  EDE line 10, BitString Value 4 \"Bits\": read row 2\n");
  const BACnetAccessDocument doc = load();
  ASSERT_EQ(doc.read_rows().size(), 3u);
  EXPECT_EQ(doc.read_rows()[1][read_attr::Enable], "N");
  EXPECT_EQ(doc.read_rows()[1][read_attr::NumByte], "0");
  // The one-byte row before it ends at byte 0 and the disabled row adds nothing: 0 + 1 + 0 = 1.
  EXPECT_EQ(doc.read_rows()[2][read_attr::Position], "1");  // not 999 further on
  const Program_Run validate = run_cli({"validate", dir.path()});
  EXPECT_NE(validate.out_and_err().find("bacnet: OK"), std::string::npos) << validate.out_and_err();
  // The unfinished row does not stop a compile, since it is disabled.
  EXPECT_EQ(run_cli({"compile", dir.path()}).exit_code, 0);
}

TEST_F(ImportEdeCli, KeepsAHandEditedDocumentItCannotHoldOrRead) {
  std::string rows;
  // 513 rows are one more than the 512 the table holds, hence "1 rows beyond" in the message.
  for (int i = 0; i < 513; ++i) rows += "<row IP_Address_Slave_ID='10.0.0.1'/>";
  const std::string big = "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read></BACnet_Master_Access>";
  test::write_file(document(), big);
  Program_Run r = import(example, {"--address", "10.0.0.2"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out_and_err().find("1 rows beyond the 512"), std::string::npos) << r.out_and_err();
  // The whole text is compared, so even a rewrite that only changed the formatting would fail
  // here.
  EXPECT_EQ(test::read_file(document()), big);

  // An unclosed root element is not well-formed XML: this counts as unreadable and exits with 2,
  // where the overfull table gave 1.
  test::write_file(document(), "<BACnet_Master_Access>");
  r = import(example, {"--address", "10.0.0.2"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(test::read_file(document()), "<BACnet_Master_Access>");
}

TEST_F(ImportEdeCli, ImportedRowsCompileAndDump) {
  ASSERT_EQ(import(example, {"--address", "192.168.0.15"}).exit_code, 0);
  const Program_Run compile = run_cli({"compile", dir.path()});
  ASSERT_EQ(compile.exit_code, 0) << compile.out_and_err();
  const auto bin = dir.path() / "bin";
  // Three read and three write rows give 6 records of 48 bytes each, 288 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(bin / "bank2.bin"), 6u * 48u);
  const Program_Run dump = run_cli({"dump", bin / "bank1.bin", bin / "bank2.bin"});
  ASSERT_EQ(dump.exit_code, 0) << dump.out_and_err();
  EXPECT_NE(dump.out_and_err().find("\"bacnet_record_count\": 6"), std::string::npos) << dump.out_and_err();
  // Write records follow the read records, so index 5 is the third write row, the Multi-State
  // Value. In BACnet that is object type 19, and property 85 is its present value.
  EXPECT_NE(dump.out_and_err().find("{\"index\": 5, \"service\": \"WriteProperty\", \"object_type\": 19, \"instance\": 3, "
                          "\"property\": 85, \"address\": \"192.168.0.15\""),
            std::string::npos)
      << dump.out_and_err();
}

}  // namespace
}  // namespace mosaicor
