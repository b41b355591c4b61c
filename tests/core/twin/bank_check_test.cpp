/*
 * Compiles a small project from disk into two banks in memory and runs the bank checks on them, as
 * compiled and then with bytes, lengths or settings altered. The fixture builds a fresh pair
 * before each test, so damaged copies in one test can't reach another. Bank2 is judged against
 * bank1, because the record count it has to match stands in bank1's settings block; a pair must
 * therefore come from one compile.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/compiler/compile_driver.h"
#include "core/common/little_endian.h"
#include "core/compiler/settings_block.h"
#include "tests/core/update/update_project_fixture.h"
#include "core/twin/bank_check.h"

namespace mosaicor::twin {
namespace {

struct Banks {
  std::string bank1, bank2;
};

Banks compile(const std::filesystem::path& folder) {
  auto state = std::make_unique<Compile_State>();
  const auto type = Compile_Banks(*state, folder.string());
  EXPECT_TRUE(type) << (type ? "" : type.error());
  // The lengths cut off the unused rest of the buffers, so the strings have the exact sizes the
  // checks judge.
  return {std::string(state->Bank1.begin(), state->Bank1.begin() + state->Bank1_Length),
          std::string(state->Bank2.begin(), state->Bank2.begin() + state->Bank2_Length)};
}

// Changes a u32 of the settings block and makes the checksum fit again, as a faulty
// compiler would produce it.
std::string with_field(std::string bank1, std::size_t at, std::uint32_t value) {
  auto* b = reinterpret_cast<std::uint8_t*>(bank1.data());
  put_le32(b + at, value);
  // The checksum goes in last because it is computed over the block with the new value; left
  // stale, it could cause the refusal in place of the field under test.
  put_le32(b + settings_offset::Checksum, Settings_Checksum({b, kSettingsBlockSize}));
  return bank1;
}

class BankCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 3 is the number of BACnet records, which the bank2 size and the summary below count on.
    test::write_update_project(dir.path(), 3);
    banks = compile(dir.path());
  }
  test::TempDir dir;
  Banks banks;
};

TEST_F(BankCheck, CompiledBanksPass) {
  EXPECT_TRUE(check_bank1(banks.bank1));
  EXPECT_TRUE(check_bank2(banks.bank2, banks.bank1));
  test::TempDir empty;  // no documents at all: bank2 is empty and the count 0
  const Banks defaults = compile(empty.path());
  EXPECT_TRUE(check_bank1(defaults.bank1));
  EXPECT_TRUE(check_bank2(defaults.bank2, defaults.bank1));
}

TEST_F(BankCheck, RefusesADamagedOrMisplacedBank1) {
  namespace off = settings_offset;
  std::string changed = banks.bank1;
  changed[100] ^= 0x01;  // one reserved byte of the settings block
  std::string damaged_table = banks.bank1;
  damaged_table[0x900] ^= 0x01;  // SNMP tables are not under the checksum

  struct Case {
    std::string bank1;
    const char* reason;
  };
  // Lengths lie one byte either side of kBank1Size and counts one above their limits (1025 over
  // 1024, 257 over 256), so the nearest wrong value is tried. The reason is a fragment the error
  // text must contain.
  const Case cases[] = {
      {changed, "settings checksum"},
      {banks.bank1.substr(0, kBank1Size - 1), "26624"},
      {banks.bank1 + '\0', "26624"},
      {with_field(banks.bank1, off::BACnet_Table_Address, 0x52000), "BACnet table address"},
      {with_field(banks.bank1, off::SNMP_Read_Address, 0), "SNMP read table address"},
      {with_field(banks.bank1, off::SNMP_Write_Address, 0x68800), "SNMP write table address"},
      {with_field(banks.bank1, off::BACnet_Record_Count, 1025), "exceeds 1024"},
      {with_field(banks.bank1, off::SNMP_Write_Count, 257), "exceeds 256"},
  };
  for (const Case& c : cases) {
    const Status s = check_bank1(c.bank1);
    ASSERT_FALSE(s) << c.reason;
    EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error();
  }
  EXPECT_TRUE(check_bank1(damaged_table));
}

TEST_F(BankCheck, Bank2MustHoldExactlyTheCountedRecords) {
  ASSERT_EQ(banks.bank2.size(), 3 * kRecordSize);
  EXPECT_FALSE(check_bank2(banks.bank2.substr(0, 2 * kRecordSize), banks.bank1));
  EXPECT_FALSE(check_bank2(banks.bank2 + std::string(kRecordSize, '\0'), banks.bank1));
  // 100 bytes are two records of 48 and 4 bytes over, so the error is about the record size and
  // not about a wrong count.
  const Status partial = check_bank2(banks.bank2.substr(0, 100), banks.bank1);
  ASSERT_FALSE(partial);
  EXPECT_NE(partial.error().find("48-byte"), std::string::npos);
}

TEST_F(BankCheck, SummarySaysWhatTheGatewayRuns) {
  const std::vector<std::string> lines = configuration_summary(banks.bank1);
  const std::vector<std::string> expected{
      "BACnet/IP 192.168.0.10 port 47808, device instance 0",
      "Device name: Boiler room",
      "BACnet records: 3",
      "SNMP records: 0 read, 0 write",
      "SNMP version: v2c",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace mosaicor::twin
