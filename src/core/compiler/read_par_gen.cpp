// The settings pass: ParGen.xml into the settings values. The window validated the
// document; every number is taken as it stands, by its low bits, with no range check.
#include <optional>

#include "core/common/integer_text.h"
#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"
#include "core/common/utf16.h"
#include "core/compiler/text_field.h"
#include "core/project/par_gen.h"

namespace mosaicor {
namespace {

using namespace par_gen;

// Pairs each key lookup with the fallback for a missing key. It keeps only a reference, so the
// document must outlive the reader.
class Key_Reader {
 public:
  explicit Key_Reader(const ParGen_Document& doc) : doc_(doc) {}

  std::optional<std::string> text(ParGen_Key k) const { return doc_.key(k); }
  std::string text_or(ParGen_Key k, std::string_view fallback) const {
    return text(k).value_or(std::string(fallback));
  }
  std::int32_t number(ParGen_Key k, std::int32_t fallback) const { return doc_.number(k, fallback); }
  const ParGen_Document& document() const { return doc_; }
  // Compares the whole text: a missing key, "01" or "true" does not match "1".
  bool is_exactly(ParGen_Key k, std::string_view value) const {
    const auto t = text(k);
    return t && *t == value;
  }
  // Relies on the four octet keys being consecutive enumerators, starting at `first`. Each octet
  // has its own fallback and keeps its low 8 bits, so 256 becomes 0.
  Ipv4Bytes address(ParGen_Key first, Ipv4Bytes fallback) const {
    Ipv4Bytes ip{};
    for (std::size_t i = 0; i < 4; ++i)
      ip[i] = static_cast<std::uint8_t>(number(static_cast<ParGen_Key>(first + i), fallback[i]));
    return ip;
  }

