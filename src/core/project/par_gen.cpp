/*
 * Writes ParGen.xml from a full set of values, loads it back and turns its texts into the numbers
 * and addresses that other code needs. Values, element names and ParGen_Key are tied together by
 * position alone. ParGen_Document::load keeps a missing file apart from a failed read; key() and
 * number() then turn an absent key into nullopt or a fallback. The functions that take a document
 * work on what is already loaded, while those that take a path read the file again at each call.
 */
#include "core/project/par_gen.h"

#include <filesystem>

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/paths.h"
#include "core/project/document_saving.h"

namespace mosaicor {

// The order must be that of par_gen::Key, since the writer and key() both index this list. The
// compiler refuses a name too many, but one too few would leave a null pointer at the end.
const std::array<const char*, kParGenKeyCount>& ParGen_Key_Names() {
  static const std::array<const char*, kParGenKeyCount> names = {
      "BACnet_Master_Type",
      "BACnet_Master_IP1", "BACnet_Master_IP2", "BACnet_Master_IP3", "BACnet_Master_IP4",
      "BACnet_Master_SM1", "BACnet_Master_SM2", "BACnet_Master_SM3", "BACnet_Master_SM4",
      "BACnet_Master_EN_GAT",
      "BACnet_Master_GAT1", "BACnet_Master_GAT2", "BACnet_Master_GAT3", "BACnet_Master_GAT4",
      "BACnet_Master_Port",
      "BACnet_Master_IP_Device_Name",
      "BACnet_Master_Dev_Instance",
      "BACnet_Master_TimeOut_Polling",
      "BACnet_Master_Ser_Baud",
      "BACnet_Master_Ser_Par",
      "BACnet_Master_Ser_Device_Name",
      "BACnet_Master_Ser_MAC_Address",
      "BACnet_Master_Ser_Max_Master",
      "BACnet_Master_Ser_Max_Info_Frames",
      "BACnet_Master_Ser_Dev_Instance",
      "SNMP_IP1", "SNMP_IP2", "SNMP_IP3", "SNMP_IP4",
      "SNMP_SM1", "SNMP_SM2", "SNMP_SM3", "SNMP_SM4",
      "SNMP_GAT1", "SNMP_GAT2", "SNMP_GAT3", "SNMP_GAT4",
      "SNMP_EN_GAT",
      "SNMP_Name_of_Station",
      "SNMP_Contact",
      "SNMP_Location",
      "SNMP_MapType",
      "SNMP_VERSION1", "SNMP_VERSION2", "SNMP_VERSION3",
      "SNMP_VER3_USER",
      "SNMP_VER3_SECURITY_LEVEL",
      "SNMP_VER3_AUTHORITY",
      "SNMP_VER3_AUTHORITY_MODE",
      "SNMP_VER3_PRIVACY",
      "SNMP_VER3_PRIVACY_MODE",
      "SNMP_VER3_PRIVACY_HEX",
  };
  return names;
}

// Starts from an empty document, so nothing of an earlier file is carried over. An empty value
// still gets its element.
Status Write_ParGen(const std::string& path, const ParGen_Values& values) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Par_Gen");
  const auto& names = ParGen_Key_Names();
  for (std::size_t k = 0; k < kParGenKeyCount; ++k)
    root.append_child(names[k]).text().set(values[k].c_str());
  append_version_comment(doc);
  return save_xml(doc, path, FileAccess::OwnerOnly);
}

Result<ParGen_Document> ParGen_Document::load(const std::string& path) {
  ParGen_Document d;
  std::error_code ec;
  // Asked first because a missing file is an ordinary state, seen later as exists() == false; a
  // failure after this line goes to the caller as an error.
  if (!std::filesystem::exists(file_path(path), ec)) return d;
  if (Status s = check_document_read(path); !s) return Result<ParGen_Document>::failure(s);
  auto loaded = XmlDocument::load_file(path);
  if (!loaded) return Result<ParGen_Document>::failure(loaded);
  d.doc_ = std::move(*loaded);
  return d;
}

std::optional<std::string> ParGen_Document::key(ParGen_Key k) const {
  if (!doc_) return std::nullopt;
  return child_text(doc_->root(), ParGen_Key_Names()[k]);
}

