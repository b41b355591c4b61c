// Hostile sizes that are cheap to build: documents nested a hundred thousand levels deep
// (a reader that recursed over the tree would run out of stack), names of ten thousand
// characters, and the refusals of oversized documents and tables. The large files (100 MB
// EDE, 100,000 rows, 10 MB language file) are measured by bench/limits.sh, not here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/app/workspace.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/compile_state.h"
#include "core/common/xml_document.h"
#include "core/editors/communication_form.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/ede_reader.h"
#include "core/project/par_gen.h"
#include "core/project/project_documents.h"
#include "core/project/snmp_trap_document.h"
#include "tests/support/test_support.h"
#include "core/texts/language_file.h"
#include "core/texts/text_table.h"
#include "core/project/project_files.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

// Opens `depth` elements and then closes them all: a depth of 2 gives `<a><a></a></a>`.
std::string nested(int depth) {
  std::string s;
  // Each level takes 7 characters, 3 to open and 4 to close. The cast makes the product a `size_t`
  // before it can overflow an `int`.
  s.reserve(7u * static_cast<std::size_t>(depth));
  for (int i = 0; i < depth; ++i) s += "<a>";
  for (int i = 0; i < depth; ++i) s += "</a>";
  return s;
}

// At 7 bytes a level this makes 700,000 bytes, far below the 16 MB document limit, so the readers
// meet the depth and not the size refusal.
constexpr int kDepth = 100000;

// Returns whether the pipe was made. Mode 0600 lets only the owner read and write it; on Windows
// the answer is false, and the test that needs a pipe skips itself there.
bool make_fifo(const fs::path& file) {
#ifdef _WIN32
  return false;
#else
  return ::mkfifo(file.c_str(), 0600) == 0;
#endif
}

// The failure of a read, or success.
template <typename T>
Status status_of(const Result<T>& r) {
  // Drops the value and keeps the outcome, so that results of different types fit into one table
  // of cases.
  return r ? Status() : r.status();
}

TEST(InputLimits, DeepNestingIsReadByEveryDocumentReader) {
  const std::string deep = nested(kDepth);
  test::TempDir dir;
  const fs::path par_gen = dir.path() / kParGenFile;
  // The deep tree stands before the wanted keys, so a reader must get past all of it to find them.
  test::write_file(par_gen, "<Par_Gen>" + deep + "<BACnet_Master_Type>1</BACnet_Master_Type>"
                            "<SNMP_MapType>1</SNMP_MapType></Par_Gen>");
  // The tree appears twice here, beside the table and inside its row. Neither may add to the rows:
  // the count expected below is 1.
  test::write_file(dir.path() / kBACnetAccessFile,
                   "<BACnet_Master_Access>" + deep + "<BACnet_Read><row IP_Address_Slave_ID='5'>" + deep +
                       "</row></BACnet_Read></BACnet_Master_Access>");
  const std::string snmp = "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y'>" + deep +
                           "</row></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
  test::write_file(dir.path() / kSNMPTrapFile, snmp);
  test::write_file(dir.path() / "Mosaicor.xml", "<Conf_Settings>" + deep +
                                                    "<lastproj><projectname>Deep</projectname></lastproj>"
                                                    "</Conf_Settings>");

  EXPECT_EQ(Select_Type_Map_Type(par_gen.string()).value(), 1);
  Communication_Form form;
  EXPECT_TRUE(load_communication_form(form, par_gen.string()));
  EXPECT_EQ(form.CB_BACnet_Type, 1);

  const auto bacnet = BACnetAccessDocument::load_file((dir.path() / kBACnetAccessFile).string());
  ASSERT_TRUE(bacnet);
  EXPECT_EQ(bacnet->read_rows().size(), 1u);

  const auto trap = parse_snmp_trap_document(snmp);
  ASSERT_TRUE(trap);
  EXPECT_EQ(trap->read.size(), 1u);

  EXPECT_EQ(read_settings((dir.path() / "Mosaicor.xml").string()).project_name, "Deep");

  const auto state = std::make_unique<Compile_State>();
  // The compile reads the same folder again by the documents' fixed names, so the deep files also
  // pass through the whole path to the banks, with one record counted for each table's row.
  const auto bank_type = Compile_Banks(*state, dir.str());
  ASSERT_TRUE(bank_type) << bank_type.error();
  EXPECT_EQ(*bank_type, 1);
  EXPECT_EQ(state->BACnet_Record_Count, 1u);
  EXPECT_EQ(state->SNMP_Read_Count, 1u);
}

