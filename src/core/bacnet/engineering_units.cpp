/*
 * Turns a unit code into text by using the code as an index into a fixed table, so the position of
 * a name is its meaning. An entry inserted, dropped or moved shifts the names after it without any
 * error at run time. The table is built at compile time and does not change, which lets calls from
 * several threads share it.
 */
#include "core/bacnet/engineering_units.h"

#include <array>
#include <string_view>

namespace mosaicor::bacnet {
namespace {

// BACnetEngineeringUnits 0 to 104, in order.
constexpr std::array<std::string_view, 105> kUnits = {
    "square-meters", "square-feet", "milliamperes", "amperes", "ohms", "volts", "kilovolts", "megavolts",
    "volt-amperes", "kilovolt-amperes", "megavolt-amperes", "volt-amperes-reactive", "kilovolt-amperes-reactive",
    "megavolt-amperes-reactive", "degrees-phase", "power-factor", "joules", "kilojoules", "watt-hours",
    "kilowatt-hours", "btus", "therms", "ton-hours", "joules-per-kilogram-dry-air", "btus-per-pound-dry-air",
    "cycles-per-hour", "cycles-per-minute", "hertz", "grams-of-water-per-kilogram-dry-air",
    "percent-relative-humidity", "millimeters", "meters", "inches", "feet", "watts-per-square-foot",
    "watts-per-square-meter", "lumens", "luxes", "foot-candles", "kilograms", "pounds-mass", "tons",
    "kilograms-per-second", "kilograms-per-minute", "kilograms-per-hour", "pounds-mass-per-minute",
    "pounds-mass-per-hour", "watts", "kilowatts", "megawatts", "btus-per-hour", "horsepower",
    "tons-refrigeration", "pascals", "kilopascals", "bars", "pounds-force-per-square-inch",
    "centimeters-of-water", "inches-of-water", "millimeters-of-mercury", "centimeters-of-mercury",
    "inches-of-mercury", "degrees-celsius", "degrees-kelvin", "degrees-fahrenheit", "degree-days-celsius",
    "degree-days-fahrenheit", "years", "months", "weeks", "days", "hours", "minutes", "seconds",
    "meters-per-second", "kilometers-per-hour", "feet-per-second", "feet-per-minute", "miles-per-hour",
    "cubic-feet", "cubic-meters", "imperial-gallons", "liters", "us-gallons", "cubic-feet-per-minute",
    "cubic-meters-per-second", "imperial-gallons-per-minute", "liters-per-second", "liters-per-minute",
    "us-gallons-per-minute", "degrees-angular", "degrees-celsius-per-hour", "degrees-celsius-per-minute",
    "degrees-fahrenheit-per-hour", "degrees-fahrenheit-per-minute", "no-units", "parts-per-million",
    "parts-per-billion", "percent", "percent-per-second", "per-minute", "per-second",
    "psi-per-degree-fahrenheit", "radians", "revolutions-per-minute"};

}  // namespace

std::string units_name(std::uint32_t code) {
  // The bound comes from the table's size, so 104 gives "revolutions-per-minute" and 105 is the
  // first code to fall through. The array has a declared length of 105: a longer list does not
  // compile, but a shorter one leaves empty names at its end that this check still accepts.
  if (code < kUnits.size()) return std::string(kUnits[code]);
  // Keeps the number visible for a code outside the table, for example "units 105".
  return "units " + std::to_string(code);
}

}  // namespace mosaicor::bacnet
