#include "core/bacnet/discovery.h"

#include <algorithm>

#include "core/bacnet/network_route.h"
#include "core/bacnet/value_text.h"

namespace mosaicor::bacnet {
namespace {

// Sets the client's deadline for one phase and puts the earlier one back afterwards.
class Phase_Deadline {
 public:
  Phase_Deadline(Client& client, Client::Clock::time_point until) : client_(client), before_(client.deadline()) {
    // The earlier limit wins, so a phase can shorten a caller's deadline but not extend it: with 4
    // s left outside and 10 s asked for here, the phase ends after 4 s.
    client_.set_deadline(before_ ? std::min(*before_, until) : until);
  }
  ~Phase_Deadline() { client_.set_deadline(before_); }
  Phase_Deadline(const Phase_Deadline&) = delete;
  Phase_Deadline& operator=(const Phase_Deadline&) = delete;

 private:
  Client& client_;
  std::optional<Client::Clock::time_point> before_;
};

std::string seconds_text(std::chrono::milliseconds t) {
  // Rounds up to whole seconds, so 1 ms gives "1 s" and 2001 ms gives "3 s".
  return std::to_string((t.count() + 999) / 1000) + " s";
}

}  // namespace

std::string_view segmentation_text(std::uint8_t segmentation) {
  static constexpr std::string_view names[] = {"both", "transmit", "receive", "none"};
  return segmentation < 4 ? names[segmentation] : "?";
}

std::chrono::milliseconds name_phase_bound(std::chrono::milliseconds answer_wait) {
  return std::max<std::chrono::milliseconds>(std::chrono::seconds(10), answer_wait);
}

Result<Discovery> discover_devices(Client& client, const std::vector<Who_Is_Target>& targets,
                                   std::chrono::milliseconds answer_wait, const Client::Progress& name_progress) {
  for (const Who_Is_Target& t : targets)
    if (Status s = client.send_who_is(t.to, t.broadcast, t.range, global_broadcast()); !s) return Result<Discovery>::failure(s);
  Discovery out;
  for (Found_Device& d : client.collect_i_ams(answer_wait)) out.devices.push_back({std::move(d), {}});
  if (!client.who_is_refusal().empty()) return Result<Discovery>::failure(client.who_is_refusal(), Error_Kind::Refused);

  std::vector<std::pair<Device_Address, Property_Ref>> reads;
  reads.reserve(out.devices.size());
  for (const Discovered_Device& d : out.devices)
    reads.push_back({d.found.address, {{kDeviceType, d.found.i_am.device_instance}, property::kObjectName}});
  const Phase_Deadline bound(client, Client::Clock::now() + name_phase_bound(answer_wait));
  const std::vector<Property_Read> names = client.read_properties(reads, name_progress);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].ok() && !names[i].values.empty()) out.devices[i].name = value_text(names[i].values[0], object_type_number);
    else if (names[i].message == Client::kDeadlineMessage) ++out.names_unread;
  }
  return out;
}

Device_Objects read_device_objects(Client& client, const Device_Address& to, std::uint32_t device_instance,
                                   std::uint32_t max_apdu, const Client::Progress& list_progress,
                                   const Client::Progress& details_progress) {
  const auto started = Client::Clock::now();
  Device_Objects out;
  {
    // The list read sets its own bound once the device has said how many objects it has.
    const Phase_Deadline whole(client, started + objects_time_bound(kMaxObjects, client.options()));
    out.list = read_object_list(client, to, device_instance, max_apdu, list_progress);
  }
  if (out.list.outcome != Outcome::Ack) return out;
  const auto limit = objects_time_bound(out.list.objects.size(), client.options());
  // Counted from the start of the list read, so the details get only what the list left of the
  // limit.
  const Phase_Deadline bound(client, started + limit);
  out.objects = read_object_details(client, to, out.list.objects, max_apdu, details_progress);
  if (client.past_deadline())
    out.stopped = "stopped at the time limit of " + seconds_text(limit) + " for " +
                  std::to_string(out.list.objects.size()) + " objects";
  return out;
}

}  // namespace mosaicor::bacnet
