#pragma once
#include "core/editors/communication_form.h"

namespace mosaicor {

// Which SNMP settings a project's choices give a meaning to, besides the address, mask,
// gateway, name, contact, location and map type (always): the rows the communication
// window shows (Show_SNMP_Objects places them) and the settings the report lists.
struct Shown_Snmp_Settings {
  bool version = false;
  bool user = false;
  bool security_level = false;
  bool authentication = false;  // pass phrase and mode
  bool privacy = false;         // pass phrase and mode
  bool hex_box = false;         // CB_SNMP_Priv_Pass_Hex
};

// By the indexes of the map type, version, security level and privacy mode lists (-1: no
// entry selected).
Shown_Snmp_Settings shown_snmp_settings(const Communication_Form& form);

}  // namespace mosaicor
