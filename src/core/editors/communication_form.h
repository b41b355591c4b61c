#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/common/file_stamp.h"
#include "core/common/result.h"
#include "core/project/par_gen.h"

namespace mosaicor {

using Octet_Texts = std::array<std::string, 4>;

// What the controls of the communication settings window hold: edit texts, list indexes
// (-1: no entry selected) and check states, named after the controls. A new form holds the
// window's creation defaults.
struct Communication_Form {
  int CB_BACnet_Type = 0;  // 0 BACnet/IP, 1 BACnet MS/TP

  // BACnet/IP
  Octet_Texts E_IP{"192", "168", "0", "5"};
  Octet_Texts E_SM{"255", "255", "255", "0"};
  bool CB_EN_GAT = false;
  Octet_Texts E_GAT{"192", "168", "0", "1"};
  std::string E_PORT = "47808";
  std::string E_BACnet_Name_Station = "devicename1";
  std::string E_BACnet_Dev_Ide = "47808";
  std::string E_BACnet_TO_Poll = "1000";

  // BACnet MS/TP
  int CB_BACnet_Ser_Baud = 5;    // 9600, 19200, 38400, 57600, 76800, 115200
  int CB_BACnet_Ser_Parity = 0;  // NONE, ODD, EVEN
  std::string E_BACnet_Ser_Name_Station = "devicename1";
  std::string E_BACnet_Ser_ID = "0";
  std::string E_BACnet_Ser_MaxMaster = "1";
  std::string E_BACnet_Ser_MaxInfoFrames = "1";
  std::string E_BACnetSer_Dev_Ide = "47808";

  // SNMP
  Octet_Texts E_SNMP_IP{"192", "168", "0", "5"};
  Octet_Texts E_SNMP_SM{"255", "255", "255", "0"};
  bool CB_SNMP_En_Gat = false;
  Octet_Texts E_SNMP_GAT{"192", "168", "0", "1"};
  std::string E_SNMP_Name_Of_Station;
  std::string E_SNMP_Contact;
  std::string E_SNMP_Location;
  int CB_SNMP_Map_Type = 0;    // "Fixed Map", "Dynamic Map (Recommended)"
  int CB_SNMP_Version = 2;     // "1", "2", "3"
  std::string E_SNMP_User;
  int CB_SNMP_Secure_Lev = 0;  // "NoAuth NoPriv", "Auth NoPriv", "Auth Priv"
  std::string E_SNMP_Auth_Pass;
  int CB_SNMP_Auth_Mode = 0;   // "MD5", "SHA"
  std::string E_SNMP_Priv_Pass;
  int CB_SNMP_Priv_Mode = 0;   // "DES", "AES"
  bool CB_SNMP_Priv_Pass_Hex = false;
};

// The entries of the window's lists, in the order whose index the document stores (the
// three SNMPv3 lists store the entry's text). They are fixed texts, never translated.
inline constexpr std::array<const char*, 2> kBACnetTypeNames{"BACnet/IP", "BACnet MS/TP"};
inline constexpr std::array<const char*, 6> kBaudNames{"9600", "19200", "38400", "57600", "76800", "115200"};
inline constexpr std::array<const char*, 3> kParityNames{"NONE", "ODD", "EVEN"};
inline constexpr std::array<const char*, 2> kMapTypeNames{"Fixed Map", "Dynamic Map (Recommended)"};
inline constexpr std::array<const char*, 3> kVersionNames{"1", "2", "3"};
inline constexpr int kBACnetTypeEntries = static_cast<int>(kBACnetTypeNames.size());
inline constexpr int kBaudEntries = static_cast<int>(kBaudNames.size());
inline constexpr int kParityEntries = static_cast<int>(kParityNames.size());
inline constexpr int kMapTypeEntries = static_cast<int>(kMapTypeNames.size());
inline constexpr std::array<const char*, 3> kSecurityLevelEntries{"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"};
inline constexpr std::array<const char*, 2> kAuthModeEntries{"MD5", "SHA"};
inline constexpr std::array<const char*, 2> kPrivModeEntries{"DES", "AES"};

// Loading when the window is shown: with a document, every key into its control (a key that
// is absent takes its own default); without one, the BACnet controls and the SNMP name,
// contact, location and map type take their defaults and the other SNMP controls keep what
// they hold. A document that is not well-formed XML: the reader's message, form unchanged.
Status load_communication_form(Communication_Form& form, const std::string& par_gen_path);
void load_communication_form(Communication_Form& form, const ParGen_Document& doc);

// The 52 document values the window saves from its controls.
ParGen_Values communication_form_values(const Communication_Form& form);

// Writes ParGen.xml from the form (call after Controllo_Dati passed).
Status save_communication_form(const Communication_Form& form, const std::string& par_gen_path);
// The window's save: under the project's lock and only while ParGen.xml is the file stamped
// `read_as` when the window loaded it (project/document_saving.h).
Status save_communication_form(const Communication_Form& form, const std::string& par_gen_path,
                               std::optional<File_Stamp>& read_as);

}  // namespace mosaicor
