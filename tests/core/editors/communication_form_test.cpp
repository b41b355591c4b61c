/*
 * Moves the communication form to and from ParGen.xml and checks what each field holds afterwards.
 * Loading turns texts into list selections and flags, with a default or a fallback for keys that
 * are absent or unusable; saving writes the form's values back. Because loading fills a form that
 * already exists, several tests put values in first to see which are replaced and which survive.
 * communication_form_values gives the whole form as values by key, and the tests use it both to
 * look up single keys and to compare forms.
 */
#include <gtest/gtest.h>

#include "tests/core/compiler/par_gen_fixture.h"
#include "core/editors/communication_form.h"

namespace mosaicor {
namespace {

using namespace par_gen;

class CommunicationForm : public ::testing::Test {
 protected:
  // The file does not exist until a test writes or saves it, so a test can load from this path to
  // get the case of no document.
  std::string path() const { return (dir_.path() / "ParGen.xml").string(); }
  test::TempDir dir_;
};

// Every field of the form, for whole-form comparisons.
auto fields(const Communication_Form& f) {
  return communication_form_values(f);
}

TEST_F(CommunicationForm, KeyAbsentDefaultsAndRoundTrip) {
  // A document without any keys, unlike a missing document: every value expected below is the
  // default for an absent key.
  test::write_file(path(), "<Par_Gen/>");
  Communication_Form f;
  ASSERT_TRUE(load_communication_form(f, path()));
  const ParGen_Values v = communication_form_values(f);
  const std::pair<ParGen_Key, const char*> expected[] = {
      {BACnet_Master_Type, "0"},      {BACnet_Master_IP4, "10"},
      {BACnet_Master_EN_GAT, "0"},    {BACnet_Master_GAT1, "192"},
      {BACnet_Master_Port, "47808"},  {BACnet_Master_IP_Device_Name, "devicename1"},
      {BACnet_Master_Dev_Instance, "0"}, {BACnet_Master_TimeOut_Polling, "0"},
      {BACnet_Master_Ser_Baud, "0"},  {BACnet_Master_Ser_Max_Master, "1"},
      {BACnet_Master_Ser_Max_Info_Frames, "1"}, {BACnet_Master_Ser_Dev_Instance, "0"},
      {SNMP_IP4, "11"},               {SNMP_SM3, "255"},
      {SNMP_Name_of_Station, "SNMPdevice1"}, {SNMP_Contact, ""},
      {SNMP_MapType, "0"},            {SNMP_VERSION1, "0"},
      {SNMP_VERSION2, "0"},           {SNMP_VERSION3, "1"},
      {SNMP_VER3_SECURITY_LEVEL, "NoAuth NoPriv"}, {SNMP_VER3_AUTHORITY_MODE, "MD5"},
      {SNMP_VER3_PRIVACY_MODE, "DES"}, {SNMP_VER3_PRIVACY_HEX, "0"},
  };
  // The key name is printed on failure, since the values alone, often "0", would not tell which
  // entry is wrong.
  for (const auto& [key, value] : expected) EXPECT_EQ(v[key], value) << ParGen_Key_Names()[key];

  // What the window saves, it loads back unchanged.
  f.CB_BACnet_Type = 1;
  f.E_IP = {"010", "x", "", "4"};  // texts are stored as typed
  f.CB_EN_GAT = true;
  f.E_SNMP_Contact = "Ann & <Bob>";
  // These selections and flags differ from the defaults just loaded, so a field that is not saved
  // or not loaded shows up in the comparison.
  f.CB_SNMP_Map_Type = 1;
  f.CB_SNMP_Version = 0;
  f.CB_SNMP_Secure_Lev = 1;
  f.CB_SNMP_Auth_Mode = 1;
  f.CB_SNMP_Priv_Mode = 1;
  f.CB_SNMP_Priv_Pass_Hex = true;
  f.E_SNMP_Priv_Pass = "00ff";
  ASSERT_TRUE(save_communication_form(f, path()));
  // A new form, so that equal values can only have come through the file.
  Communication_Form again;
  ASSERT_TRUE(load_communication_form(again, path()));
  EXPECT_EQ(fields(again), fields(f));
}

TEST_F(CommunicationForm, NoDocumentKeepsTheOtherSnmpControls) {
  Communication_Form f;
  // Values as if another project had been open before; the checks below split them into those that
  // are reset and those that stay.
  f.E_IP = {"1", "2", "3", "4"};
  f.E_SNMP_IP = {"10", "0", "0", "7"};
  f.CB_SNMP_Version = 0;
  f.E_SNMP_User = "earlier project";
  f.E_SNMP_Contact = "earlier contact";
  f.CB_SNMP_Map_Type = 1;
  // A missing file is not an error. The BACnet fields, station name, contact and map type go back
  // to defaults, while the SNMP address, version and user stay as they were.
  ASSERT_TRUE(load_communication_form(f, path()));
  EXPECT_EQ(f.E_IP, (Octet_Texts{"192", "168", "0", "10"}));
  EXPECT_EQ(f.E_BACnet_Dev_Ide, "0");
  EXPECT_EQ(f.E_SNMP_Name_Of_Station, "SNMPdevice1");
  EXPECT_EQ(f.E_SNMP_Contact, "");
  EXPECT_EQ(f.CB_SNMP_Map_Type, 0);
  EXPECT_EQ(f.E_SNMP_IP, (Octet_Texts{"10", "0", "0", "7"}));
  EXPECT_EQ(f.CB_SNMP_Version, 0);
  EXPECT_EQ(f.E_SNMP_User, "earlier project");
}

TEST_F(CommunicationForm, ListsAndFlags) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> keys;
    // Expected list positions counted from 0, with -1 for no selection; version 0, 1 and 2 stand
    // for the keys SNMP_VERSION1 to 3.
    int version, bacnet_type, baud, sec_level;
    bool gateway;
  };
  // The highest version flag set to 1 wins: 2 and 3 together give position 2, 1 and 2 give 1, and
  // "yes" does not count, which leaves version 3. A number beyond the list, such as type 7 or baud
  // 6, selects nothing, but a type that is no number gives 0. The security level ignores outer
  // blanks and case, and an unknown text falls back to 0. Only "1" turns the gateway on, not
  // "true".
  const Case cases[] = {
      {{{"SNMP_VERSION2", "1"}, {"SNMP_VERSION3", "1"}}, 2, 0, 0, 0, false},
      {{{"SNMP_VERSION1", "1"}, {"SNMP_VERSION3", "0"}}, 0, 0, 0, 0, false},
      {{{"SNMP_VERSION1", "1"}, {"SNMP_VERSION2", "1"}}, 1, 0, 0, 0, false},
      {{{"SNMP_VERSION1", "yes"}}, 2, 0, 0, 0, false},
      {{{"BACnet_Master_Type", "7"}, {"BACnet_Master_Ser_Baud", "5"}}, 2, -1, 5, 0, false},
      {{{"BACnet_Master_Type", "MS/TP"}, {"BACnet_Master_Ser_Baud", "6"}}, 2, 0, -1, 0, false},
      {{{"SNMP_VER3_SECURITY_LEVEL", " auth priv"}, {"BACnet_Master_EN_GAT", "1"}}, 2, 0, 0, 2, true},
      {{{"SNMP_VER3_SECURITY_LEVEL", "Auth"}, {"BACnet_Master_EN_GAT", "true"}}, 2, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front().first + "=" + c.keys.front().second);
    test::write_file(path(), test::par_gen_text(c.keys));
    // A new form for each case, because loading into a used one could keep a selection from the
    // case before.
    Communication_Form f;
    ASSERT_TRUE(load_communication_form(f, path()));
    EXPECT_EQ(f.CB_SNMP_Version, c.version);
    EXPECT_EQ(f.CB_BACnet_Type, c.bacnet_type);
    EXPECT_EQ(f.CB_BACnet_Ser_Baud, c.baud);
    EXPECT_EQ(f.CB_SNMP_Secure_Lev, c.sec_level);
    EXPECT_EQ(f.CB_EN_GAT, c.gateway);
  }
  // A list without a selection is saved as -1.
  Communication_Form f;
  f.CB_BACnet_Type = -1;
  EXPECT_EQ(communication_form_values(f)[BACnet_Master_Type], "-1");
}

