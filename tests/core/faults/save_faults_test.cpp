// Every writer of the program against a disk that fails in the middle of a save: at each
// step of the atomic write (open, partial write, flush, rename) the save must report a
// message naming the file, the previous file must stay whole, and no temporary file may
// be left beside it. Writers are driven through the functions the windows call.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/common/atomic_file.h"
#include "core/compiler/bank_files.h"
#include "core/compiler/compile_state.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/communication_form.h"
#include "core/editors/snmp_tables.h"
#include "core/mib/snmp_mib.h"
#include "core/project/project_files.h"
#include "tests/support/test_support.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

// One writer: the file it replaces (relative to the folder) and a save of version 1 or 2
// of its content into `folder`.
struct Writer {
  const char* name;
  const char* file;
  std::function<Status(const std::string& folder, int version)> save;
};

std::string version_text(int version) { return version == 1 ? "Old" : "New"; }

Status save_settings(const std::string& folder, int version) {
  Workspace ws;
  ws.settings_file = join_path(folder, "Mosaicor.xml");
  ws.project_name = version_text(version);
  return Save_Setting(ws);
}

Status save_par_gen(const std::string& folder, int version) {
  Communication_Form form;
  form.E_SNMP_Contact = version_text(version);
  return save_communication_form(form, join_path(folder, "ParGen.xml"));
}

Status save_bacnet(const std::string& folder, int version) {
  BACnetAccessTables tables;
  tables.read.set_cell(1, read_col::Address, "192.168.0.15");
  tables.read.set_cell(1, read_col::Mnemonic, version_text(version));
  return Save_BACnet_Tables(tables, document_path(folder, kBACnetAccessFile));
}

Status save_snmp(const std::string& folder, int version) {
  SnmpTables tables;
  tables.read.set_cell(1, snmp_read_col::Community_Name, version_text(version));
  return Save_SNMP_Tables(tables, join_path(folder, "SNMP_Trap.xml"));
}

Status save_banks(const std::string& folder, int version) {
  const auto state = std::make_unique<Compile_State>();
  state->Bank1_Length = static_cast<std::int32_t>(kBank1Size);
  state->Bank1[0] = static_cast<std::uint8_t>(version);
  state->Bank2_Length = static_cast<std::int32_t>(2 * kRecordSize);
  state->Bank2[0] = static_cast<std::uint8_t>(version);
  return Write_Banks(*state, folder);
}

Status save_mib(const std::string& folder, int version) {
  MibObjects objects;
  objects.read.push_back({"value" + version_text(version), true});
  return Write_MIB_File(objects, join_path(folder, "gateway.mib"));
}

const Writer kWriters[] = {
    {"settings file", "Mosaicor.xml", save_settings},
    {"communication settings", "ParGen.xml", save_par_gen},
    {"BACnet access", "BACnet_Master_Access.xml", save_bacnet},
    {"SNMP access", "SNMP_Trap.xml", save_snmp},
    {"bank1", "bin/bank1.bin", save_banks},
    {"bank2", "bin/bank2.bin", save_banks},
    {"MIB file", "gateway.mib", save_mib},
};

constexpr WriteStep kSteps[] = {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename};

const char* step_name(WriteStep s) {
  switch (s) {
    case WriteStep::Open: return "open";
    case WriteStep::Write: return "write";
    case WriteStep::Flush: return "flush";
    case WriteStep::Rename: return "rename";
  }
  return "?";
}

// Makes `step` fail for the file whose name ends with `file` alone.
void fail_at(WriteStep step, const std::string& file) {
  const std::string name = fs::path(file).filename().string();
  set_write_fault_injector([step, name](WriteStep s, const std::string& path) {
    return s == step && fs::path(path).filename() == name;
  });
}

bool has_temporary_files(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".tmp") return true;
  return false;
}

class SaveFaults : public ::testing::Test {
 protected:
  ~SaveFaults() override { set_write_fault_injector(nullptr); }
};

TEST_F(SaveFaults, EveryWriterKeepsThePreviousFileWholeAtEveryStep) {
  for (const Writer& w : kWriters) {
    for (WriteStep step : kSteps) {
      SCOPED_TRACE(std::string(w.name) + ", failing " + step_name(step));
      test::TempDir dir;
      const fs::path file = dir.path() / w.file;
      ASSERT_TRUE(w.save(dir.str(), 1));
      const std::string previous = test::read_file(file);

      fail_at(step, w.file);
      const Status failed = w.save(dir.str(), 2);
      set_write_fault_injector(nullptr);
      ASSERT_FALSE(failed);
      EXPECT_NE(failed.error().find(file.filename().string()), std::string::npos) << failed.error();
      EXPECT_EQ(test::read_file(file), previous);
      EXPECT_FALSE(has_temporary_files(dir.path()));

      // The disk recovers: the same save goes through.
      ASSERT_TRUE(w.save(dir.str(), 2));
      EXPECT_NE(test::read_file(file), previous);
    }
  }
}

TEST_F(SaveFaults, AFailedFirstSaveLeavesNoFileBehind) {
  for (const Writer& w : kWriters) {
    for (WriteStep step : kSteps) {
      SCOPED_TRACE(std::string(w.name) + ", failing " + step_name(step));
      test::TempDir dir;
      fail_at(step, w.file);
      const Status failed = w.save(dir.str(), 1);
      set_write_fault_injector(nullptr);
      ASSERT_FALSE(failed);
      EXPECT_FALSE(failed.error().empty());
      EXPECT_FALSE(fs::exists(dir.path() / w.file));
      EXPECT_FALSE(has_temporary_files(dir.path()));
    }
  }
}

// The bank pair is replaced as one: a failure at any step of either bank, the rename of
// bank2 after bank1's included, leaves both old banks (or, on a first compile, neither),
// never a bank1 with a bank2 it was not compiled with; and nothing of the attempt is left.
TEST_F(SaveFaults, TheBankPairIsReplacedAsOne) {
  const auto bin_files = [](const fs::path& project) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(project / "bin")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const char* bank : {"bank1.bin", "bank2.bin"}) {
    for (WriteStep step : kSteps) {
      SCOPED_TRACE(std::string(bank) + ", failing " + step_name(step));
      for (const bool first : {false, true}) {
        test::TempDir dir;
        if (!first) {
          ASSERT_TRUE(save_banks(dir.str(), 1));
        }
        const std::string bank1 = first ? "" : test::read_file(dir.path() / "bin/bank1.bin");
        const std::string bank2 = first ? "" : test::read_file(dir.path() / "bin/bank2.bin");
        fail_at(step, bank);
        const Status failed = save_banks(dir.str(), 2);
        set_write_fault_injector(nullptr);
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().find(bank), std::string::npos) << failed.error();
        if (first) {
          EXPECT_TRUE(bin_files(dir.path()).empty());
        } else {
          EXPECT_EQ(test::read_file(dir.path() / "bin/bank1.bin"), bank1);
          EXPECT_EQ(test::read_file(dir.path() / "bin/bank2.bin"), bank2);
          EXPECT_EQ(bin_files(dir.path()), (std::vector<std::string>{"bank1.bin", "bank2.bin"}));
        }
      }
    }
  }
}

}  // namespace
}  // namespace mosaicor
