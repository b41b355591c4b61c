#pragma once
#include <cstdint>
#include <string>

namespace mosaicor::bacnet {

// The name of a BACnet engineering unit (the Units property, 0 to 104 by name), such as
// "degrees-celsius" for 62; "units N" for any other code.
std::string units_name(std::uint32_t code);

}  // namespace mosaicor::bacnet
