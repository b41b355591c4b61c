#pragma once
#include <cstdint>
#include <string>

namespace mosaicor::bacnet {

// The name of a BACnet engineering unit (the Units property: every code the standard
// defines, 0 to 254 and 47808 to 47815), such as "degrees-celsius" for 62; "units N" for
// any other code.
std::string units_name(std::uint32_t code);

}  // namespace mosaicor::bacnet
