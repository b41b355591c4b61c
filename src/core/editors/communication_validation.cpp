/*
 * Checks a communication form at two levels: Controllo_Dati refuses entries,
 * communication_warnings lists what may be saved but deserves a remark. The choices made in the
 * form decide which range rules are built, and the rules run in the order they were added, so that
 * order decides which message a form with several bad fields shows. The privacy value is looked at
 * after the ranges have passed. The form is read and never changed, and the warnings do not depend
 * on the refusals having been run.
 */
#include "core/editors/communication_validation.h"

#include <cstdint>
#include <vector>

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/utf16.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

// A field passes when its text reads as an integer from lo to hi other than `except`; a
// text that is no integer counts as -1, which every range here rejects.
struct Range_Rule {
  // Points into the form the rule was built from, so a rule must not outlive that form.
  const std::string* text;
  std::int64_t lo;
  std::int64_t hi;
  int message;
  std::optional<std::int64_t> except = std::nullopt;

  bool passes() const {
    return is_integer_in(*text, lo, hi) && (!except || read_integer(*text) != *except);
  }
};

// The four messages must be consecutive: with first_message 425 the octets refuse with 425 to 428,
// and the next group starts at 429.
void add_octets(std::vector<Range_Rule>& rules, const Octet_Texts& t, int first_message) {
  for (std::size_t i = 0; i < 4; ++i)
    rules.push_back({&t[i], 0, 255, first_message + static_cast<int>(i)});
}

std::vector<Range_Rule> range_rules(const Communication_Form& f) {
  std::vector<Range_Rule> rules;
  // A type other than 0 or 1 adds no BACnet rule; the SNMP octets further down are checked for
  // every type.
  if (f.CB_BACnet_Type == 0) {
    add_octets(rules, f.E_IP, 425);
    add_octets(rules, f.E_SM, 429);
    if (f.CB_EN_GAT) add_octets(rules, f.E_GAT, 433);
    rules.push_back({&f.E_PORT, 0, 65535, 437, 10000});  // 10000 is the gateway's own port
    rules.push_back({&f.E_BACnet_Dev_Ide, 0, 4194303, 438});
    rules.push_back({&f.E_BACnet_TO_Poll, 0, 1000000000, 586});
  } else if (f.CB_BACnet_Type == 1) {
    rules.push_back({&f.E_BACnet_Ser_ID, 0, 127, 439});
    rules.push_back({&f.E_BACnet_Ser_MaxMaster, 1, 127, 440});
    rules.push_back({&f.E_BACnet_Ser_MaxInfoFrames, 1, 100, 441});
    rules.push_back({&f.E_BACnetSer_Dev_Ide, 0, 4194303, 557});
  }
  add_octets(rules, f.E_SNMP_IP, 2712);
  add_octets(rules, f.E_SNMP_SM, 2716);
  if (f.CB_SNMP_En_Gat) add_octets(rules, f.E_SNMP_GAT, 2720);
  return rules;
}

std::optional<std::string> privacy_rules(const Communication_Form& f) {
  if (f.CB_SNMP_Version != 2 || f.CB_SNMP_Secure_Lev != 2) return std::nullopt;
  const std::string_view p = trim(f.E_SNMP_Priv_Pass);
  // Counted after trimming and in UTF-16 units, so blanks around the value do not count and a
  // character outside the basic plane counts as two.
  const std::size_t characters = utf16_units(p).size();
  if (Hex_Privacy_Mode(f)) {
    // Length is tested before the digits: "XYZ" is refused with 2724 for its odd length, "XY" with
    // 2725.
    if (characters % 2 != 0) return texts::tr(2724);
    if (!check_Hex_Privacy_Pass(p)) return texts::tr(2725);
  } else if (characters > 15) {
    return texts::tr(2726);
  }
  return std::nullopt;
}

}  // namespace

bool Hex_Privacy_Mode(const Communication_Form& f) {
  return f.CB_SNMP_Map_Type != 0 && f.CB_SNMP_Priv_Mode != 0 && f.CB_SNMP_Priv_Pass_Hex;
}

// An empty text passes, since no character fails the test.
bool check_Hex_Privacy_Pass(std::string_view text) {
  for (const char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

Status Controllo_Dati(const Communication_Form& f) {
  for (const Range_Rule& rule : range_rules(f))
    if (!rule.passes()) return Status::failure(texts::tr(rule.message), Error_Kind::Refused);
  if (std::optional<std::string> refused = privacy_rules(f)) return Status::failure(std::move(*refused),
                                                                                    Error_Kind::Refused);
  return {};
}

}  // namespace mosaicor

namespace mosaicor {

std::vector<std::string> communication_warnings(const Communication_Form& f) {
  constexpr int kVersion3 = 2;
  constexpr int kAuthPriv = 2;
  constexpr std::size_t kLeastPassPhrase = 8;  // RFC 3414: shorter pass phrases are refused
  std::vector<std::string> warnings;
  constexpr int kFixedMap = 0;  // shows and uses no SNMPv3 settings
  if (f.CB_SNMP_Map_Type == kFixedMap || f.CB_SNMP_Version != kVersion3 || f.CB_SNMP_Secure_Lev != kAuthPriv)
    return warnings;
  if (is_blank(f.E_SNMP_User)) warnings.push_back(texts::tr(texts::own::kSnmpV3NoUser));
  // Seven units give a warning, eight do not.
  if (utf16_units(f.E_SNMP_Auth_Pass).size() < kLeastPassPhrase)
    warnings.push_back(texts::tr_filled(texts::own::kSnmpV3ShortPass, {std::string(trim(texts::tr(2707)))}));
  if (!Hex_Privacy_Mode(f) && utf16_units(f.E_SNMP_Priv_Pass).size() < kLeastPassPhrase)
    warnings.push_back(texts::tr_filled(texts::own::kSnmpV3ShortPass, {std::string(trim(texts::tr(2709)))}));
  return warnings;
}

}  // namespace mosaicor
