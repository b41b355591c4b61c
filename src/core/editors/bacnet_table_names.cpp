/*
 * Translates between the words in the tables' cells and the numbers of the protocol. Towards
 * numbers, a numeric text is taken as it is if in range, and other text must stand in the tables'
 * own item lists before its code is looked up. Towards text, a number without a name still gives
 * something to show.
 */
#include "core/editors/bacnet_table_names.h"

#include "core/bacnet/value_text.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/project/bacnet_vocabulary.h"

namespace mosaicor::bacnet {
namespace {

template <typename Items>
bool listed(const Items& items, std::string_view text) {
  const std::string name = normalized(text);
  for (std::string_view item : items)
    if (normalized(item) == name) return true;
  return false;
}

}  // namespace

std::optional<std::uint16_t> object_type_named(std::string_view text) {
  if (const auto n = read_integer64(text)) {
    // A number out of range is refused here and not tried as a name.
    if (*n < 0 || *n > 1023) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
  }
  // The code lookup's result is cast unchecked, so this test is what turns unknown text into
  // nullopt.
  if (!listed(kReadObjectTypeItems, text)) return std::nullopt;
  return static_cast<std::uint16_t>(Get_Object_Type_Code(text));
}

std::optional<std::uint32_t> property_named(std::string_view text) {
  if (const auto n = read_integer64(text)) {
    if (*n < 0 || *n > 4194303) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
  }
  // Either list will do, so a read row may name a property that only the write list offers.
  if (!listed(kReadPropertyItems, text) && !listed(kWritePropertyItems, text)) return std::nullopt;
  return static_cast<std::uint32_t>(Get_Property_Code(text));
}

std::string_view data_type_name(App_Tag tag) {
  // The tag's value is the index, so kDataTypeItems must keep the order of App_Tag.
  const auto i = static_cast<std::size_t>(tag);
  return i < kDataTypeItems.size() ? kDataTypeItems[i] : std::string_view{};
}

std::string object_type_text(std::uint16_t type) {
  std::string name = Get_ObjType_EDE(type);
  if (!name.empty()) return name;
  if (type == kDeviceType) return "Device";
  return object_type_number(type);
}

std::string value_text(const Value& v) { return value_text(v, object_type_text); }

}  // namespace mosaicor::bacnet