int ParGen_Document::number(ParGen_Key k, int fallback) const {
  const auto t = key(k);
  return t ? read_integer_or(*t, fallback) : fallback;
}

// Two layers: a failure means the file could not be loaded, an empty optional inside a success
// means there is no such key.
Result<std::optional<std::string>> Read_ParGen_Key(const std::string& path, ParGen_Key k) {
  auto doc = ParGen_Document::load(path);
  if (!doc) return Result<std::optional<std::string>>::failure(doc);
  return doc->key(k);
}

// A text that matches neither name, an empty one included, gives 0 without an error; " auth priv "
// gives 2.
int Security_Level_Code(std::string_view text) {
  const std::string t = normalized(text);
  if (t == "AUTH NOPRIV") return 1;
  if (t == "AUTH PRIV") return 2;
  return 0;
}

int Auth_Mode_Code(std::string_view text) { return normalized(text) == "SHA" ? 1 : 0; }

int Priv_Mode_Code(std::string_view text) { return normalized(text) == "AES" ? 1 : 0; }

// The order of the tests matters: a missing file has no root either, so without the first test it
// would give 0 under the Project rule instead of 1.
int map_type_of(const ParGen_Document& doc, Map_Type_Rule rule) {
  if (!doc.exists()) return 1;
  if (!doc.has_root()) return rule == Map_Type_Rule::Main_Window ? 1 : 0;
  return doc.number(par_gen::SNMP_MapType, 0);
}

Result<int> Read_Map_Type(const std::string& par_gen_path, Map_Type_Rule rule) {
  auto doc = ParGen_Document::load(par_gen_path);
  if (!doc) return Result<int>::failure(doc);
  return map_type_of(*doc, rule);
}

// The reason for a failed read is dropped here; a caller that has to report it needs
// Get_Map_Type_164.
int table_window_map_type(const std::string& par_gen_path) {
  const Result<int> map_type = Get_Map_Type_164(par_gen_path);
  return map_type ? *map_type : 1;
}

int bacnet_type_of(const ParGen_Document& doc) { return doc.number(par_gen::BACnet_Master_Type, 0); }

// Not checked for range: a key of "70000" comes back as 70000 and becomes 47808 only in
// bacnet_network_port.
int bacnet_port_of(const ParGen_Document& doc) { return doc.number(par_gen::BACnet_Master_Port, 47808); }

int bacnet_network_port(int port) { return port >= 1 && port <= 65535 ? port : 47808; }

std::uint32_t mstp_baud_rate(std::int32_t index) {
  switch (index) {
    case 0: return 9600;
    case 1: return 19200;
    case 2: return 38400;
    case 3: return 57600;
    case 4: return 76800;
    default: return 115200;
  }
}

Mstp_Line mstp_line_of(const ParGen_Document& doc) {
  // Unlike ParGen_Document::number, this keeps "absent or no number" apart from a real 0, which
  // the optional mac and max_master pass on.
  const auto number = [&](ParGen_Key key) -> std::optional<int> {
    const std::optional<std::string> text = doc.key(key);
    if (!text) return std::nullopt;
    return read_integer(*text);
  };
  Mstp_Line line;
  // 5 is no case of mstp_baud_rate and so takes its default, 115200, the same rate a fresh
  // Mstp_Line starts with. An index of 2 gives 38400.
  line.baud = mstp_baud_rate(number(par_gen::BACnet_Master_Ser_Baud).value_or(5));
  line.mac = number(par_gen::BACnet_Master_Ser_MAC_Address);
  line.max_master = number(par_gen::BACnet_Master_Ser_Max_Master);
  return line;
}

std::string own_address_of(const ParGen_Document& doc) {
  // An absent type counts as 0, so a missing file gives the BACnet/IP default, 192.168.0.10.
  const bool bacnet_ip = bacnet_type_of(doc) == 0;
  const ParGen_Key first = bacnet_ip ? par_gen::BACnet_Master_IP1 : par_gen::SNMP_IP1;
  const Default_Octets& fallback = bacnet_ip ? kDefaultBACnetIP : kDefaultSNMPIP;
  std::string address;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) address += '.';
    address += doc.key(static_cast<ParGen_Key>(first + i)).value_or(fallback[i]);
  }
  return address;
}

}  // namespace mosaicor
