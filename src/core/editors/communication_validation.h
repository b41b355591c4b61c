#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/editors/communication_form.h"

namespace mosaicor {

// Hex mode of the privacy value: the Hex box is showing (map type not "Fixed Map", privacy
// mode not "DES") and ticked.
bool Hex_Privacy_Mode(const Communication_Form& form);

// True when every character is 0-9, A-F or a-f.
bool check_Hex_Privacy_Pass(std::string_view text);

// Runs the rules in order and refuses with the message of the first that fails (the text
// the error box shows); success when the entries may be saved.
Status Controllo_Dati(const Communication_Form& form);

// What OK warns about without refusing: SNMPv3 "Auth Priv" with an empty user or a pass
// phrase shorter than 8 characters, which SNMPv3 agents do not accept (a hexadecimal
// privacy key is no pass phrase). Empty when there is nothing to say.
std::vector<std::string> communication_warnings(const Communication_Form& form);

}  // namespace mosaicor
