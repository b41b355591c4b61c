#pragma once
// The objects read from a device as the EDE import lists them, without a file between.
#include <cstdint>
#include <vector>

#include "core/bacnet/object_list.h"
#include "core/project/ede_reader.h"

namespace mosaicor {

// The variables the objects' EDE file (ede_writer.h) lists, in its order and with its line
// numbers, but with the texts as the device gave them (blanks around them trimmed, as the
// reader trims a field): a separator, a line break or a leading "=" stays what it was, since
// those are matters of the file alone. Objects of types an EDE file does not list are left
// out, and those beyond kMaxEdeVariables counted.
EdeFile ede_variables_of(std::uint32_t device_instance, const std::vector<bacnet::Object_Info>& objects);

}  // namespace mosaicor
