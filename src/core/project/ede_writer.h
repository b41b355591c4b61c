#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/bacnet/object_list.h"
#include "core/common/result.h"

namespace mosaicor {

// An EDE file of one device's objects as read from the network, in the usual layout: six
// header lines, the "#mandatory" line with ";" as separator, the column titles, one line
// per object (key name, device instance, object name, type, instance, description,
// settable "Y" for objects with a priority array, else "N", unit code). UTF-8 with a
// byte-order mark; a separator or line break inside a text becomes a space, so that every
// object stays one line, and a text a spreadsheet would run as a formula gets a single
// quote before it (common/csv_cell.h). Load_EDE_File reads it back to the same objects; the
// import takes discovered objects without it (discovered_objects.h).
std::string ede_text(std::uint32_t device_instance, const std::vector<bacnet::Object_Info>& objects,
                     const std::string& timestamp);
Status Save_EDE_File(const std::string& path, std::uint32_t device_instance,
                     const std::vector<bacnet::Object_Info>& objects);

}  // namespace mosaicor
