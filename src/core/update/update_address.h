#pragma once
#include <string>

namespace mosaicor {

// The device address the settings hold until an update has used one.
inline constexpr const char* kDefaultDeviceAddress = "192.168.2.205";

// Where the update window's address boxes start: the last device address when an update
// has used one; else the project's own gateway address from ParGen.xml (the BACnet/IP
// address of a BACnet/IP project, the SNMP side's address otherwise); else nothing (the
// boxes keep what they hold, not the settings' default). A result is always a valid dotted
// address or empty.
std::string update_start_address(const std::string& last_address, const std::string& par_gen_path);

}  // namespace mosaicor