TEST(InputLimits, NamesOfTenThousandCharacters) {
  const std::string name(10000, 'N');
  test::TempDir dir;

  // A configuration name longer than any folder name: refused as not valid, nothing made.
  Workspace ws;
  // The workspace must be set up first: `fs::is_empty` below throws if the projects folder does
  // not exist.
  set_up_workspace(ws, dir.str());
  EXPECT_EQ(test::refusal(create_project(ws, name)), texts::tr(105));
  EXPECT_TRUE(fs::is_empty(ws.projects_folder));
  EXPECT_FALSE(ws.has_project());

  // In the documents: read whole, cut to their fields in the banks.
  test::write_file(dir.path() / kParGenFile,
                   "<Par_Gen><BACnet_Master_IP_Device_Name>" + name + "</BACnet_Master_IP_Device_Name>"
                   "<SNMP_Name_of_Station>" + name + "</SNMP_Name_of_Station></Par_Gen>");
  test::write_file(dir.path() / kBACnetAccessFile,
                   "<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID='1.2.3.4' Mnemonic='" + name +
                       "'/></BACnet_Read></BACnet_Master_Access>");
  test::write_file(dir.path() / kSNMPTrapFile,
                   "<SNMP_Trap><SNMP_Trap_Read><row Enable='Y' Community_Name='" + name + "' Description='" +
                       name + "'/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  const auto doc = ParGen_Document::load((dir.path() / kParGenFile).string());
  ASSERT_TRUE(doc);
  // The document hands back all 10,000 characters, so any cutting happens later, when the banks
  // are compiled.
  EXPECT_EQ(doc->key(par_gen::BACnet_Master_IP_Device_Name), name);
  const auto state = std::make_unique<Compile_State>();
  ASSERT_TRUE(Compile_Banks(*state, dir.str()));
  // Both lengths are compared with fixed sizes: a long name may lengthen neither bank 1 nor the
  // single record in bank 2.
  EXPECT_EQ(state->Bank1_Length, static_cast<std::int32_t>(kBank1Size));
  EXPECT_EQ(state->Bank2_Length, static_cast<std::int32_t>(kRecordSize));

  // An EDE object name and a translated text keep every character.
  const EdeFile ede = parse_ede_text(
      "h\nh\nh\nh\nh\nh\n#mandatory;mandatory;mandatory\n#keyname\nAI1;100;" + name + ";0;1;;;;;;;;;;;;\n");
  // Only the AI1 line becomes a variable. The eight lines before it, six of "h" and two starting
  // with "#", give none.
  ASSERT_EQ(ede.variables.size(), 1u);
  EXPECT_EQ(ede.variables[0].object_name, name);
  const auto entries = texts::parse_language_text("STR0017 = " + name + "\r\n");
  // The text must equal the name exactly, so neither the blanks around "=" nor the line end may
  // become part of it.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, name);
}

TEST(InputLimits, OversizedDocumentsAreRefusedBeforeTheyAreRead) {
  test::TempDir dir;
  for (const char* name : {kParGenFile, kBACnetAccessFile, kSNMPTrapFile, "Mosaicor.xml"}) {
    const fs::path file = dir.path() / name;
    { std::ofstream(file, std::ios::binary) << "<a>"; }
    // One byte past the limit is the smallest size that must be refused. The stream above is a
    // temporary, closed at the end of its statement, so the file is no longer open when it grows.
    fs::resize_file(file, kMaxDocumentBytes + 1);  // sparse: nothing is written to disk
  }
  const auto par_gen = ParGen_Document::load((dir.path() / kParGenFile).string());
  ASSERT_FALSE(par_gen);
  // The grown file is not well-formed XML either, so a failure alone would prove little; the
  // message shows that the size was the reason.
  EXPECT_NE(par_gen.error().find("larger than 16 MB"), std::string::npos) << par_gen.error();
  const auto state = std::make_unique<Compile_State>();
  EXPECT_FALSE(Compile_Banks(*state, dir.str()));
  EXPECT_FALSE(BACnetAccessDocument::load_file((dir.path() / kBACnetAccessFile).string()));
  EXPECT_FALSE(read_snmp_trap_document((dir.path() / kSNMPTrapFile).string()));
  // The program's own settings: a start with every default.
  EXPECT_EQ(read_settings((dir.path() / "Mosaicor.xml").string()).ip_address, AppSettings{}.ip_address);
}

// What is no regular file never ends (a device, a pipe without a writer) or is too large:
// each reader refuses it at once with the file's name, whatever the link that leads there.
TEST(InputLimits, DevicesPipesAndOversizedFilesAreRefusedAtOnce) {
  if (test::kOnWindows) GTEST_SKIP() << "no /dev/zero and no FIFOs on Windows";
  test::TempDir dir;
  // The link carries the project document's own name, so that the check of the whole project
  // further down finds it in the folder too.
  const fs::path zero_link = dir.path() / kBACnetAccessFile;
  fs::create_symlink("/dev/zero", zero_link);
  const fs::path fifo = dir.path() / "Deutsch.lng";
  // Nothing ever opens this pipe for writing, so an ordinary blocking open for reading would wait
  // forever. That the test ends at all is part of what it checks.
  ASSERT_TRUE(make_fifo(fifo));
  const fs::path large = dir.path() / "Large.lng";
  { std::ofstream(large, std::ios::binary) << "STR0001 = a\r\n"; }
  // The file starts with a valid entry and is one byte past the language file limit, which leaves
  // its size as the ground for refusal.
  fs::resize_file(large, texts::kLanguageFileLimit.max_bytes + 1);  // sparse

  // The reads run while this array is being filled, before the loop looks at any outcome, so a
  // reader that hangs stops the test here and not under a case's name. The same link is read twice
  // with different answers: the plain XML reader objects to the kind of file, the project document
  // reader to a link that leaves the folder.
  const struct {
    const char* name;
    Status status;
    const char* says;
  } cases[] = {
      {"document linked to /dev/zero", status_of(XmlDocument::load_file(zero_link.string())), "not a regular file"},
      {"project document linked to /dev/zero", status_of(BACnetAccessDocument::load_file(zero_link.string())),
       "it is a link that leads out of the project folder"},
      {"language file that is a FIFO", status_of(texts::read_language_file(fifo.string())), "not a regular file"},
      {"language file past its limit", status_of(texts::read_language_file(large.string())),
       "larger than 4 MB: it is not a language file"},
      {"EDE file that is a FIFO", status_of(Load_EDE_File(fifo.string())), "is not a file"},
  };
  for (const auto& c : cases) {
    // This has to be an ASSERT, because the next line reads an error text that a success would not
    // have.
    ASSERT_FALSE(c.status) << c.name;
    EXPECT_NE(c.status.error().find(c.says), std::string::npos) << c.name << ": " << c.status.error();
  }
  // The project's check reads the same way: the linked document is named, nothing hangs.
  const Project_Documents docs = load_project_documents(dir.str());
  ASSERT_FALSE(docs.bacnet_read);
  EXPECT_NE(docs.bacnet_read.error().find(kBACnetAccessFile), std::string::npos) << docs.bacnet_read.error();
}

TEST(InputLimits, TablesBeyondTheRowBoundAreRefused) {
  // Builds `n` empty elements: 2 gives `<r/><r/>`. They count towards the bound although they are
  // not named "row". At 4 bytes each, 65,536 of them take 262,144 bytes, so two full tables stay
  // well below the document limit.
  auto rows = [](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += "<r/>";
    return s;
  };
  const std::string most = rows(kMaxTableRows);
  const std::string too_many = rows(kMaxTableRows + 1);

  auto bacnet = [](const std::string& read, const std::string& write) {
    return BACnetAccessDocument::load_text("<BACnet_Master_Access><BACnet_Read>" + read +
                                           "</BACnet_Read><BACnet_Write>" + write +
                                           "</BACnet_Write></BACnet_Master_Access>");
  };
  // The bound holds for each table and not for their sum: 65,536 rows in both, 131,072 together,
  // are accepted.
  EXPECT_TRUE(bacnet(most, most));
  // One row too many goes into one table while the other is empty, first read and then write, so a
  // bound kept on only one of them would show.
  for (const auto& [read, write] : {std::pair{too_many, std::string()}, std::pair{std::string(), too_many}}) {
    const auto doc = bacnet(read, write);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().find("more than 65536 rows"), std::string::npos) << doc.error();
  }

  // The SNMP document is held to the same bound with the same wording, again for each table alone.
  auto snmp = [](const std::string& read, const std::string& write) {
    return parse_snmp_trap_document("<SNMP_Trap><SNMP_Trap_Read>" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                    write + "</SNMP_Trap_Write></SNMP_Trap>");
  };
  EXPECT_TRUE(snmp(most, most));
  for (const auto& [read, write] : {std::pair{too_many, std::string()}, std::pair{std::string(), too_many}}) {
    const auto doc = snmp(read, write);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().find("more than 65536 rows"), std::string::npos) << doc.error();
  }
}

}  // namespace
}  // namespace mosaicor
