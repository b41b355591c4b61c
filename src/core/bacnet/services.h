#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bacnet/application_value.h"

namespace mosaicor::bacnet {

// The service data of the services the program speaks, both directions: a client encodes
// requests and decodes answers; a device decodes requests and encodes answers.

// Array index meaning "the whole property".
inline constexpr std::uint32_t kWholeArray = 0xFFFFFFFF;

namespace property {
inline constexpr std::uint32_t kDescription = 28;
inline constexpr std::uint32_t kObjectList = 76;
inline constexpr std::uint32_t kObjectName = 77;
inline constexpr std::uint32_t kPresentValue = 85;
inline constexpr std::uint32_t kPriorityArray = 87;
inline constexpr std::uint32_t kUnits = 117;
}  // namespace property

struct Who_Is {
  std::optional<std::uint32_t> low, high;  // both or neither
};
std::string encode_who_is(const Who_Is& w);
std::optional<Who_Is> decode_who_is(std::string_view data);

enum class Segmentation : std::uint8_t { Both = 0, Transmit = 1, Receive = 2, None = 3 };

struct I_Am {
  std::uint32_t device_instance = 0;
  std::uint32_t max_apdu = 0;
  std::uint8_t segmentation = 3;
  std::uint32_t vendor_id = 0;
};
std::string encode_i_am(const I_Am& i);
std::optional<I_Am> decode_i_am(std::string_view data);

// One property of one object, as ReadProperty and WriteProperty name it.
struct Property_Ref {
  Object_Id object;
  std::uint32_t property = 0;
  std::uint32_t index = kWholeArray;
  bool operator==(const Property_Ref&) const = default;
};
std::string encode_read_property(const Property_Ref& r);
std::optional<Property_Ref> decode_read_property(std::string_view data);

struct Read_Property_Ack {
  Property_Ref ref;
  std::vector<Value> values;
  int skipped = 0;  // constructed parts that are no application value
  std::vector<Element> items;  // with such parts: every item in order (Value_List::items)
};
std::string encode_read_property_ack(const Property_Ref& r, const std::vector<Value>& values);
std::optional<Read_Property_Ack> decode_read_property_ack(std::string_view data);

struct Write_Property {
  Property_Ref ref;
  std::vector<Value> values;
  std::optional<std::uint8_t> priority;  // 1..16
};
std::string encode_write_property(const Write_Property& w);
std::optional<Write_Property> decode_write_property(std::string_view data);

// The error class and code of an Error PDU (or of one result of ReadPropertyMultiple).
struct Error_Info {
  std::uint32_t error_class = 0;
  std::uint32_t error_code = 0;
  bool operator==(const Error_Info&) const = default;
};
std::string encode_error(const Error_Info& e);
std::optional<Error_Info> decode_error(std::string_view data);

// ReadPropertyMultiple: several properties of several objects.
struct Read_Access {
  Object_Id object;
  struct Item {
    std::uint32_t property = 0;
    std::uint32_t index = kWholeArray;
  };
  std::vector<Item> properties;
};
std::string encode_read_property_multiple(const std::vector<Read_Access>& specs);
std::optional<std::vector<Read_Access>> decode_read_property_multiple(std::string_view data);

struct Property_Result {
  Property_Ref ref;
  std::vector<Value> values;               // when no error
  std::optional<Error_Info> error;
};
std::string encode_read_property_multiple_ack(const std::vector<Property_Result>& results);
// The results in answer order, flattened over the objects.
std::optional<std::vector<Property_Result>> decode_read_property_multiple_ack(std::string_view data);

}  // namespace mosaicor::bacnet
