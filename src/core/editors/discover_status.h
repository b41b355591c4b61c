#pragma once
// What the Discover window's status line says after a Who-Is and after reading a device's
// objects: a text of the table and what fills its %1, %2 (the window only shows it).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/discovery.h"
#include "core/bacnet/foreign_device.h"

namespace mosaicor {

struct Status_Text {
  int text = 0;
  std::vector<std::string> args;  // %1, %2, ... in order
  bool operator==(const Status_Text&) const = default;
};

// How one Who-Is ended.
struct Who_Is_Outcome {
  std::string failure;                               // the port or the discovery failed: why
  std::optional<bacnet::Registration> registration;  // the BBMD did not confirm the registration
  std::string bbmd;                                  // the BBMD's address, as the window names it
  bool cancelled = false;
  std::size_t devices = 0;  // in the window's list afterwards
  std::size_t names_unread = 0;
};
Status_Text who_is_status(const Who_Is_Outcome& outcome);

// After reading a device's objects (`failure`: the port failed, why; a cancel ends the list
// as Cancelled); nullopt: they were read and the window is accepted.
std::optional<Status_Text> objects_status(const std::string& failure, const bacnet::Device_Objects& read);

}  // namespace mosaicor
