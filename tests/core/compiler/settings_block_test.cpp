/*
 * Turns ParGen.xml settings into the 2048-byte settings block at the start of Bank1 and checks
 * single fields by their byte offset. Each compile() starts from a new Compile_State and runs
 * Default_Settings, Read_ParGen and Put_Settings_Block in that order, so values the document does
 * not set keep their defaults. Documents come either from a Communication_Form saved by the
 * editor's own code or from raw text. The last test goes the other way and reads a block back with
 * Get_Settings_Block.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/common/little_endian.h"
#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"
#include "tests/core/compiler/par_gen_fixture.h"
#include "core/editors/communication_form.h"

namespace mosaicor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a ParGen.xml and lays out the block the way the driver does.
class SettingsBlock : public ::testing::Test {
 protected:
  std::string path() const { return (dir_.path() / "ParGen.xml").string(); }

  // A new state each time keeps the cases of a loop independent. A failing ASSERT in here ends
  // this function but not the test that called it.
  void compile() {
    state_ = std::make_unique<Compile_State>();
    Default_Settings(*state_);
    ASSERT_TRUE(Read_ParGen(*state_, path()));
    // Set by hand between reading and layout: Put_Settings_Block copies it into bytes 252 to 255,
    // so setting it later would have no effect on the block.
    state_->Settings.BACnet_Table_Address = kBACnetTableAddress;
    ASSERT_EQ(Put_Settings_Block(*state_, 0), 2048);
  }
  void compile(const Communication_Form& form) {
    ASSERT_TRUE(save_communication_form(form, path()));
    compile();
  }
  // Goes around the form, so a test can leave keys out or use values such as "fast" for the baud
  // rate.
  void compile_text(const std::string& xml) {
    test::write_file(path(), xml);
    compile();
  }

  Bytes bytes(std::size_t offset, std::size_t n) const {
    return Bytes(state_->Bank1.begin() + offset, state_->Bank1.begin() + offset + n);
  }
  std::uint32_t u32(std::size_t offset) const { return get_le32(state_->Bank1.data() + offset); }
  std::uint16_t u16(std::size_t offset) const { return get_le16(state_->Bank1.data() + offset); }
  // Keeps zero bytes in the result. Expected strings with zeros therefore need an explicit length,
  // or they would end at the first zero.
  std::string text(std::size_t offset, std::size_t n) const {
    const auto b = bytes(offset, n);
    return std::string(b.begin(), b.end());
  }

  test::TempDir dir_;
  // Null until one of the compile functions has run; the byte readers above depend on it.
  std::unique_ptr<Compile_State> state_;
};

Communication_Form bacnet_ip_form() {
  Communication_Form f;
  f.E_IP = {"192", "168", "0", "10"};
  f.E_SM = {"255", "255", "255", "0"};
  f.CB_EN_GAT = false;
  f.E_PORT = "47808";
  return f;
}

// Any mode other than "AES" selects DES. The hex switch stays on for both, although it matters for
// AES alone: DES stores the key text as it stands.
Communication_Form snmp_v3_form(const char* priv_mode) {
  Communication_Form f;
  f.CB_SNMP_Map_Type = 1;
  f.CB_SNMP_Version = 2;
  f.E_SNMP_User = "operator";
  f.CB_SNMP_Secure_Lev = 2;
  f.E_SNMP_Auth_Pass = "authpass";
  f.CB_SNMP_Auth_Mode = 1;  // SHA
  f.CB_SNMP_Priv_Mode = std::string(priv_mode) == "AES" ? 1 : 0;
  f.CB_SNMP_Priv_Pass_Hex = true;
  f.E_SNMP_Priv_Pass = "0A1bC2d3";
  return f;
}

TEST_F(SettingsBlock, BACnetIpParameters) {
  compile(bacnet_ip_form());
  // Address, mask and gateway, four bytes each with the first part first. The form has its gateway
  // switched off, which is stored as 255.255.255.255.
  EXPECT_EQ(bytes(304, 12), (Bytes{0xC0, 0xA8, 0x00, 0x0A, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
  // 47808 is 0xBAC0, stored low byte first.
  EXPECT_EQ(bytes(56, 2), (Bytes{0xC0, 0xBA}));
  EXPECT_EQ(state_->Bank1[96], 0x04);
  EXPECT_EQ(u32(252), 0x5C000u);
  EXPECT_EQ(state_->Bank_Type, 0);
  // Creation defaults of the window for the rest of BACnet/IP.
  EXPECT_EQ(u32(352), 47808u);
  EXPECT_EQ(u32(264), 1000u);
  EXPECT_EQ(text(80, 16), std::string("devicename1\0\0\0\0\0", 16));
  // The MS/TP MAC and instance are for MS/TP only.
  EXPECT_EQ(state_->Bank1[256], 0);
  EXPECT_EQ(u32(412), 0u);
}

// The two gateways have separate switches and fields: bytes 312 to 315 for BACnet/IP and 48 to 51
// for SNMP.
TEST_F(SettingsBlock, GatewayKeptOnlyWhenEnabled) {
  Communication_Form f = bacnet_ip_form();
  f.CB_EN_GAT = true;
  f.E_GAT = {"10", "0", "0", "254"};
  f.CB_SNMP_En_Gat = true;
  f.E_SNMP_GAT = {"172", "16", "0", "1"};
  compile(f);
  EXPECT_EQ(bytes(312, 4), (Bytes{10, 0, 0, 254}));
  EXPECT_EQ(bytes(48, 4), (Bytes{172, 16, 0, 1}));
}

TEST_F(SettingsBlock, BACnetMstpParameters) {
  // Starts from the form with IP values on purpose: once the type is MS/TP, the address, mask and
  // gateway must not reach the block.
  Communication_Form f = bacnet_ip_form();
  f.CB_BACnet_Type = 1;
  f.CB_BACnet_Ser_Baud = 3;
  f.CB_BACnet_Ser_Parity = 2;
  f.E_BACnet_Ser_ID = "5";
  f.E_BACnet_Ser_Name_Station = "mstpname";
  f.E_BACnet_Ser_MaxMaster = "127";
  f.E_BACnet_Ser_MaxInfoFrames = "100";
  f.E_BACnetSer_Dev_Ide = "4194303";
  compile(f);
  // Baud index 3 means 57600, which is 0xE100.
  EXPECT_EQ(bytes(12, 4), (Bytes{0x00, 0xE1, 0x00, 0x00}));
  EXPECT_EQ(bytes(18, 2), (Bytes{0x02, 0x00}));
  EXPECT_EQ(state_->Bank1[256], 5);
  EXPECT_EQ(state_->Bank1[257], 127);
  EXPECT_EQ(state_->Bank1[258], 100);
  EXPECT_EQ(u32(412), 4194303u);
  EXPECT_EQ(state_->Bank1[96], 0x20);
  EXPECT_EQ(bytes(304, 12), Bytes(12, 0));
  // 0x2711 is 10001, the value from Default_Settings. The form's 47808 is not taken over, since
  // the port is read for type 0 only.
  EXPECT_EQ(bytes(56, 2), (Bytes{0x11, 0x27}));
  EXPECT_EQ(u32(352), 0u);  // BACnet/IP instance and time-out are for type 0 only
  EXPECT_EQ(u32(264), 0u);
  EXPECT_EQ(text(80, 9), std::string("mstpname\0", 9));
  EXPECT_EQ(state_->Bank_Type, 1);
}

TEST_F(SettingsBlock, BaudIndexes) {
  // Indexes 0 to 5 choose a rate; a number outside that range or a text that is no number gives
  // 115200. Without any ParGen.xml the rate is 9600 instead.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"0", 9600}, {"1", 19200}, {"2", 38400}, {"3", 57600}, {"4", 76800},
      {"5", 115200}, {"9", 115200}, {"-1", 115200}, {"fast", 115200}};
  for (const auto& [index, baud] : cases) {
    SCOPED_TRACE(index);
    compile_text(test::par_gen_text({{"BACnet_Master_Ser_Baud", index}}));
    EXPECT_EQ(u32(12), baud);
  }
}

// The SNMP flags word (byte 432) and the version-3 fields (user 488, authentication 508,
// privacy 524) for each version, security level and mode, from a version-3 form with SHA,
// AES and a hex privacy key "0A1bC2d3".
TEST_F(SettingsBlock, SnmpVersionsSecurityLevelsAndModes) {
  // Each pair of hex digits gives one byte, in capital or small letters, and the rest of the
  // 16-byte field is zero.
  Bytes key{0x0A, 0x1B, 0xC2, 0xD3};
  key.resize(16, 0);
  // Takes a string_view so that a literal given with its length keeps the closing zero byte, which
  // is then compared too.
  const auto chars = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
  struct Field {
    std::size_t offset;
    Bytes expected;
  };
  struct Case {
    const char* what;
    const char* priv_mode;
    int version, security_level, auth_mode;
    std::uint32_t flags;
    std::vector<Field> fields;
  };
  // 0x2B4 is the sum of 0x004 for version 3, 0x010 for authentication, 0x020 for privacy, 0x080
  // for SHA and 0x200 for AES. DES sets 0x100 in place of 0x200, which gives 0x1B4. MD5 sets 0x040
  // in place of 0x080, so authentication without privacy gives 0x054. The 52 zero bytes of the
  // first case are the user, authentication and privacy fields together: 20, 16 and 16.
  const Case cases[] = {
      {"version 2 leaves the version-3 fields empty", "AES", 1, 2, 1, 0x002u, {{488, Bytes(52, 0)}}},
      {"version 3, SHA and AES with a hex key", "AES", 2, 2, 1, 0x2B4u,
       {{524, key}, {488, chars({"operator\0", 9})}, {508, chars({"authpass\0", 9})}}},
      {"DES stores the privacy text", "DES", 2, 2, 1, 0x1B4u, {{524, chars({"0A1bC2d3\0", 9})}}},
      {"no authentication", "AES", 2, 0, 1, 0x004u, {{508, Bytes(32, 0)}}},
      {"authentication with MD5, no privacy", "AES", 2, 1, 0, 0x054u, {{524, Bytes(16, 0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Communication_Form f = snmp_v3_form(c.priv_mode);
    f.CB_SNMP_Version = c.version;
    f.CB_SNMP_Secure_Lev = c.security_level;
    f.CB_SNMP_Auth_Mode = c.auth_mode;
    compile(f);
    EXPECT_EQ(u32(432), c.flags);
    for (const Field& field : c.fields) EXPECT_EQ(bytes(field.offset, field.expected.size()), field.expected) << field.offset;
  }
}

TEST_F(SettingsBlock, HexKeyPairsThatAreNoNumberGiveZero) {
  // The security level and the mode are written with spaces and small letters and must still be
  // recognised; otherwise the key field would stay empty.
  compile_text(test::par_gen_text({{"SNMP_VERSION3", "1"},
                                   {"SNMP_VER3_SECURITY_LEVEL", " auth priv "},
                                   {"SNMP_VER3_PRIVACY_MODE", "aes"},
                                   {"SNMP_VER3_PRIVACY_HEX", "1"},
                                   {"SNMP_VER3_PRIVACY", "FFg1017"}}));
  Bytes key{0xFF, 0x00, 0x01};  // "g1" is no number; the odd last digit is ignored
  key.resize(16, 0);
  EXPECT_EQ(bytes(524, 16), key);
}

TEST_F(SettingsBlock, LongTextsAreCutAtTheirField) {
  compile_text(test::par_gen_text({
      {"BACnet_Master_IP_Device_Name", "abcdefghijklmnopqrst"},
      {"SNMP_Name_of_Station", "ABCDEFGHIJKLMNOPQRST"},
      {"SNMP_Contact", "0123456789abcdef"},
      {"SNMP_Location", "0123456789abcdefXYZ"},
      {"SNMP_VERSION3", "1"},
      {"SNMP_VER3_USER", "uuuuuuuuuuuuuuuuuuuuuuuuu"},
      {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
      {"SNMP_VER3_AUTHORITY", "aaaaaaaaaaaaaaaaaaaaaaaaa"},
      {"SNMP_VER3_PRIVACY_MODE", "AES"},
      {"SNMP_VER3_PRIVACY_HEX", "1"},
      {"SNMP_VER3_PRIVACY", std::string(40, '7')},
  }));
  // The two names are cut at 15 characters so that a zero byte always closes them. Contact,
  // location, user and password may fill their fields to the last byte, so a reader has to stop at
  // the field's length.
  EXPECT_EQ(text(80, 16), std::string("abcdefghijklmno\0", 16));
  EXPECT_EQ(text(440, 16), std::string("ABCDEFGHIJKLMNO\0", 16));
  EXPECT_EQ(text(456, 16), "0123456789abcdef");  // a full field has no zero byte
  EXPECT_EQ(text(472, 16), "0123456789abcdef");
  EXPECT_EQ(text(488, 20), std::string(20, 'u'));
  EXPECT_EQ(text(508, 16), std::string(16, 'a'));
  // Forty digits make twenty bytes of 0x77, of which the first sixteen are stored.
  EXPECT_EQ(bytes(524, 16), Bytes(16, 0x77));
  EXPECT_EQ(bytes(540, 16), Bytes(16, 0));  // nothing past the last field
}

TEST_F(SettingsBlock, CharactersAreStoredAsTheirLowByte) {
  compile_text(test::par_gen_text({{"SNMP_Location", "Z\xC3\xBCrich \xE2\x82\xAC"}}));  // Zürich €
  // The umlaut is U+00FC and keeps FC; the euro sign is U+20AC and keeps AC. Each takes one byte
  // in the field, however many it had in the UTF-8 text.
  EXPECT_EQ(text(472, 9), std::string("Z\xFCrich \xAC\0", 9));
}

TEST_F(SettingsBlock, NumbersKeepTheirLowBits) {
  compile_text(test::par_gen_text({{"BACnet_Master_Type", "1"},
                                   {"BACnet_Master_Ser_MAC_Address", "300"},
                                   {"BACnet_Master_Ser_Dev_Instance", "-1"},
                                   {"BACnet_Master_Port", "70000"},
                                   {"BACnet_Master_Ser_Max_Info_Frames", "many"}}));
  // 300 is 0x12C, so 0x2C or 44 remains. The instance -1 becomes the 32-bit number with all bits
  // set.
  EXPECT_EQ(state_->Bank1[256], 300 & 0xFF);
  EXPECT_EQ(u32(412), 0xFFFFFFFFu);
  EXPECT_EQ(u16(56), 10001u);  // the port is read for BACnet/IP only
  EXPECT_EQ(state_->Bank1[258], 1);  // not a number: the default
}

TEST_F(SettingsBlock, WithoutParGen) {
  // No file exists at the path, and Read_ParGen still succeeds. What is checked here are therefore
  // the values of Default_Settings, which differ from those for a missing key: port 10001 and not
  // 47808, no device name and no type flag.
  compile();
  EXPECT_EQ(state_->Bank_Type, 0);
  EXPECT_EQ(bytes(40, 12), (Bytes{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(u16(56), 10001u);
  EXPECT_EQ(u32(12), 9600u);
  EXPECT_EQ(state_->Bank1[96], 0);
  EXPECT_EQ(u16(52), 10000u);
  EXPECT_EQ(state_->Bank1[98], 16);
  EXPECT_EQ(bytes(80, 16), Bytes(16, 0));
  EXPECT_EQ(u32(432), 0u);
}

// A document whose first node is a comment has no root: every key takes the compiler's
// key-absent default, unlike a missing document.
TEST_F(SettingsBlock, CommentFirstDocumentGivesKeyDefaults) {
  compile_text("<!--x--><Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>");
  // The document says type 1, but without a root the key is not found, so type 0 and its flag 0x04
  // result.
  EXPECT_EQ(state_->Bank_Type, 0);
  EXPECT_EQ(state_->Bank1[96], 0x04);
  EXPECT_EQ(bytes(304, 12), (Bytes{192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(u16(56), 47808u);
  EXPECT_EQ(text(80, 12), std::string("devicename1\0", 12));
  EXPECT_EQ(u32(12), 115200u);
  EXPECT_EQ(state_->Bank1[258], 1);
  EXPECT_EQ(bytes(40, 12), (Bytes{192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(text(440, 12), std::string("SNMPdevice1\0", 12));
}

TEST_F(SettingsBlock, OtherTypesGetNoFlagAndKeepTheirNumber) {
  compile_text(test::par_gen_text({{"BACnet_Master_Type", "2"}}));
  // Type 2 has the flag 0x02 of its own. Type 3 has none, yet its number is still kept in
  // Bank_Type.
  EXPECT_EQ(state_->Bank1[96], 0x02);
  compile_text(test::par_gen_text({{"BACnet_Master_Type", "3"}}));
  EXPECT_EQ(state_->Bank1[96], 0);
  EXPECT_EQ(state_->Bank_Type, 3);
}

TEST_F(SettingsBlock, ChecksumIsTheByteSumAndReservedBytesStayZero) {
  Communication_Form f = snmp_v3_form("AES");
  f.E_SNMP_Contact = "contact";
  compile(f);
  const std::uint8_t* b = state_->Bank1.data();
  // The start value is a 32-bit zero because accumulate adds in the type of that value. At most
  // 2044 * 255 = 521220 can result, so the sum does not overflow.
  EXPECT_EQ(u32(2044), std::accumulate(b, b + 2044, std::uint32_t{0}));
  EXPECT_EQ(u32(0), 125000u);
  // The range stops at 2044, where the checksum itself begins.
  EXPECT_EQ(bytes(540, 2044 - 540), Bytes(2044 - 540, 0));
  EXPECT_EQ(bytes(100, 152), Bytes(152, 0));
}

TEST_F(SettingsBlock, MalformedDocumentIsReported) {
  test::write_file(path(), "<Par_Gen><BACnet_Master_Type>1</Par_Gen>");
  // Uses its own state and calls the steps directly, since compile() would report the expected
  // read error as a test failure.
  Compile_State state;
  Default_Settings(state);
  const Status s = Read_ParGen(state, path());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("ParGen.xml"), std::string::npos) << s.error();
}

// The dump, the twin and the device's checks and summary read the block only through
// Get_Settings_Block: every field Put_Settings_Block writes comes back as it went in.
TEST(SettingsBlockReadBack, GetGivesBackEveryFieldPutWrote) {
  auto state = std::make_unique<Compile_State>();
  Settings_Values& s = state->Settings;
  // Fields next to each other get different values, so two that were swapped or shifted would
  // show. Several texts fill their fields completely, such as the 20 characters of the user, and
  // the privacy key needs its explicit length because it contains a zero byte.
  s = {.Fixed_0 = 0x01020304, .Ser_Baud = 38400, .Fixed_16 = 0x0506, .Ser_Parity = 2,
       .SNMP_IP = {10, 1, 2, 3}, .SNMP_SM = {255, 255, 0, 0}, .SNMP_GAT = {10, 1, 0, 1},
       .Fixed_52 = 10000, .Fixed_54 = 10002, .BACnet_Port = 47809, .Fixed_60 = 9601, .Fixed_64 = 9,
       .Device_Name = "boiler room 1234",  // the whole field, no zero byte left
       .BACnet_Type_Flags = bacnet_type_flag::MSTP, .Fixed_98 = 16, .BACnet_Table_Address = kBACnetTableAddress,
       .Ser_MAC_Address = 7, .Ser_Max_Master = 127, .Ser_Max_Info_Frames = 3, .TimeOut_Polling = 250,
       .BACnet_IP = {127, 0, 0, 9}, .BACnet_SM = {255, 0, 0, 0}, .BACnet_GAT = {127, 0, 0, 1},
       .BACnet_Dev_Instance = 4194302, .Ser_Dev_Instance = 12,
       .SNMP_Flags = snmp_flag::Version3 | snmp_flag::Auth | snmp_flag::Priv | snmp_flag::Auth_SHA | snmp_flag::Priv_AES,
       .SNMP_Name = "twin", .SNMP_Contact = "ops", .SNMP_Location = "cellar", .SNMP_User = "an engineer of 20 ch",
       .SNMP_Auth_Pass = "authpass1", .SNMP_Privacy = std::string("\x12\x00\x34", 3)};
  state->BACnet_Record_Count = 1024;
  state->SNMP_Read_Count = 3;
  state->SNMP_Write_Count = 256;
  state->SNMP_Read_Address = kSNMPReadAddress;
  state->SNMP_Write_Address = kSNMPWriteAddress;
  ASSERT_EQ(Put_Settings_Block(*state, 0), 2048);

  const std::span<const std::uint8_t> block(state->Bank1.data(), kSettingsBlockSize);
  const Settings_Block back = Get_Settings_Block(block);
  // A key with a zero byte reads as the text before it; its bytes stay whole beside it.
  EXPECT_EQ(back.SNMP_Privacy_Bytes, (std::array<std::uint8_t, 16>{0x12, 0x00, 0x34}));
  // The one field that does not come back as it went in is the key's text, which ends before its
  // zero byte; the other fields are compared unchanged.
  Settings_Values expected = s;
  expected.SNMP_Privacy = "\x12";
  EXPECT_EQ(back.values, expected);
  EXPECT_EQ(back.BACnet_Record_Count, 1024u);
  EXPECT_EQ(back.SNMP_Read_Count, 3u);
  EXPECT_EQ(back.SNMP_Write_Count, 256u);
  EXPECT_EQ(back.SNMP_Read_Address, kSNMPReadAddress);
  EXPECT_EQ(back.SNMP_Write_Address, kSNMPWriteAddress);
  // The block passed here already contains its stored checksum. The sums agree because the
  // calculation leaves those last four bytes out.
  EXPECT_EQ(back.Checksum, Settings_Checksum(block));

  // Defaults come back too: a block of a project without ParGen.xml.
  Compile_State defaults;
  Default_Settings(defaults);
  Put_Settings_Block(defaults, 0);
  // The whole bank is passed here, not just one block; the reader takes the settings from its
  // beginning.
  EXPECT_EQ(Get_Settings_Block(std::span<const std::uint8_t>(defaults.Bank1)).values, defaults.Settings);
}

}  // namespace
}  // namespace mosaicor