 private:
  const ParGen_Document& doc_;
};

constexpr Ipv4Bytes kNoGateway{255, 255, 255, 255};

int hex_digit(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits a byte, 0 for a pair that is not hexadecimal; a last odd digit is ignored and
// the key never grows past its field.
std::string privacy_key_bytes(std::string_view text) {
  const std::u16string units = utf16_units(text);
  std::string key;
  // Needs both digits of a pair, so "1A2" yields the single byte 0x1A.
  for (std::size_t k = 0; 2 * k + 1 < units.size() && key.size() < kPassFieldWidth; ++k) {
    const int hi = hex_digit(units[2 * k]);
    const int lo = hex_digit(units[2 * k + 1]);
    // "3F" gives 3 * 16 + 15 = 63. A bad pair still takes up its byte, so the bytes after it keep
    // their positions. The key may contain zero bytes, so its length counts, not a terminator.
    key.push_back(static_cast<char>(hi < 0 || lo < 0 ? 0 : hi * 16 + lo));
  }
  return key;
}

void read_bacnet(const Key_Reader& r, Settings_Values& s, std::int32_t type) {
  if (type == 0) s.BACnet_Type_Flags = bacnet_type_flag::IP;
  else if (type == 1) s.BACnet_Type_Flags = bacnet_type_flag::MSTP;
  else if (type == 2) s.BACnet_Type_Flags = bacnet_type_flag::Type_2;

  if (type == 0) {
    s.BACnet_IP = r.address(BACnet_Master_IP1, {192, 168, 0, 10});
    s.BACnet_SM = r.address(BACnet_Master_SM1, {255, 255, 255, 0});
    s.BACnet_GAT = r.address(BACnet_Master_GAT1, {192, 168, 0, 1});
    const auto enabled = r.text(BACnet_Master_EN_GAT);
    if (!enabled || *enabled == "0") s.BACnet_GAT = kNoGateway;
    s.BACnet_Port = static_cast<std::uint16_t>(bacnet_port_of(r.document()));  // its low bits
  }
  const ParGen_Key name_key = type == 0 ? BACnet_Master_IP_Device_Name : BACnet_Master_Ser_Device_Name;
  s.Device_Name = Text_Field_Bytes(r.text_or(name_key, "devicename1"), kNameMaxCharacters);
  if (type == 0) {
    s.BACnet_Dev_Instance = static_cast<std::uint32_t>(r.number(BACnet_Master_Dev_Instance, 0));
    s.TimeOut_Polling = static_cast<std::uint32_t>(r.number(BACnet_Master_TimeOut_Polling, 0));
  }
  s.Ser_Baud = mstp_baud_rate(r.number(BACnet_Master_Ser_Baud, 5));
  s.Ser_Parity = static_cast<std::uint16_t>(r.number(BACnet_Master_Ser_Par, 0));
  if (type != 0) {
    s.Ser_MAC_Address = static_cast<std::uint8_t>(r.number(BACnet_Master_Ser_MAC_Address, 0));
    s.Ser_Dev_Instance = static_cast<std::uint32_t>(r.number(BACnet_Master_Ser_Dev_Instance, 0));
  }
  s.Ser_Max_Master = static_cast<std::uint8_t>(r.number(BACnet_Master_Ser_Max_Master, 0));
  s.Ser_Max_Info_Frames = static_cast<std::uint8_t>(r.number(BACnet_Master_Ser_Max_Info_Frames, 1));
}

// Does not depend on the bank type. The flags are collected in a local and stored at the end, so
// they replace the old value as a whole.
void read_snmp(const Key_Reader& r, Settings_Values& s) {
  s.SNMP_IP = r.address(SNMP_IP1, {192, 168, 0, 5});
  s.SNMP_SM = r.address(SNMP_SM1, {255, 255, 255, 0});
  s.SNMP_GAT = r.is_exactly(SNMP_EN_GAT, "1") ? r.address(SNMP_GAT1, {192, 168, 0, 1}) : kNoGateway;
  s.SNMP_Name = Text_Field_Bytes(r.text_or(SNMP_Name_of_Station, "SNMPdevice1"), kNameMaxCharacters);
  s.SNMP_Contact = Text_Field_Bytes(r.text_or(SNMP_Contact, ""), kNameFieldWidth);
  s.SNMP_Location = Text_Field_Bytes(r.text_or(SNMP_Location, ""), kNameFieldWidth);

  std::uint32_t flags = 0;
  if (r.is_exactly(SNMP_VERSION1, "1")) flags |= snmp_flag::Version1;
  if (r.is_exactly(SNMP_VERSION2, "1")) flags |= snmp_flag::Version2;
  if (r.is_exactly(SNMP_VERSION3, "1")) flags |= snmp_flag::Version3;
  // Without version 3 the user and pass phrase fields are not touched, and no authentication or
  // privacy flag is set.
  if (flags & snmp_flag::Version3) {
    s.SNMP_User = Text_Field_Bytes(r.text_or(SNMP_VER3_USER, ""), kUserFieldWidth);
    // Level 1 sets Auth, level 2 and above sets Auth and Priv, so privacy never appears without
    // authentication.
    const int level = Security_Level_Code(r.text_or(SNMP_VER3_SECURITY_LEVEL, ""));
    if (level >= 1) flags |= snmp_flag::Auth;
    if (level >= 2) flags |= snmp_flag::Priv;
    if (flags & snmp_flag::Auth) {
      s.SNMP_Auth_Pass = Text_Field_Bytes(r.text_or(SNMP_VER3_AUTHORITY, ""), kPassFieldWidth);
      // Code 1 selects SHA and every other code MD5; the privacy mode below falls back to DES in
      // the same way.
      flags |= Auth_Mode_Code(r.text_or(SNMP_VER3_AUTHORITY_MODE, "")) == 1 ? snmp_flag::Auth_SHA
                                                                           : snmp_flag::Auth_MD5;
    }
    if (flags & snmp_flag::Priv) {
      const bool aes = Priv_Mode_Code(r.text_or(SNMP_VER3_PRIVACY_MODE, "")) == 1;
      flags |= aes ? snmp_flag::Priv_AES : snmp_flag::Priv_DES;
      const std::string privacy = r.text_or(SNMP_VER3_PRIVACY, "");
      // Hexadecimal input counts only together with AES. With DES the text is stored as a pass
      // phrase even when the hex key is "1".
      s.SNMP_Privacy = aes && r.is_exactly(SNMP_VER3_PRIVACY_HEX, "1")
                           ? privacy_key_bytes(privacy)
                           : Text_Field_Bytes(privacy, kPassFieldWidth);
    }
  }
  s.SNMP_Flags = flags;
}

}  // namespace

// Overwrites only part of the settings, so Default_Settings has to run first, as Compile_Banks
// does. Compile_Banks also replaces the table address set here after this call.
void Read_ParGen(Compile_State& state, const ParGen_Document& doc) {
  state.Bank_Type = 0;
  state.Settings.Fixed_98 = 16;
  state.Settings.Fixed_52 = 10000;
  state.Settings.BACnet_Table_Address = kBACnetTableAddressDefault;
  // A document that does not exist is no error: the bank type stays 0 and the other settings keep
  // their defaults.
  if (!doc.exists()) return;

  const Key_Reader r(doc);
  const std::int32_t type = bacnet_type_of(doc);
  // Stored as it stands, even outside 0 to 2; the BACnet record pass that follows uses it for the
  // device addresses.
  state.Bank_Type = type;
  read_bacnet(r, state.Settings, type);
  read_snmp(r, state.Settings);
}

Status Read_ParGen(Compile_State& state, const std::string& par_gen_path) {
  auto doc = ParGen_Document::load(par_gen_path);
  // A failed load returns before `state` is changed.
  if (!doc) return doc.status();
  Read_ParGen(state, *doc);
  return {};
}

}  // namespace mosaicor
