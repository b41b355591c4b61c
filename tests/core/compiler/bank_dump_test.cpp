/*
 * Compiles a ParGen.xml, dumps the banks with dump_banks and searches the JSON text for expected
 * pieces. SetUp copies the used part of each bank into bank1_ and bank2_, so a test can change or
 * resize the copies before dump() reads them. The tests cover the decoded settings, a checksum
 * that does not match and wrong bank sizes, and in each case the JSON has to stay well formed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/compiler/bank_dump.h"
#include "core/common/little_endian.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/settings_block.h"
#include "tests/core/compiler/json_check.h"
#include "tests/core/compiler/par_gen_fixture.h"

namespace mosaicor {
namespace {

class BankDump : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_file(dir_.path() / "ParGen.xml",
                     test::par_gen_text({{"BACnet_Master_Port", "47809"},
                                         {"SNMP_Contact", "say \"hi\" \\ _"},
                                         {"SNMP_VERSION3", "1"},
                                         {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
                                         {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
                                         {"SNMP_VER3_PRIVACY_MODE", "AES"}}));
    ASSERT_TRUE(Compile_Banks(*state_, dir_.str()));
    bank1_.assign(state_->Bank1.begin(), state_->Bank1.begin() + state_->Bank1_Length);
    // A control character comes in the bank itself (a document holds none: they are dropped
    // when it is read), as from a bank read off a device; the checksum made right again.
    const std::string contact = "say \"hi\" \\ _";
    // The contact is found by its text, so no offset is needed here. Its last character, the
    // underscore, is a placeholder that becomes the control character 0x01.
    const auto at = std::search(bank1_.begin(), bank1_.end(), contact.begin(), contact.end());
    ASSERT_NE(at, bank1_.end());
    *(at + static_cast<std::ptrdiff_t>(contact.size()) - 1) = 0x01;
    // The checksum is a byte sum, and replacing 0x5F by 0x01 lowers it by 94. Without storing it
    // again, checksum_ok would be false in the first test.
    put_le32(bank1_.data() + settings_offset::Checksum,
            Settings_Checksum(std::span<const std::uint8_t>(bank1_).first(kSettingsBlockSize)));
    bank2_.assign(state_->Bank2.begin(), state_->Bank2.begin() + state_->Bank2_Length);
  }
  // The second bank is passed by pointer because it may be absent; one test passes null for it.
  Bank_Dump dump() {
    const std::span<const std::uint8_t> b2(bank2_);
    return dump_banks(bank1_, &b2);
  }
  static bool has(const Bank_Dump& d, const std::string& piece) {
    return d.json.find(piece) != std::string::npos;
  }

  test::TempDir dir_;
  std::unique_ptr<Compile_State> state_ = std::make_unique<Compile_State>();
  std::vector<std::uint8_t> bank1_, bank2_;
};

TEST_F(BankDump, NamesEveryFieldAndChecksTheChecksum) {
  const Bank_Dump d = dump();
  EXPECT_TRUE(test::Json_Check::well_formed(d.json)) << d.json;
  EXPECT_TRUE(d.sizes_ok);
  EXPECT_TRUE(d.checksum_ok);
  for (const char* piece :
       {"\"bacnet_ip_port\": 47809", "\"bacnet_ip_address\": \"192.168.0.10\"",
        "\"bacnet_ip_gateway\": \"255.255.255.255\"", "\"bacnet_type\": \"BACnet/IP\"",
        "\"bacnet_table_address\": \"0x5C000\"", "\"mstp_baud_rate\": 115200",
        "\"snmp_contact\": \"say \\\"hi\\\" \\\\ \\u0001\"", "\"snmp_flags\": \"0x2B4\"",
        "\"snmp_flag_names\": [\"version 3\", \"authentication\", \"privacy\", \"SHA\", \"AES\"]",
        "\"snmp_read_address\": \"0x68800\"", "\"match\": true", "\"reserved_bytes_zero\": true",
        "\"problems\": []"})
    EXPECT_TRUE(has(d, piece)) << piece << "\n" << d.json;
}

TEST_F(BankDump, ReportsABadChecksum) {
  // The stored checksum is left as it was, so the sum over the block is now one higher than the
  // stored value.
  bank1_[600] = 1;  // a reserved byte
  const Bank_Dump d = dump();
  EXPECT_FALSE(d.checksum_ok);
  EXPECT_TRUE(has(d, "\"match\": false"));
  EXPECT_TRUE(has(d, "\"reserved_bytes_zero\": false"));
  EXPECT_TRUE(has(d, "checksum"));
  EXPECT_TRUE(test::Json_Check::well_formed(d.json)) << d.json;
}

TEST_F(BankDump, ReportsWrongSizes) {
  // 2048 bytes are exactly the settings block without the tables behind it, and 47 bytes are one
  // short of a whole BACnet record.
  bank1_.resize(2048);
  bank2_.resize(47);
  Bank_Dump d = dump();
  EXPECT_FALSE(d.sizes_ok);
  EXPECT_TRUE(d.checksum_ok);  // the block itself is whole
  EXPECT_TRUE(has(d, "bank1 is 2048 bytes, not 26624"));
  EXPECT_TRUE(has(d, "bank2 is 47 bytes"));
  EXPECT_TRUE(test::Json_Check::well_formed(d.json)) << d.json;

  bank1_.resize(10);  // too short for a settings block: nothing to decode, still reported
  d = dump_banks(bank1_, nullptr);
  EXPECT_FALSE(d.sizes_ok);
  EXPECT_FALSE(has(d, "\"settings\""));
  EXPECT_TRUE(test::Json_Check::well_formed(d.json)) << d.json;
}

}  // namespace
}  // namespace mosaicor
