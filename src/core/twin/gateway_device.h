#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/update/update_protocol.h"

namespace mosaicor::twin {

// The device side of the update protocol, as a gateway's boot loader answers it: takes
// request datagrams, checks what it receives as the gateway would, keeps the accepted
// images and serves them back. No sockets: the simulator feeds it datagrams.
class Gateway_Device {
 public:
  // Keeps accepted images (the simulator writes them to its folder): the firmware, and the
  // configuration as a pair, stored whole or not at all. A failure refuses the transfer
  // with the message and leaves what the device holds as it was.
  struct Store {
    std::function<Status(std::string_view firmware)> firmware;
    std::function<Status(std::string_view bank1, std::string_view bank2)> configuration;
  };
  // One line about what happened (accepted images, the configuration now running).
  using Report = std::function<void(std::string_view line)>;

  Gateway_Device(std::string description, Store store, Report report);

  // An image kept from an earlier run, served by the read-backs.
  void restore(update::Target target, std::string bytes);
  const std::optional<std::string>& stored(update::Target target) const;

  // The reply datagram to a request; empty when the datagram is no readable request
  // (the updater then repeats it).
  std::string handle(std::string_view datagram);

 private:
  struct Incoming {
    update::Target target = update::Target::None;
    std::uint32_t session = 0;
    std::uint32_t image_crc = 0;
    std::string bytes;
    std::vector<bool> received;  // one flag per block
  };

  update::Message answer(const update::Message& request);
  update::Message begin_write(const update::Message& request);
  update::Message write_block(const update::Message& request);
  update::Message end_write(const update::Message& request);
  update::Message begin_read(const update::Message& request) const;
  update::Message read_block(const update::Message& request) const;
  update::Message accept(const update::Message& request, const Incoming& image);
  std::optional<std::string>& slot(update::Target target);

  std::string description_;
  Store store_;
  Report report_;
  std::optional<std::string> firmware_, bank1_, bank2_;
  std::optional<Incoming> incoming_;
  // bank1 accepted in this session, waiting for its bank2: the two are stored together.
  std::optional<std::string> pending_bank1_;
  std::uint32_t pending_session_ = 0;
  // The last reply, sent again when its request is repeated (its reply was lost).
  std::optional<std::pair<std::uint32_t, std::uint32_t>> last_request_;
  std::string last_reply_;
};

}  // namespace mosaicor::twin
