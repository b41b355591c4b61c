/*
 * Computes which groups and rows of the communication window show and where they stand, as plain
 * numbers without touching a control. Move_GroupBoxs works from the top down: each group starts
 * below the previous one, so collapsing one moves all that follow. The SNMP group's height comes
 * from Show_SNMP_Objects, which must therefore run before that group is placed.
 */
#include "core/editors/communication_layout.h"

namespace mosaicor {

namespace {

namespace cc = communication_controls;

constexpr int kBelowLastRow = 15;

Group_Place place_below(const Group_Place& above, bool expanded, int expanded_height) {
  return {above.bottom() + kGroupGap, expanded ? expanded_height : kCollapsedGroupHeight};
}

}  // namespace

SNMP_Rows Show_SNMP_Objects(const Communication_Form& f) {
  SNMP_Rows rows;
  // Assigns only the inherited row flags; the privacy box and the height are set below.
  static_cast<Shown_Snmp_Settings&>(rows) = shown_snmp_settings(f);
  // The narrower privacy box goes with AES, like the Hex box.
  rows.E_SNMP_Priv_Pass = f.CB_SNMP_Priv_Mode != 0 ? cc::E_SNMP_Priv_Pass_AES : cc::E_SNMP_Priv_Pass_DES;
  // The group ends below its last row.
  const Control_Box& last = rows.privacy          ? cc::CB_SNMP_Priv_Mode
                            : rows.authentication ? cc::CB_SNMP_Auth_Mode
                            : rows.security_level ? cc::CB_SNMP_Secure_Lev
                            : rows.version        ? cc::CB_SNMP_Version
                                                  : cc::CB_SNMP_Map_Type;
  // With only the map type showing this is 312 + 22 + 15 = 349; with the privacy row it is 550 +
  // 22 + 15 = 587.
  rows.height = last.bottom() + kBelowLastRow;
  return rows;
}

Communication_Layout Move_GroupBoxs(const Communication_Form& f, const Group_Flags& flags) {
  Communication_Layout l;
  l.GB_BACnet_Type = {kFirstGroupTop, flags.GB_BACnet_Type_Visible ? kBACnetTypeHeight : kCollapsedGroupHeight};
  // Any state but BACnet/IP, also no selection, shows the MS/TP group.
  l.bacnet_ip = f.CB_BACnet_Type == 0;
  // With the type group expanded, its bottom is 70 + 57 = 127 and this group starts at 133;
  // collapsed, it starts at 102.
  l.bacnet = l.bacnet_ip ? place_below(l.GB_BACnet_Type, flags.GB_BACnet_IP_Visible, kBACnetIPHeight)
                         : place_below(l.GB_BACnet_Type, flags.GB_BACnet_Ser_Visible, kBACnetSerialHeight);
  l.snmp = Show_SNMP_Objects(f);
  l.GB_SNMP = place_below(l.bacnet, flags.GB_SNMP_Visible, l.snmp.height);
  l.buttons_top = l.GB_SNMP.bottom() + 7;
  l.client_height = l.GB_SNMP.bottom() + 48;
  return l;
}

}  // namespace mosaicor
