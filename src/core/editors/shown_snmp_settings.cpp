#include "core/editors/shown_snmp_settings.h"

namespace mosaicor {

Shown_Snmp_Settings shown_snmp_settings(const Communication_Form& f) {
  Shown_Snmp_Settings shown;
  if (f.CB_SNMP_Map_Type == 0) return shown;
  shown.version = true;
  // A version list without a selection counts as "3".
  if (f.CB_SNMP_Version == 0 || f.CB_SNMP_Version == 1) return shown;
  shown.user = true;
  shown.security_level = true;
  if (f.CB_SNMP_Secure_Lev == 1 || f.CB_SNMP_Secure_Lev == 2) shown.authentication = true;
  if (f.CB_SNMP_Secure_Lev == 2) {
    shown.privacy = true;
    // The Hex box goes with AES ("not DES", as the privacy rules of Controllo_Dati read it).
    shown.hex_box = f.CB_SNMP_Priv_Mode != 0;
  }
  return shown;
}

}  // namespace mosaicor
