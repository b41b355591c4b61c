/*
 * Carries the communication settings between the ParGen document and the window's controls.
 * Loading reads each key into its control, with a default for an absent key; saving turns the form
 * into a ParGen_Values set and hands it to Write_ParGen. Most lists travel as their index, the
 * SNMPv3 ones as the entry's text, and the SNMP version as three separate flags. Both directions
 * must name the same keys, or a setting would not survive a save and reload.
 */
#include "core/editors/communication_form.h"

#include "core/project/document_saving.h"
#include "core/common/integer_text.h"

namespace mosaicor {
namespace {

using namespace par_gen;

// A list takes the stored index; outside the list it shows no entry.
int in_list(int index, int entries) { return index >= 0 && index < entries ? index : -1; }
// The fallback serves only an absent key; a present text is read as a number, with 0 as the
// alternative. With the 6 baud entries, "5" selects the last one and "6" gives -1, no selection.
int list_index(const std::optional<std::string>& text, int fallback, int entries) {
  return in_list(text ? read_integer_or(*text, 0) : fallback, entries);
}

// A key that is present but empty leaves the control empty; the fallback is for an absent key
// only.
void set_text(std::string& control, const std::optional<std::string>& text, const char* fallback) {
  control = text ? *text : fallback;
}

// Relies on the four octet keys being consecutive enumerators, starting at `first`. Each octet
// falls back on its own, so a document with only some of them yields a mix of stored and default
// values.
void set_octets(Octet_Texts& controls, const ParGen_Document& doc, ParGen_Key first,
                const Default_Octets& fallback) {
  for (std::size_t i = 0; i < 4; ++i) {
    const auto t = doc.key(static_cast<ParGen_Key>(first + i));
    controls[i] = t ? *t : fallback[i];
  }
}

// Only the exact text "1" counts as set; an absent key, "true" or " 1" all read as false.
bool is_one(const std::optional<std::string>& text) { return text && *text == "1"; }

// The defaults here are those of an absent key and differ in places from the form's creation
// defaults: the device instances become "0" rather than "47808", the polling timeout "0" rather
// than "1000", and the baud index 0 rather than 5.
void load_keys(Communication_Form& f, const ParGen_Document& d) {
  f.CB_BACnet_Type = in_list(bacnet_type_of(d), kBACnetTypeEntries);
  set_octets(f.E_IP, d, BACnet_Master_IP1, kDefaultBACnetIP);
  set_octets(f.E_SM, d, BACnet_Master_SM1, {"255", "255", "255", "0"});
  f.CB_EN_GAT = is_one(d.key(BACnet_Master_EN_GAT));
  set_octets(f.E_GAT, d, BACnet_Master_GAT1, {"192", "168", "0", "1"});
  set_text(f.E_PORT, d.key(BACnet_Master_Port), "47808");
  set_text(f.E_BACnet_Name_Station, d.key(BACnet_Master_IP_Device_Name), "devicename1");
  set_text(f.E_BACnet_Dev_Ide, d.key(BACnet_Master_Dev_Instance), "0");
  set_text(f.E_BACnet_TO_Poll, d.key(BACnet_Master_TimeOut_Polling), "0");
  f.CB_BACnet_Ser_Baud = list_index(d.key(BACnet_Master_Ser_Baud), 0, kBaudEntries);
  f.CB_BACnet_Ser_Parity = list_index(d.key(BACnet_Master_Ser_Par), 0, kParityEntries);
  set_text(f.E_BACnet_Ser_Name_Station, d.key(BACnet_Master_Ser_Device_Name), "devicename1");
  set_text(f.E_BACnet_Ser_ID, d.key(BACnet_Master_Ser_MAC_Address), "0");
  set_text(f.E_BACnet_Ser_MaxMaster, d.key(BACnet_Master_Ser_Max_Master), "1");
  set_text(f.E_BACnet_Ser_MaxInfoFrames, d.key(BACnet_Master_Ser_Max_Info_Frames), "1");
  set_text(f.E_BACnetSer_Dev_Ide, d.key(BACnet_Master_Ser_Dev_Instance), "0");

  set_octets(f.E_SNMP_IP, d, SNMP_IP1, kDefaultSNMPIP);
  set_octets(f.E_SNMP_SM, d, SNMP_SM1, {"255", "255", "255", "0"});
  f.CB_SNMP_En_Gat = is_one(d.key(SNMP_EN_GAT));
  set_octets(f.E_SNMP_GAT, d, SNMP_GAT1, {"192", "168", "0", "1"});
  set_text(f.E_SNMP_Name_Of_Station, d.key(SNMP_Name_of_Station), "SNMPdevice1");
  set_text(f.E_SNMP_Contact, d.key(SNMP_Contact), "");
  set_text(f.E_SNMP_Location, d.key(SNMP_Location), "");
  f.CB_SNMP_Map_Type = list_index(d.key(SNMP_MapType), 0, kMapTypeEntries);
  // Version 3 unless a flag says otherwise; the last flag that is "1" wins.
  f.CB_SNMP_Version = 2;
  if (is_one(d.key(SNMP_VERSION1))) f.CB_SNMP_Version = 0;
  if (is_one(d.key(SNMP_VERSION2))) f.CB_SNMP_Version = 1;
  if (is_one(d.key(SNMP_VERSION3))) f.CB_SNMP_Version = 2;
  set_text(f.E_SNMP_User, d.key(SNMP_VER3_USER), "");
  // An absent key is passed on as empty text, which is also what saving writes for a list with no
  // selection.
  f.CB_SNMP_Secure_Lev = Security_Level_Code(d.key(SNMP_VER3_SECURITY_LEVEL).value_or(""));
  set_text(f.E_SNMP_Auth_Pass, d.key(SNMP_VER3_AUTHORITY), "");
  f.CB_SNMP_Auth_Mode = Auth_Mode_Code(d.key(SNMP_VER3_AUTHORITY_MODE).value_or(""));
  set_text(f.E_SNMP_Priv_Pass, d.key(SNMP_VER3_PRIVACY), "");
  f.CB_SNMP_Priv_Mode = Priv_Mode_Code(d.key(SNMP_VER3_PRIVACY_MODE).value_or(""));
  f.CB_SNMP_Priv_Pass_Hex = is_one(d.key(SNMP_VER3_PRIVACY_HEX));
}

// An index outside the list, such as -1 for no selection, becomes empty text instead of reading
// past the array.
template <std::size_t N>
std::string entry_text(const std::array<const char*, N>& entries, int index) {
  return index >= 0 && index < static_cast<int>(N) ? entries[static_cast<std::size_t>(index)] : "";
}

// A whole string, not a const char*: assigning a pointer into a value makes GCC 12 warn
// (-Wrestrict, a false positive) where the assignments are inlined.
std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

// Runs the full load even without a document, then puts back the controls that must not fall to
// their defaults. A control added to that kept group needs its own line below.
void load_communication_form(Communication_Form& f, const ParGen_Document& doc) {
  // Copied before load_keys, which overwrites every control.
  const Communication_Form kept = f;
  load_keys(f, doc);
  if (doc.exists()) return;
  // No document: every control has taken its key-absent default; the SNMP address, version
  // and SNMPv3 controls keep what they held.
  f.E_SNMP_IP = kept.E_SNMP_IP;
  f.E_SNMP_SM = kept.E_SNMP_SM;
  f.CB_SNMP_En_Gat = kept.CB_SNMP_En_Gat;
  f.E_SNMP_GAT = kept.E_SNMP_GAT;
  f.CB_SNMP_Version = kept.CB_SNMP_Version;
  f.E_SNMP_User = kept.E_SNMP_User;
  f.CB_SNMP_Secure_Lev = kept.CB_SNMP_Secure_Lev;
  f.E_SNMP_Auth_Pass = kept.E_SNMP_Auth_Pass;
  f.CB_SNMP_Auth_Mode = kept.CB_SNMP_Auth_Mode;
  f.E_SNMP_Priv_Pass = kept.E_SNMP_Priv_Pass;
  f.CB_SNMP_Priv_Mode = kept.CB_SNMP_Priv_Mode;
  f.CB_SNMP_Priv_Pass_Hex = kept.CB_SNMP_Priv_Pass_Hex;
}

// A failed load returns before the form is touched, so the window keeps its current entries.
Status load_communication_form(Communication_Form& form, const std::string& par_gen_path) {
  auto doc = ParGen_Document::load(par_gen_path);
  if (!doc) return doc.status();
  load_communication_form(form, *doc);
  return {};
}

// Builds the values from the controls as they stand, without checking them. A list with no
// selection is stored as "-1" where the index is kept, and in_list turns a negative index into no
// selection again.
ParGen_Values communication_form_values(const Communication_Form& f) {
  ParGen_Values v;
  // Mirrors set_octets: the same four consecutive keys, in the same order.
  const auto put_octets = [&](ParGen_Key first, const Octet_Texts& t) {
    for (std::size_t i = 0; i < 4; ++i) v[first + i] = t[i];
  };
  v[BACnet_Master_Type] = std::to_string(f.CB_BACnet_Type);
  put_octets(BACnet_Master_IP1, f.E_IP);
  put_octets(BACnet_Master_SM1, f.E_SM);
  v[BACnet_Master_EN_GAT] = flag(f.CB_EN_GAT);
  put_octets(BACnet_Master_GAT1, f.E_GAT);
  v[BACnet_Master_Port] = f.E_PORT;
  v[BACnet_Master_IP_Device_Name] = f.E_BACnet_Name_Station;
  v[BACnet_Master_Dev_Instance] = f.E_BACnet_Dev_Ide;
  v[BACnet_Master_TimeOut_Polling] = f.E_BACnet_TO_Poll;
  v[BACnet_Master_Ser_Baud] = std::to_string(f.CB_BACnet_Ser_Baud);
  v[BACnet_Master_Ser_Par] = std::to_string(f.CB_BACnet_Ser_Parity);
  v[BACnet_Master_Ser_Device_Name] = f.E_BACnet_Ser_Name_Station;
  v[BACnet_Master_Ser_MAC_Address] = f.E_BACnet_Ser_ID;
  v[BACnet_Master_Ser_Max_Master] = f.E_BACnet_Ser_MaxMaster;
  v[BACnet_Master_Ser_Max_Info_Frames] = f.E_BACnet_Ser_MaxInfoFrames;
  v[BACnet_Master_Ser_Dev_Instance] = f.E_BACnetSer_Dev_Ide;
  put_octets(SNMP_IP1, f.E_SNMP_IP);
  put_octets(SNMP_SM1, f.E_SNMP_SM);
  put_octets(SNMP_GAT1, f.E_SNMP_GAT);
  v[SNMP_EN_GAT] = flag(f.CB_SNMP_En_Gat);
  v[SNMP_Name_of_Station] = f.E_SNMP_Name_Of_Station;
  v[SNMP_Contact] = f.E_SNMP_Contact;
  v[SNMP_Location] = f.E_SNMP_Location;
  v[SNMP_MapType] = std::to_string(f.CB_SNMP_Map_Type);
  // One flag at most is "1". With no version selected all three are "0", and load_keys then shows
  // version 3.
  v[SNMP_VERSION1] = flag(f.CB_SNMP_Version == 0);
  v[SNMP_VERSION2] = flag(f.CB_SNMP_Version == 1);
  v[SNMP_VERSION3] = flag(f.CB_SNMP_Version == 2);
  v[SNMP_VER3_USER] = f.E_SNMP_User;
  v[SNMP_VER3_SECURITY_LEVEL] = entry_text(kSecurityLevelEntries, f.CB_SNMP_Secure_Lev);
  v[SNMP_VER3_AUTHORITY] = f.E_SNMP_Auth_Pass;
  v[SNMP_VER3_AUTHORITY_MODE] = entry_text(kAuthModeEntries, f.CB_SNMP_Auth_Mode);
  v[SNMP_VER3_PRIVACY] = f.E_SNMP_Priv_Pass;
  v[SNMP_VER3_PRIVACY_MODE] = entry_text(kPrivModeEntries, f.CB_SNMP_Priv_Mode);
  v[SNMP_VER3_PRIVACY_HEX] = flag(f.CB_SNMP_Priv_Pass_Hex);
  return v;
}

Status save_communication_form(const Communication_Form& form, const std::string& par_gen_path) {
  return Write_ParGen(par_gen_path, communication_form_values(form));
}

// The write is passed as a callback, so save_project_document decides whether and when it runs.
// `read_as` goes by reference and must be the stamp kept from loading, not a fresh one.
Status save_communication_form(const Communication_Form& form, const std::string& par_gen_path,
                               std::optional<File_Stamp>& read_as) {
  return save_project_document(par_gen_path, read_as, [&] { return save_communication_form(form, par_gen_path); });
}

}  // namespace mosaicor