TEST_F(CommunicationForm, MstpDocumentKeepsTheBacnetIpValues) {
  Communication_Form f;
  f.E_IP = {"10", "1", "2", "3"};
  // None of these are defaults, so they can only return if saving as type 1 writes the fields of
  // the other type too.
  f.E_PORT = "47809";
  f.E_BACnet_TO_Poll = "250";
  f.CB_BACnet_Type = 1;
  ASSERT_TRUE(save_communication_form(f, path()));
  Communication_Form loaded;
  ASSERT_TRUE(load_communication_form(loaded, path()));
  EXPECT_EQ(loaded.CB_BACnet_Type, 1);
  EXPECT_EQ(loaded.E_IP, f.E_IP);
  EXPECT_EQ(loaded.E_PORT, "47809");
  EXPECT_EQ(loaded.E_BACnet_TO_Poll, "250");
}

TEST_F(CommunicationForm, MalformedDocumentLeavesTheFormAlone) {
  // The contact has a readable value before the XML breaks off, so a loader that filled the form
  // while parsing would overwrite "kept".
  test::write_file(path(), "<Par_Gen><SNMP_Contact>x</Par_Gen>");
  Communication_Form f;
  f.E_SNMP_Contact = "kept";
  const Status s = load_communication_form(f, path());
  ASSERT_FALSE(s);
  EXPECT_FALSE(s.error().empty());
  EXPECT_EQ(f.E_SNMP_Contact, "kept");
}

}  // namespace
}  // namespace mosaicor
