#pragma once
#include <string>

namespace mosaicor::gui {

// Fixed identity texts of the program; they are not in the text table.
inline constexpr const char* kProductDescription = "BACnet Master / SNMP - Converter";
inline constexpr const char* kManualCode = "UM48153";

// The maker's web address as the labels show it: the configured site without its scheme.
std::string web_site_display();

}  // namespace mosaicor::gui
