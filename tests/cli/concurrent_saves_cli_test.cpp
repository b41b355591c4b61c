// Two commands that save one project at once: each import's rows are in the document, or
// the one that came second says that nothing was saved. Never a success whose rows are gone.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "core/project/bacnet_access_document.h"
#include "core/project/project_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using test::Program_Run;
using test::run_cli;

// Counts read rows only, by exact address. The address is what tells the imports apart, since they
// all take the same EDE file.
int rows_of(const BACnetAccessDocument& doc, const std::string& address) {
  int n = 0;
  for (const auto& row : doc.read_rows()) n += row[read_attr::Address] == address;
  return n;
}

// A save can lose the race in two ways: the document changed after this command read it, or the
// other command is saving at that moment. Timing decides which, so either message is accepted.
bool says_nothing_saved(const Program_Run& r) {
  return test::contains(r.err, "changed by another program since it was opened: nothing saved") ||
         test::contains(r.err, "another program is saving this project: nothing saved");
}

TEST(ConcurrentSaves, TwoImportsAtOnceLoseNoRows) {
  const std::filesystem::path ede = test::data_path("ede/thing-it-bacnet-server_example.csv");
  const char* addresses[] = {"192.168.0.15", "192.168.0.16"};
  // One run may happen not to overlap at all, so the race is repeated to meet different timings.
  constexpr int kTrials = 12;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // A new folder for each trial, otherwise rows from an earlier trial would be counted as saved
    // by this one.
    test::TempDir dir;
    test::write_file(dir.path() / kParGenFile, "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type></ParGen>");
    std::future<Program_Run> runs[2];
    // The index is captured by value because the loop changes it while the first thread may still
    // be running; the rest may be captured by reference, as both runs are collected before it goes
    // out of scope.
    for (int i = 0; i < 2; ++i)
      runs[i] = std::async(std::launch::async, [&, i] {
        return run_cli({"import-ede", ede, dir.path(), "--address", addresses[i], "--no-write"});
      });
    // Both commands must have ended before the document is loaded, or the counts could show a
    // state between two saves.
    const Program_Run done[2] = {runs[0].get(), runs[1].get()};
    const auto doc = BACnetAccessDocument::load_file((dir.path() / kBACnetAccessFile).string());
    ASSERT_TRUE(doc);
    int saved = 0;
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(done[i].ended);
      // Two outcomes pass for each import: exit 0 with its 3 rows, or exit 2 with none. Two
      // successes leave 3 + 3 rows, one refusal leaves 3 + 0; a part of the rows is never
      // accepted.
      if (done[i].exit_code == 0) {
        ++saved;
        EXPECT_EQ(rows_of(*doc, addresses[i]), 3) << "a success whose rows are gone: " << addresses[i];
      } else {
        EXPECT_EQ(done[i].exit_code, 2) << done[i].out_and_err();
        EXPECT_TRUE(says_nothing_saved(done[i])) << done[i].out_and_err();
        EXPECT_EQ(rows_of(*doc, addresses[i]), 0);
      }
    }
    // Refusing both would lose no rows silently, yet would leave the user with nothing, so at
    // least one import has to get through.
    EXPECT_GE(saved, 1);
  }
}

// connect saves both tables from what it read: an import in between must not vanish from
// the BACnet document, nor connect's SNMP rows from the other.
TEST(ConcurrentSaves, ConnectAndAnImportAtOnceLoseNoRows) {
  const std::filesystem::path ede = test::data_path("ede/thing-it-bacnet-server_example.csv");
  constexpr int kTrials = 8;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    test::TempDir dir;
    for (const char* document : {kParGenFile, kBACnetAccessFile, kSNMPTrapFile})
      std::filesystem::copy_file(test::data_path(std::string("projects/Plant/") + document), dir.path() / document);
    // Rows that connect will serve.
    ASSERT_EQ(run_cli({"import-ede", ede, dir.path(), "--address", "192.168.10.30", "--no-write"}).exit_code, 0);
    // Taken after the first import and before the race, so a later difference in this document
    // comes from the two racing commands.
    const std::string snmp_before = test::read_file(dir.path() / kSNMPTrapFile);

    auto import = std::async(std::launch::async, [&] {
      return run_cli({"import-ede", ede, dir.path(), "--address", "192.168.10.31", "--no-write"});
    });
    auto connect = std::async(std::launch::async, [&] { return run_cli({"connect", dir.path()}); });
    // Waits for both before any file is read; the futures were started with launch::async, so the
    // two commands really run side by side.
    const Program_Run imported = import.get(), connected = connect.get();
    ASSERT_TRUE(imported.ended && connected.ended);

    const auto doc = BACnetAccessDocument::load_file((dir.path() / kBACnetAccessFile).string());
    ASSERT_TRUE(doc);
    // Unlike the test above, both commands may be refused here; each is judged by its own exit
    // code.
    if (imported.exit_code == 0) {
      EXPECT_EQ(rows_of(*doc, "192.168.10.31"), 3) << "the import's rows are gone";
    } else {
      EXPECT_EQ(imported.exit_code, 2) << imported.out_and_err();
      EXPECT_TRUE(says_nothing_saved(imported)) << imported.out_and_err();
    }
    // These rows were saved before the race, so they must survive whichever command won and
    // whichever was refused.
    EXPECT_EQ(rows_of(*doc, "192.168.10.30"), 3);
    const std::string snmp_after = test::read_file(dir.path() / kSNMPTrapFile);
    // A success is recognised by changed bytes only, not by counting rows. After a refusal the
    // document is not compared.
    if (connected.exit_code == 0) {
      EXPECT_NE(snmp_after, snmp_before) << "connect's rows are gone";
    } else {
      EXPECT_EQ(connected.exit_code, 2) << connected.out_and_err();
      EXPECT_TRUE(says_nothing_saved(connected)) << connected.out_and_err();
    }
  }
}

}  // namespace
}  // namespace mosaicor
