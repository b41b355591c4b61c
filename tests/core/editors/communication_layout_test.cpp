/*
 * Checks the computed layout of the communication form as plain numbers. Show_SNMP_Objects turns
 * four list selections into the SNMP rows shown, the height they need and the place of the privacy
 * pass phrase box; Move_GroupBoxs stacks the groups and returns those rows in its snmp field. The
 * large tests run tables of literal coordinates and name the failing case through its trace.
 */
#include <gtest/gtest.h>

#include "core/editors/communication_layout.h"

namespace mosaicor {
namespace {

// The arguments are list indices: version 2 is the entry for version 3, and -1 means nothing
// selected. The other fields keep the form's defaults.
Communication_Form snmp_form(int map_type, int version, int level, int priv_mode) {
  Communication_Form f;
  f.CB_SNMP_Map_Type = map_type;
  f.CB_SNMP_Version = version;
  f.CB_SNMP_Secure_Lev = level;
  f.CB_SNMP_Priv_Mode = priv_mode;
  return f;
}

struct RowsCase {
  const char* what;
  int map_type, version, level, priv_mode;
  bool version_row, user, security_level, authentication, privacy, hex_box;
  int height, priv_left, priv_width;
};

TEST(CommunicationLayout, SNMPRowsByMapTypeVersionLevelAndPrivacyMode) {
  // Heights grow by fixed steps: 349 for the fixed map, 34 more for the version row (383), then 68
  // each for user and level (451), authentication (519) and privacy (587). The box place follows
  // the privacy mode alone, so 111 and 163 are expected even where the privacy rows are hidden.
  const RowsCase cases[] = {
      {"fixed map hides all below the map type", 0, 2, 2, 1, false, false, false, false, false, false, 349, 111, 163},
      {"fixed map, version 1", 0, 0, 0, 0, false, false, false, false, false, false, 349, 82, 192},
      {"version 1", 1, 0, 2, 1, true, false, false, false, false, false, 383, 111, 163},
      {"version 2", 1, 1, 0, 0, true, false, false, false, false, false, 383, 82, 192},
      {"NoAuth NoPriv", 1, 2, 0, 0, true, true, true, false, false, false, 451, 82, 192},
      {"Auth NoPriv", 1, 2, 1, 1, true, true, true, true, false, false, 519, 111, 163},
      {"Auth Priv DES", 1, 2, 2, 0, true, true, true, true, true, false, 587, 82, 192},
      {"Auth Priv AES", 1, 2, 2, 1, true, true, true, true, true, true, 587, 111, 163},
      {"no version selected counts as 3", 1, -1, 2, 1, true, true, true, true, true, true, 587, 111, 163},
      {"a map type outside the list is not the fixed map", -1, 2, 1, 0, true, true, true, true, false, false, 519, 82, 192},
      {"no level selected: user and level rows", 1, 2, -1, 1, true, true, true, false, false, false, 451, 111, 163},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SNMP_Rows r = Show_SNMP_Objects(snmp_form(c.map_type, c.version, c.level, c.priv_mode));
    EXPECT_EQ(r.version, c.version_row);
    EXPECT_EQ(r.user, c.user);
    EXPECT_EQ(r.security_level, c.security_level);
    EXPECT_EQ(r.authentication, c.authentication);
    EXPECT_EQ(r.privacy, c.privacy);
    EXPECT_EQ(r.hex_box, c.hex_box);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.E_SNMP_Priv_Pass.left, c.priv_left);
    EXPECT_EQ(r.E_SNMP_Priv_Pass.width, c.priv_width);
  }
}

TEST(CommunicationLayout, PrivacyModeListEndsTheAuthPrivGroup) {
  // The SNMP group ends 15 below the privacy mode list; the AES privacy box ends where the
  // DES one does, to the right of the Hex box (left 64, 41 wide).
  const SNMP_Rows aes = Show_SNMP_Objects(snmp_form(1, 2, 2, 1));
  EXPECT_EQ(aes.height, communication_controls::CB_SNMP_Priv_Mode.bottom() + 15);
  // In numbers, 111 + 163 = 274 = 82 + 192, and the Hex box ends at 105, which leaves a gap of 6.
  EXPECT_EQ(aes.E_SNMP_Priv_Pass.left + aes.E_SNMP_Priv_Pass.width, 82 + 192);
  EXPECT_GE(aes.E_SNMP_Priv_Pass.left, 64 + 41);
}

struct StackCase {
  const char* what;
  int bacnet_type;
  // In the order type, BACnet/IP, MS/TP, SNMP, with true for expanded; an empty list leaves all
  // four expanded.
  Group_Flags flags;
  bool bacnet_ip;
  int type_height, bacnet_top, bacnet_height, snmp_top, snmp_height;
};

// Each top is the previous top plus height plus 6: 70 + 57 + 6 = 133, then 133 + 346 + 6 = 485.
// Collapsing the type group to 26 pulls both up by 31, to 102 and 454.
TEST(CommunicationLayout, GroupsStackSixApartWithButtonsBelow) {
  // Fixed map: the SNMP group is 349 high while expanded.
  const StackCase cases[] = {
      {"BACnet/IP, all expanded", 0, {}, true, 57, 133, 346, 485, 349},
      {"MS/TP, all expanded", 1, {}, false, 57, 133, 283, 422, 349},
      {"no type selected shows MS/TP", -1, {}, false, 57, 133, 283, 422, 349},
      {"type collapsed", 0, {false, true, true, true}, true, 26, 102, 346, 454, 349},
      {"BACnet/IP collapsed", 0, {true, false, true, true}, true, 57, 133, 26, 165, 349},
      {"MS/TP flag does not touch BACnet/IP", 0, {true, true, false, true}, true, 57, 133, 346, 485, 349},
      {"MS/TP collapsed", 1, {true, true, false, true}, false, 57, 133, 26, 165, 349},
      {"SNMP collapsed", 1, {true, true, true, false}, false, 57, 133, 283, 422, 26},
      {"all collapsed", 0, {false, false, false, false}, true, 26, 102, 26, 134, 26},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.what);
    Communication_Form f;
    f.CB_BACnet_Type = c.bacnet_type;
    const Communication_Layout l = Move_GroupBoxs(f, c.flags);
    EXPECT_EQ(l.GB_BACnet_Type.top, 70);
    EXPECT_EQ(l.GB_BACnet_Type.height, c.type_height);
    EXPECT_EQ(l.bacnet_ip, c.bacnet_ip);
    EXPECT_EQ(l.bacnet.top, c.bacnet_top);
    EXPECT_EQ(l.bacnet.height, c.bacnet_height);
    EXPECT_EQ(l.GB_SNMP.top, c.snmp_top);
    EXPECT_EQ(l.GB_SNMP.height, c.snmp_height);
    // In the first case the buttons start at 485 + 349 + 7 = 841 and the client area is 882 high.
    EXPECT_EQ(l.buttons_top, c.snmp_top + c.snmp_height + 7);
    EXPECT_EQ(l.client_height, c.snmp_top + c.snmp_height + 48);
  }
}

TEST(CommunicationLayout, CollapsedSNMPGroupKeepsItsStripWhateverTheRows) {
  Group_Flags flags;
  flags.GB_SNMP_Visible = false;
  // These selections need the tallest group, so a height of 26 can come only from the flag.
  const Communication_Layout l = Move_GroupBoxs(snmp_form(1, 2, 2, 1), flags);
  EXPECT_EQ(l.GB_SNMP.height, 26);
  EXPECT_TRUE(l.snmp.privacy);  // the rows still follow the lists
  EXPECT_EQ(l.snmp.height, 587);
}

}  // namespace
}  // namespace mosaicor
