#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

// What a gateway checks before it takes a configuration, and how it describes the
// configuration it runs.
namespace mosaicor::twin {

// bank1: exactly 26624 bytes, a settings block whose checksum holds, the BACnet table at
// 0x5C000 and the SNMP tables at 0x68800 and 0x6B800, record counts within their tables.
Status check_bank1(std::string_view bank1);
// bank2: whole 48-byte records, exactly as many as the settings block of `bank1` counts.
Status check_bank2(std::string_view bank2, std::string_view bank1);

// A few lines that say what the gateway now runs: BACnet type and address, device name,
// record counts and SNMP versions. `bank1` must have passed check_bank1.
std::vector<std::string> configuration_summary(std::string_view bank1);

}  // namespace mosaicor::twin
