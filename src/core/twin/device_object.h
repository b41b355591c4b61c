#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/bacnet/services.h"
#include "core/twin/twin_banks.h"

namespace mosaicor::twin {

// The twin's BACnet Device object (docs/gateway-twin.md): the one object it presents, with
// every property the protocol revision it claims requires, answered from the settings and
// the build.

// The vendor identifier the twin's I-Am and Device object give.
inline constexpr std::uint16_t kTwinVendorIdentifier = 999;
// The largest APDU it takes (BACnet/IP's 1476 bytes); it does not segment.
inline constexpr std::uint32_t kTwinMaxApdu = 1476;
// On MS/TP: 480 octets, what an MS/TP frame carries.
inline constexpr std::uint32_t kTwinMstpMaxApdu = 480;
inline std::uint32_t twin_max_apdu(const Twin_Settings& s) {
  return s.bacnet == BACnet_Side::MSTP ? kTwinMstpMaxApdu : kTwinMaxApdu;
}
// Protocol revision 10: its Device object requires exactly the properties the twin answers
// (Property_List, required from revision 14, is not given).
inline constexpr std::uint32_t kTwinProtocolRevision = 10;

// The services the twin executes as a device (protocol-services-supported says these).
inline constexpr std::uint8_t kTwinServices[] = {12 /* ReadProperty */, 14 /* ReadPropertyMultiple */,
                                                 34 /* Who-Is */};

// The properties of the Device object, in the order ReadPropertyMultiple of ALL gives them.
const std::vector<std::uint32_t>& device_properties();

// One property's answer: its values, or the error a device gives.
struct Device_Answer {
  std::vector<bacnet::Value> values;
  std::optional<bacnet::Error_Info> error;
};

// Whether `object` names the twin's Device object (its instance, or the wildcard 4194303).
bool is_twin_device(const Twin_Settings& s, const bacnet::Object_Id& object);

// ReadProperty of the Device object: `index` as the request gives it (kWholeArray without).
Device_Answer read_device_property(const Twin_Settings& s, std::uint32_t property,
                                   std::uint32_t index = bacnet::kWholeArray);

// ReadProperty of any object: the Device object's property, an unknown object for another.
Device_Answer read_object_property(const Twin_Settings& s, const bacnet::Object_Id& object, std::uint32_t property,
                                   std::uint32_t index = bacnet::kWholeArray);

// ReadPropertyMultiple of the twin's objects: ALL and REQUIRED name every property of the
// Device object, OPTIONAL none; another object is an unknown object in its result.
std::vector<bacnet::Property_Result> read_device_properties(const Twin_Settings& s,
                                                            const std::vector<bacnet::Read_Access>& accesses);

}  // namespace mosaicor::twin
