// Saves of a project while another program saves it too: a document replaced since a window
// read it is never overwritten (the other program's save would be lost without a word), and
// the project's lock lets one writer at a time through.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "core/editors/bacnet_tables.h"
#include "core/editors/communication_form.h"
#include "core/project/document_saving.h"
#include "core/editors/snmp_tables.h"
#include "core/project/project_files.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using namespace std::chrono_literals;

// One window's round: load the document, let `meanwhile` happen, then save.
struct Window_Round {
  const char* name;
  const char* document;
  const char* old;  // what the document held before
  std::function<Status(const std::string& folder, const std::function<void()>& meanwhile)> round;
};

Status bacnet_round(const std::string& folder, const std::function<void()>& meanwhile) {
  BACnetAccessTables tables;
  Show_BACnet_Tables(tables, document_path(folder, kParGenFile), document_path(folder, kBACnetAccessFile));
  tables.read.set_cell(1, read_col::Address, "192.168.0.15");
  meanwhile();
  if (Status s = Save_BACnet_Tables(tables, document_path(folder, kBACnetAccessFile)); !s) return s;
  return Save_BACnet_Tables(tables, document_path(folder, kBACnetAccessFile));  // its own save is no change
}

Status snmp_round(const std::string& folder, const std::function<void()>& meanwhile) {
  SnmpTables tables;
  if (Status s = Show_SNMP_Tables(tables, document_path(folder, kParGenFile), document_path(folder, kSNMPTrapFile)); !s)
    return s;
  tables.read.set_cell(1, snmp_read_col::Community_Name, "Public");
  meanwhile();
  if (Status s = Save_SNMP_Tables(tables, document_path(folder, kSNMPTrapFile)); !s) return s;
  return Save_SNMP_Tables(tables, document_path(folder, kSNMPTrapFile));
}

Status par_gen_round(const std::string& folder, const std::function<void()>& meanwhile) {
  const std::string path = document_path(folder, kParGenFile);
  std::optional<File_Stamp> read_as = stamp_of_file(path);
  Communication_Form form;
  if (Status s = load_communication_form(form, path); !s) return s;
  form.E_SNMP_Contact = "the window's";
  meanwhile();
  if (Status s = save_communication_form(form, path, read_as); !s) return s;
  return save_communication_form(form, path, read_as);
}

const Window_Round kRounds[] = {
    {"BACnet tables", kBACnetAccessFile, "<BACnet_Master_Access/>", bacnet_round},
    {"SNMP tables", kSNMPTrapFile, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>", snmp_round},
    {"communication form", kParGenFile, "<Par_Gen/>", par_gen_round},
};

TEST(ProjectSaves, ADocumentReplacedSinceItWasReadIsNotSaved) {
  const std::string others = "<Other>saved by another program</Other>";
  for (const Window_Round& w : kRounds) {
    for (const bool existed : {true, false}) {
      SCOPED_TRACE(std::string(w.name) + (existed ? ", document there" : ", document created meanwhile"));
      test::TempDir dir;
      const std::string path = document_path(dir.str(), w.document);
      if (existed) test::write_file(path, w.old);
      const Status saved = w.round(dir.str(), [&] { test::write_file(path, others); });
      ASSERT_FALSE(saved);
      EXPECT_EQ(saved.error(), path + ": changed by another program since it was opened: nothing saved");
      EXPECT_EQ(saved.error_kind(), Error_Kind::Cannot_Write);
      EXPECT_EQ(test::read_file(path), others);
    }
  }
}

TEST(ProjectSaves, AnUnchangedDocumentIsSavedAgainAndAgain) {
  for (const Window_Round& w : kRounds) {
    SCOPED_TRACE(w.name);
    test::TempDir dir;
    const std::string path = document_path(dir.str(), w.document);
    // Written by a save of the same content in between (a touch, a copy back): no change.
    ASSERT_TRUE(w.round(dir.str(), [] {})) << w.name;
    const std::string first = test::read_file(path);
    const Status again = w.round(dir.str(), [&] { test::write_file(path, first); });
    EXPECT_TRUE(again) << (again ? "" : again.error());
  }
}

TEST(ProjectSaves, OneWriterAtATimeAndTheHolderMayTakeItAgain) {
  test::TempDir dir;
  std::promise<void> held, leave;
  auto holder = std::async(std::launch::async, [&] {
    const Project_Save_Lock lock(dir.str());
    const Project_Save_Lock again(dir.str() + "/.");  // the same folder, taken again by its holder
    EXPECT_TRUE(lock.status());
    EXPECT_TRUE(again.status());
    held.set_value();
    leave.get_future().wait();
  });
  held.get_future().wait();
  {
    const Folder_Lock waiting(dir.str(), 50ms);
    EXPECT_EQ(waiting.outcome(), Folder_Lock::Outcome::Busy);
  }
  auto next = std::async(std::launch::async, [&] {
    const Folder_Lock lock(dir.str(), 30s);  // waits for the holder
    EXPECT_TRUE(lock.taken());
  });
  EXPECT_EQ(next.wait_for(50ms), std::future_status::timeout);
  leave.set_value();
  holder.get();
  EXPECT_EQ(next.wait_for(30s), std::future_status::ready);
}

}  // namespace
}  // namespace mosaicor
