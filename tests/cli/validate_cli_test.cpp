// validate on a project whose BACnet document is there but leads nowhere: it says the document
// cannot be read (exit 2) where an absent one is a project without BACnet rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {
namespace {

namespace fs = std::filesystem;

TEST(ValidateCli, ABacnetDocumentThatLeadsNowhereIsNoMissingOne) {
  if (kOnWindows) GTEST_SKIP() << "symbolic links need a privilege on Windows";
  struct Case {
    const char* name;
    void (*make)(const fs::path& document);
    int exit_code;
    const char* bacnet_line;
  };
  const Case cases[] = {
      {"absent", [](const fs::path&) {}, 0, "bacnet: OK\n"},
      {"a link to itself", [](const fs::path& d) { fs::create_symlink(d.filename(), d); }, 2, "bacnet: Cannot read "},
      {"a dangling link", [](const fs::path& d) { fs::create_symlink("gone.xml", d); }, 2, "bacnet: Cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir project;
    for (const char* name : {"ParGen.xml", "SNMP_Trap.xml"})
      fs::copy_file(data_path(std::string("projects/Plant/") + name), project.path() / name);
    c.make(project.path() / "BACnet_Master_Access.xml");
    const Program_Run r = run_cli({"validate", project.str()});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out_and_err();
    EXPECT_TRUE(contains(r.out, c.bacnet_line)) << r.out;
  }
}

}  // namespace
}  // namespace mosaicor::test
