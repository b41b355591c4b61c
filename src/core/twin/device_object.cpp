/*
 * Answers reads of the twin's Device object, working out each value from the settings and build
 * constants at the time of the request. A multiple read expands its property groups in
 * read_device_properties, then goes through read_object_property, which tests the object, to
 * read_device_property, which picks the value. Errors travel in the answer beside the values, so
 * one failed property does not stop the others. The property list and the switch must be kept in
 * step: a group read asks for each listed property.
 */
#include "core/twin/device_object.h"

#include <algorithm>

#include "core/build_settings.h"
#include "core/twin/twin_engine.h"

namespace mosaicor::twin {
namespace {

using bacnet::Value;

namespace prop {
// These are the standard's property identifiers. kAll, kRequired and kOptional name groups rather
// than properties, so they have no case in read_device_property and are expanded in
// read_device_properties.
constexpr std::uint32_t kAll = 8, kApduTimeout = 11, kApplicationSoftwareVersion = 12, kDeviceAddressBinding = 30,
                        kFirmwareRevision = 44, kMaxApduLengthAccepted = 62, kModelName = 70,
                        kNumberOfApduRetries = 73, kObjectIdentifier = 75, kObjectType = 79, kOptional = 80,
                        kProtocolObjectTypesSupported = 96, kProtocolServicesSupported = 97, kProtocolVersion = 98,
                        kRequired = 105, kSegmentationSupported = 107, kSystemStatus = 112, kVendorIdentifier = 120,
                        kVendorName = 121, kProtocolRevision = 139, kDatabaseRevision = 155;
}  // namespace prop

// Each pair is an error class and an error code; class 1 concerns the object, class 2 the
// property.
constexpr bacnet::Error_Info kUnknownObject{1, 31}, kUnknownProperty{2, 32}, kNotAnArray{2, 50},
    kInvalidArrayIndex{2, 42};
constexpr std::uint64_t kOperational = 0;
// Revision 10's lists: services 0 to 40, object types 0 to 53.
constexpr std::size_t kServiceBits = 41, kObjectTypeBits = 54;

// A BACnet bit string of `count` bits with `set` on (bit 0 is the first octet's high bit).
Value bits(std::size_t count, const std::vector<std::size_t>& set) {
  // Each position in `set` must be below `count`, since it indexes the octets without a check.
  // With 41 service bits there are 6 octets; services 12, 14 and 34 give 00 0A 00 00 20 00.
  std::string octets((count + 7) / 8, '\0');
  for (std::size_t b : set) octets[b / 8] = static_cast<char>(octets[b / 8] | (0x80 >> (b % 8)));
  // The rest of the last octet is declared unused: 7 bits for the 41 services, 2 for the 54 object
  // types.
  return Value::of_bits(octets, static_cast<std::uint8_t>(octets.size() * 8 - count));
}

std::string program_text() { return std::string("gw48153-sim ") + build::kSoftwareVersion; }

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. An
// entry without an answer in read_device_property would show up as an unknown property error in
// every ALL or REQUIRED read.
const std::vector<std::uint32_t>& device_properties() {
  static const std::vector<std::uint32_t> kAllProperties{
      prop::kObjectIdentifier, bacnet::property::kObjectName, prop::kObjectType, prop::kSystemStatus,
      prop::kVendorName, prop::kVendorIdentifier, prop::kModelName, prop::kFirmwareRevision,
      prop::kApplicationSoftwareVersion, prop::kProtocolVersion, prop::kProtocolRevision,
      prop::kProtocolServicesSupported, prop::kProtocolObjectTypesSupported, bacnet::property::kObjectList,
      prop::kMaxApduLengthAccepted, prop::kSegmentationSupported, prop::kApduTimeout, prop::kNumberOfApduRetries,
      prop::kDeviceAddressBinding, prop::kDatabaseRevision};
  return kAllProperties;
}

// The wildcard lets a client read the Device object before it knows the instance number.
bool is_twin_device(const Twin_Settings& s, const bacnet::Object_Id& object) {
  return object.type == bacnet::kDeviceType &&
         (object.instance == s.device_instance || object.instance == bacnet::kAnyInstance);
}

Device_Answer read_device_property(const Twin_Settings& s, std::uint32_t property, std::uint32_t index) {
  const bacnet::Object_Id self{bacnet::kDeviceType, s.device_instance};
  // Handled ahead of the switch because this property accepts an index, which the test after the
  // switch refuses.
  if (property == bacnet::property::kObjectList) {
    // An array of one: the Device object itself. Index 0 is the array's length.
    if (index == bacnet::kWholeArray) return {{Value::of_object(self)}, {}};
    if (index == 0) return {{Value::of_unsigned(1)}, {}};
    if (index == 1) return {{Value::of_object(self)}, {}};
    return {{}, kInvalidArrayIndex};
  }
  // Every case either fills this or returns, which the dereference at the end relies on. A new
  // case must do the same.
  std::optional<Value> v;
  switch (property) {
    case prop::kObjectIdentifier: v = Value::of_object(self); break;
    case bacnet::property::kObjectName: v = Value::of_text(s.device_name); break;
    case prop::kObjectType: v = Value::of_enumerated(bacnet::kDeviceType); break;
    case prop::kSystemStatus: v = Value::of_enumerated(kOperational); break;
    case prop::kVendorName: v = Value::of_text(build::kTeam); break;
    case prop::kVendorIdentifier: v = Value::of_unsigned(kTwinVendorIdentifier); break;
    case prop::kModelName: v = Value::of_text(std::string("GW48153 twin (") + build::kSoftwareCode + ")"); break;
    case prop::kFirmwareRevision: v = Value::of_text(build::kSoftwareVersion); break;
    case prop::kApplicationSoftwareVersion: v = Value::of_text(program_text()); break;
    case prop::kProtocolVersion: v = Value::of_unsigned(1); break;
    case prop::kProtocolRevision: v = Value::of_unsigned(kTwinProtocolRevision); break;
    // The two iterators copy the service numbers into the vector, so the advertised bits follow
    // kTwinServices.
    case prop::kProtocolServicesSupported: v = bits(kServiceBits, {std::begin(kTwinServices), std::end(kTwinServices)}); break;
    // Here the braces hold one element, the Device type itself, so a single bit is set.
    case prop::kProtocolObjectTypesSupported: v = bits(kObjectTypeBits, {bacnet::kDeviceType}); break;
    // 480 on MS/TP, 1476 otherwise.
    case prop::kMaxApduLengthAccepted: v = Value::of_unsigned(twin_max_apdu(s)); break;
    case prop::kSegmentationSupported:
      v = Value::of_enumerated(static_cast<std::uint8_t>(bacnet::Segmentation::None));
      break;
    // What it waits for an answer to its own requests, which it does not repeat.
    case prop::kApduTimeout: v = Value::of_unsigned(static_cast<std::uint64_t>(answer_timeout(s).count())); break;
    case prop::kNumberOfApduRetries: v = Value::of_unsigned(0); break;
    // It binds no device addresses: it reaches its rows' devices at the addresses they name.
    case prop::kDeviceAddressBinding: return {{}, {}};
    // Its one object never changes while it runs (a new configuration restarts it).
    case prop::kDatabaseRevision: v = Value::of_unsigned(0); break;
    // Returned before the index is considered, so an unknown property with an index is reported as
    // unknown, not as lacking an array.
    default: return {{}, kUnknownProperty};
  }
  // The properties that get here hold a single value, so even index 0 is an error.
  if (index != bacnet::kWholeArray) return {{}, kNotAnArray};
  return {{*v}, {}};
}

Device_Answer read_object_property(const Twin_Settings& s, const bacnet::Object_Id& object, std::uint32_t property,
                                   std::uint32_t index) {
  // The object is tested first: a bad property on a foreign object is reported as an unknown
  // object.
  if (!is_twin_device(s, object)) return {{}, kUnknownObject};
  return read_device_property(s, property, index);
}

std::vector<bacnet::Property_Result> read_device_properties(const Twin_Settings& s,
                                                            const std::vector<bacnet::Read_Access>& accesses) {
  std::vector<bacnet::Property_Result> results;
  const bacnet::Object_Id self{bacnet::kDeviceType, s.device_instance};
  // Results follow the order of the request, and each call of `add` appends one, whether a value
  // or an error.
  for (const bacnet::Read_Access& access : accesses) {
    const bool is_self = is_twin_device(s, access.object);
    // A request through the wildcard is answered with the real instance number; a foreign object
    // is echoed as asked.
    const bacnet::Object_Id object = is_self ? self : access.object;
    const auto add = [&](std::uint32_t property, std::uint32_t index) {
      bacnet::Property_Result r;
      r.ref = {object, property, index};
      Device_Answer a = read_object_property(s, access.object, property, index);
      r.values = std::move(a.values);
      r.error = a.error;
      results.push_back(std::move(r));
    };
    for (const bacnet::Read_Access::Item& item : access.properties) {
      // REQUIRED equals ALL because the list holds only required properties. Groups are expanded
      // for the twin's own object alone: ALL on a foreign object falls through to a single unknown
      // object result that carries the group's identifier.
      if (is_self && (item.property == prop::kAll || item.property == prop::kRequired)) {
        for (std::uint32_t p : device_properties()) add(p, bacnet::kWholeArray);
      } else if (!(is_self && item.property == prop::kOptional)) {
        // OPTIONAL on the Device object never gets here and adds no result.
        add(item.property, item.index);
      }
    }
  }
  return results;
}

}  // namespace mosaicor::twin
