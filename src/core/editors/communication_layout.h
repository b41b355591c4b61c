#pragma once
#include "core/editors/communication_form.h"
#include "core/editors/shown_snmp_settings.h"

namespace mosaicor {

// A control's place inside its group box, in pixels.
struct Control_Box {
  int left, top, width, height;
  constexpr int bottom() const { return top + height; }
};

// The controls whose place the layout of the communication settings window measures
// from; the window places them with these same boxes.
namespace communication_controls {
inline constexpr Control_Box E_BACnetSer_Dev_Ide{148, 247, 126, 21};
inline constexpr Control_Box CB_SNMP_Map_Type{82, 312, 192, 22};
inline constexpr Control_Box CB_SNMP_Version{82, 346, 192, 22};
inline constexpr Control_Box CB_SNMP_Secure_Lev{148, 414, 126, 22};
inline constexpr Control_Box CB_SNMP_Auth_Mode{148, 482, 126, 22};
inline constexpr Control_Box CB_SNMP_Priv_Mode{148, 550, 126, 22};
inline constexpr Control_Box E_SNMP_Priv_Pass_DES{82, 516, 192, 21};
inline constexpr Control_Box E_SNMP_Priv_Pass_AES{111, 516, 163, 21};
}  // namespace communication_controls

inline constexpr int kCommunicationClientWidth = 312;
inline constexpr int kGroupLeft = 8;
inline constexpr int kGroupWidth = 296;
inline constexpr int kFirstGroupTop = 70;
inline constexpr int kGroupGap = 6;
inline constexpr int kCollapsedGroupHeight = 26;  // only the caption strip
inline constexpr int kBACnetTypeHeight = 57;
inline constexpr int kBACnetIPHeight = 346;
inline constexpr int kBACnetSerialHeight = communication_controls::E_BACnetSer_Dev_Ide.bottom() + 15;
inline constexpr int kSNMPCreationHeight = 182;

// True while the group is expanded; the window keeps them across showings.
struct Group_Flags {
  bool GB_BACnet_Type_Visible = true;
  bool GB_BACnet_IP_Visible = true;
  bool GB_BACnet_Ser_Visible = true;
  bool GB_SNMP_Visible = true;
};

// Which SNMP rows show (shown_snmp_settings), where the privacy box sits, and the group's
// expanded height.
struct SNMP_Rows : Shown_Snmp_Settings {
  Control_Box E_SNMP_Priv_Pass = communication_controls::E_SNMP_Priv_Pass_DES;
  int height = 0;
};

// Show_SNMP_Objects: by the indexes of the map type, version, security level and privacy
// mode lists (-1: no entry selected).
SNMP_Rows Show_SNMP_Objects(const Communication_Form& form);

// A group box's place in the window: left kGroupLeft, width kGroupWidth.
struct Group_Place {
  int top = 0;
  int height = 0;
  constexpr int bottom() const { return top + height; }
};

// Move_GroupBoxs: the three visible groups stacked from the top, the buttons below them.
struct Communication_Layout {
  Group_Place GB_BACnet_Type;
  bool bacnet_ip = true;  // GB_BACnet shows; otherwise GB_BACnet_Serial does
  Group_Place bacnet;     // the BACnet group that shows
  Group_Place GB_SNMP;
  SNMP_Rows snmp;
  int buttons_top = 0;
  int client_height = 0;
};
Communication_Layout Move_GroupBoxs(const Communication_Form& form, const Group_Flags& flags);

}  // namespace mosaicor
