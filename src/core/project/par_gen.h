#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/common/xml_document.h"

namespace mosaicor {

// ParGen.xml: the communication settings of a project, 52 keys under the root Par_Gen.
inline constexpr std::size_t kParGenKeyCount = 52;

// The keys in the order the writer emits them: par_gen::SNMP_MapType and so on.
namespace par_gen {
enum Key : std::size_t {
  BACnet_Master_Type,
  BACnet_Master_IP1, BACnet_Master_IP2, BACnet_Master_IP3, BACnet_Master_IP4,
  BACnet_Master_SM1, BACnet_Master_SM2, BACnet_Master_SM3, BACnet_Master_SM4,
  BACnet_Master_EN_GAT,
  BACnet_Master_GAT1, BACnet_Master_GAT2, BACnet_Master_GAT3, BACnet_Master_GAT4,
  BACnet_Master_Port,
  BACnet_Master_IP_Device_Name,
  BACnet_Master_Dev_Instance,
  BACnet_Master_TimeOut_Polling,
  BACnet_Master_Ser_Baud,
  BACnet_Master_Ser_Par,
  BACnet_Master_Ser_Device_Name,
  BACnet_Master_Ser_MAC_Address,
  BACnet_Master_Ser_Max_Master,
  BACnet_Master_Ser_Max_Info_Frames,
  BACnet_Master_Ser_Dev_Instance,
  SNMP_IP1, SNMP_IP2, SNMP_IP3, SNMP_IP4,
  SNMP_SM1, SNMP_SM2, SNMP_SM3, SNMP_SM4,
  SNMP_GAT1, SNMP_GAT2, SNMP_GAT3, SNMP_GAT4,
  SNMP_EN_GAT,
  SNMP_Name_of_Station,
  SNMP_Contact,
  SNMP_Location,
  SNMP_MapType,
  SNMP_VERSION1, SNMP_VERSION2, SNMP_VERSION3,
  SNMP_VER3_USER,
  SNMP_VER3_SECURITY_LEVEL,
  SNMP_VER3_AUTHORITY,
  SNMP_VER3_AUTHORITY_MODE,
  SNMP_VER3_PRIVACY,
  SNMP_VER3_PRIVACY_MODE,
  SNMP_VER3_PRIVACY_HEX,
};
}  // namespace par_gen
using ParGen_Key = par_gen::Key;

// Element name of each key, indexed by ParGen_Key.
const std::array<const char*, kParGenKeyCount>& ParGen_Key_Names();

// The 52 values as text, indexed by ParGen_Key.
using ParGen_Values = std::array<std::string, kParGenKeyCount>;

// Replaces the whole file: root, the 52 keys in order, the comment "SW_VERSION = 1.203".
// Written readable by its owner only: it holds the SNMPv3 pass phrases in the clear.
Status Write_ParGen(const std::string& path, const ParGen_Values& values);

// A loaded ParGen.xml, or the absence of one. Keys are found among the root's children by
// exact name; a document whose first node is not an element has no keys.
class ParGen_Document {
 public:
  // A missing file gives a document that does not exist; one that is not well-formed
  // XML gives the XML reader's error.
  static Result<ParGen_Document> load(const std::string& path);

  bool exists() const { return doc_.has_value(); }
  bool has_root() const { return doc_ && doc_->root(); }
  // The key's text; nullopt when there is no document or no such key.
  std::optional<std::string> key(ParGen_Key k) const;
  // The key read as an integer; `fallback` when absent or no number.
  int number(ParGen_Key k, int fallback) const;

 private:
  std::optional<XmlDocument> doc_;
};

// Reads one key: nullopt when the file does not exist or the root has no such child.
Result<std::optional<std::string>> Read_ParGen_Key(const std::string& path, ParGen_Key k);

// SNMPv3 name-to-code rules (text trimmed, upper-cased):
int Security_Level_Code(std::string_view text);  // "AUTH NOPRIV" 1, "AUTH PRIV" 2, else 0
int Auth_Mode_Code(std::string_view text);       // "SHA" 1, else 0 (MD5)
int Priv_Mode_Code(std::string_view text);       // "AES" 1, else 0 (DES)

// The SNMP map type of a project: SNMP_MapType read as an integer (0 for a non-number).
// No document gives 1 and no key 0 under both rules; they differ on a document whose
// first node is no element.
enum class Map_Type_Rule {
  Main_Window,  // no root element: 1
  Project,      // no root element: 0 (the device update and the table windows)
};
int map_type_of(const ParGen_Document& doc, Map_Type_Rule rule);
Result<int> Read_Map_Type(const std::string& par_gen_path, Map_Type_Rule rule);

inline Result<int> Select_Type_Map_Type(const std::string& par_gen_path) {
  return Read_Map_Type(par_gen_path, Map_Type_Rule::Main_Window);
}
inline Result<int> Get_Map_Type_164(const std::string& par_gen_path) {
  return Read_Map_Type(par_gen_path, Map_Type_Rule::Project);
}
// The table windows' map type: the project's rule, and a document that cannot be read
// counts as the dynamic map (1), like a missing one.
int table_window_map_type(const std::string& par_gen_path);

// The BACnet type (BACnet_Master_Type: 0 BACnet/IP, 1 MS/TP, others as they stand) and the
// BACnet/IP port (BACnet_Master_Port) as written, read as integers: 0 and 47808 when the key
// is absent or no number. The compiler keeps the port's low 16 bits; the network features
// use bacnet_network_port.
int bacnet_type_of(const ParGen_Document& doc);
int bacnet_port_of(const ParGen_Document& doc);
// The port the network features reach devices on: 47808 for a port outside 1..65535.
int bacnet_network_port(int port);

// The MS/TP line's baud rate of BACnet_Master_Ser_Baud's index (0 9600 ... 4 76800; any
// other index 115200, as the compiler writes it).
std::uint32_t mstp_baud_rate(std::int32_t index);
// The MS/TP settings of an MS/TP project as written: an absent key or no number is nullopt
// (the baud rate's index then counts as 5, as the compiler takes it).
struct Mstp_Line {
  std::uint32_t baud = 115200;
  std::optional<int> mac;         // BACnet_Master_Ser_MAC_Address
  std::optional<int> max_master;  // BACnet_Master_Ser_Max_Master
};
Mstp_Line mstp_line_of(const ParGen_Document& doc);

// The gateway's own addresses where ParGen.xml has no key for an octet: what the
// communication window shows and what the update window starts from.
using Default_Octets = std::array<const char*, 4>;
inline constexpr Default_Octets kDefaultBACnetIP{"192", "168", "0", "10"};
inline constexpr Default_Octets kDefaultSNMPIP{"192", "168", "0", "11"};
// The gateway's own address as the document holds it, dotted (not checked): the BACnet/IP
// address (BACnet_Master_IP1..4) of a BACnet/IP project, the SNMP side's (SNMP_IP1..4)
// otherwise; an absent key gives its octet of the defaults above.
std::string own_address_of(const ParGen_Document& doc);

}  // namespace mosaicor
