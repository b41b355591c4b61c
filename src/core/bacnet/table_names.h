#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace mosaicor::bacnet {

// An object type or property as the BACnet tables name it ("Analog Value", "Present Value
// (85)") or as its number; nullopt for anything else.
std::optional<std::uint16_t> object_type_named(std::string_view text);
std::optional<std::uint32_t> property_named(std::string_view text);

}  // namespace mosaicor::bacnet
