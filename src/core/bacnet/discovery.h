#pragma once
// Discovery as every front end does it: Who-Is with the devices' names, and one device's
// objects (the list, then each object's details), each phase bounded in time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bacnet/client.h"
#include "core/bacnet/object_list.h"

namespace mosaicor::bacnet {

// The I-Am's segmentation: "both", "transmit", "receive", "none"; "?" beyond.
std::string_view segmentation_text(std::uint8_t segmentation);

// Names are a courtesy: the client that reads them tries each once.
inline Client_Options discovery_options(Client_Options options) {
  options.retries = 0;
  return options;
}

struct Who_Is_Target {
  Ip_Endpoint to;
  bool broadcast = false;
  Who_Is range;  // the instances asked for; none: every device
};

struct Discovered_Device {
  Found_Device found;
  std::string name;  // empty: not read
};

struct Discovery {
  std::vector<Discovered_Device> devices;  // in the order their I-Ams came
  std::size_t names_unread = 0;            // devices listed without a name because time ran out
};

// How long all the name reads together may take: 10 s, or the answer wait when longer. A
// site of a few hundred devices reads its names in far less; a flood of I-Ams from devices
// that never answer gets listed without names.
std::chrono::milliseconds name_phase_bound(std::chrono::milliseconds answer_wait);

// Who-Is to every target (to the global network, so that routers pass it on to the devices
// behind them, which are listed with their network and MAC), the I-Ams that arrive within `answer_wait` (one entry per device
// and address), then every device's object-name at the client's bound in flight, within
// name_phase_bound. Fails when a Who-Is cannot be sent, or (Error_Kind::Refused) when the
// BBMD registered with refuses to distribute it. `name_progress` is told of
// each name read.
Result<Discovery> discover_devices(Client& client, const std::vector<Who_Is_Target>& targets,
                                   std::chrono::milliseconds answer_wait, const Client::Progress& name_progress = {});

struct Device_Objects {
  Object_List_Read list;               // outcome Ack when the list was read
  std::vector<Object_Info> objects;    // with their details, when the list was read
  std::optional<std::string> stopped;  // the time limit ran out while reading the details
};

// The device's object list and every object's details, in all within
// objects_time_bound(object count) (the client's deadline is restored afterwards).
Device_Objects read_device_objects(Client& client, const Device_Address& to, std::uint32_t device_instance,
                                   std::uint32_t max_apdu, const Client::Progress& list_progress = {},
                                   const Client::Progress& details_progress = {});

}  // namespace mosaicor::bacnet
