// Links planted in a project folder (projects travel as zip files): the commands follow a
// document's link only while it stays inside the folder, to read it as to write it, and the
// bin folder no link at all, so no file outside the project is ever read as one of its
// documents, replaced or created.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/project/bacnet_access_document.h"
#include "core/project/project_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::Program_Run;
using test::run_cli;

class ProjectLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::kOnWindows) GTEST_SKIP() << "symbolic links need a privilege on Windows";
    fs::create_directories(project);
    fs::create_directories(outside);
    for (const char* document : {kParGenFile, kBACnetAccessFile, kSNMPTrapFile})
      fs::copy_file(test::data_path(std::string("projects/Plant/") + document), project / document);
    test::write_file(victim, "not the project's");
  }
  test::TempDir dir;
  const fs::path project = dir.path() / "P";
  const fs::path outside = dir.path() / "outside";
  const fs::path victim = outside / "victim";
  const fs::path ede = test::data_path("ede/thing-it-bacnet-server_example.csv");
};

TEST_F(ProjectLinks, CompileFollowsNoLinkInTheBinFolder) {
  const struct {
    const char* name;
    fs::path link;
    fs::path target;
  } plants[] = {
      {"bank1 to a file outside", project / "bin" / kBank1File, victim},
      {"bank2 to no file yet", project / "bin" / kBank2File, outside / "created"},
      {"bank1 to a file inside", project / "bin" / kBank1File, project / kParGenFile},
      {"the bin folder to a folder outside", project / "bin", outside},
  };
  for (const auto& plant : plants) {
    SCOPED_TRACE(plant.name);
    fs::remove_all(project / "bin");
    fs::create_directories(plant.link.parent_path());
    fs::create_symlink(plant.target, plant.link);
    const std::string before = fs::is_regular_file(plant.target) ? test::read_file(plant.target) : "";
    const Program_Run r = run_cli({"compile", project});
    EXPECT_NE(r.exit_code, 0) << r.out_and_err();
    EXPECT_TRUE(contains(r.err, "it is a link, and a project's bin folder follows none: nothing saved")) << r.err;
    EXPECT_TRUE(fs::is_symlink(plant.link));
    if (fs::is_regular_file(plant.target)) {
      EXPECT_EQ(test::read_file(plant.target), before);
    }
    EXPECT_FALSE(fs::exists(outside / "created"));
    EXPECT_FALSE(fs::exists(outside / kBank1File));
  }
  fs::remove_all(project / "bin");
  const Program_Run r = run_cli({"compile", project});
  EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
}

TEST_F(ProjectLinks, ADocumentLinkThatLeadsOutOfTheProjectIsNotRead) {
  // Each document a link to a document of this program elsewhere: what the commands read
  // would be another project's (or, by a link to any file, another file's first bytes in the
  // messages). A link to a file inside the project is read as before.
  for (const char* name : {kParGenFile, kBACnetAccessFile, kSNMPTrapFile}) {
    SCOPED_TRACE(name);
    const fs::path document = project / name;
    const fs::path elsewhere = outside / name;
    fs::rename(document, elsewhere);
    fs::create_symlink(elsewhere, document);
    for (const char* command : {"validate", "compile", "map"}) {
      const Program_Run r = run_cli({command, project});
      EXPECT_NE(r.exit_code, 0) << command << ": " << r.out_and_err();
      EXPECT_TRUE(contains(r.out_and_err(),
                           "Cannot read " + document.string() + ": it is a link that leads out of the project folder"))
          << command << ": " << r.out_and_err();
      EXPECT_FALSE(fs::exists(project / "bin" / kBank1File)) << command;
    }
    EXPECT_EQ(run_cli({"validate", project}).exit_code, 2);

    fs::create_directories(project / "tables");
    fs::remove(document);
    fs::rename(elsewhere, project / "tables" / name);
    fs::create_symlink(fs::path("tables") / name, document);
    const Program_Run r = run_cli({"validate", project});
    EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
    fs::remove(document);
    fs::rename(project / "tables" / name, document);
  }
}

TEST_F(ProjectLinks, ImportEdeWritesThroughADocumentLinkOnlyInsideTheProject) {
  // A document of this program elsewhere, which the import would read and then replace: it
  // is neither read nor replaced.
  const fs::path document = project / kBACnetAccessFile;
  const fs::path elsewhere = outside / "bacnet.xml";
  fs::rename(document, elsewhere);
  const std::string before = test::read_file(elsewhere);
  fs::create_symlink(elsewhere, document);
  Program_Run r = run_cli({"import-ede", ede, project, "--address", "192.168.0.15"});
  EXPECT_EQ(r.exit_code, 2) << r.out_and_err();
  EXPECT_TRUE(contains(r.err, "it is a link that leads out of the project folder")) << r.err;
  EXPECT_EQ(test::read_file(elsewhere), before);

  // A link to a file of the project itself is the user's own arrangement: it stays a link.
  fs::create_directories(project / "tables");
  fs::copy_file(test::data_path("projects/Plant/BACnet_Master_Access.xml"), project / "tables" / "bacnet.xml");
  fs::remove(document);
  fs::create_symlink(fs::path("tables") / "bacnet.xml", document);
  r = run_cli({"import-ede", ede, project, "--address", "192.168.0.15"});
  EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_TRUE(fs::is_symlink(document));
  const auto doc = BACnetAccessDocument::load_file((project / "tables" / "bacnet.xml").string());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->read_rows().size(), 5u);  // the project's 2 and the file's 3
}

}  // namespace
}  // namespace mosaicor
