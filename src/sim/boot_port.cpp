/*
 * Answers update-protocol datagrams on one UDP socket by passing each to a simulated gateway and
 * sending its reply back to the sender. Opening binds the socket and opens the image store before
 * the object is built, so a failure of either leaves nothing half made. The device writes accepted
 * images to the store through callbacks and gets back at start what the store holds. Serving then
 * drains the socket on each call.
 */
#include "sim/boot_port.h"

namespace mosaicor::sim {
namespace {

using namespace mosaicor::update;
using namespace mosaicor::twin;

// True for the first data block whose index is `block` (any image): it is dropped once.
bool is_block(std::string_view datagram, int block) {
  // A datagram that does not decode is no match; block 3 is the one at offset 3 * kBlockSize.
  const Result<Message> m = decode(datagram);
  return m && m->type == MessageType::WriteData && m->offset == static_cast<std::uint32_t>(block) * kBlockSize;
}

}  // namespace

Result<std::unique_ptr<Boot_Port>> Boot_Port::open(const Boot_Options& options, Say say, std::function<void()> on_configuration) {
  Result<platform::Udp_Socket> socket =
      platform::Udp_Socket::bind(options.address, static_cast<std::uint16_t>(options.port));
  if (!socket) return Result<std::unique_ptr<Boot_Port>>::failure(socket);
  Result<Image_Store> store = Image_Store::open(options.store);
  if (!store) return Result<std::unique_ptr<Boot_Port>>::failure(store);
  return std::unique_ptr<Boot_Port>(
      new Boot_Port(options, std::move(*store), std::move(*socket), std::move(say), std::move(on_configuration)));
}

Boot_Port::Boot_Port(Boot_Options options, Image_Store store, platform::Udp_Socket socket, Say say,
                     std::function<void()> on_configuration)
    : options_(std::move(options)), store_(std::move(store)), socket_(std::move(socket)), say_(std::move(say)),
      on_configuration_(std::move(on_configuration)) {
  Gateway_Device::Store keep;
  // These callbacks capture this, so the object must keep its address for as long as the device
  // lives.
  keep.firmware = [this](std::string_view bytes) { return store_.save_firmware(bytes); };
  keep.configuration = [this](std::string_view bank1, std::string_view bank2) {
    Status s = store_.save_configuration(bank1, bank2);
    // Called only after a successful save, so the listener finds the new pair in the store.
    if (s && on_configuration_) on_configuration_();
    return s;
  };
  device_ = std::make_unique<Gateway_Device>("GW48153 simulator (gw48153-sim)", std::move(keep), say_);
  if (std::optional<std::string> firmware = store_.firmware()) device_->restore(Target::Firmware, std::move(*firmware));
  if (Result<Image_Store::Pair> pair = store_.configuration()) {
    device_->restore(Target::Bank1, std::move(pair->bank1));
    device_->restore(Target::Bank2, std::move(pair->bank2));
  }
}

void Boot_Port::serve(std::chrono::milliseconds wait) {
  // Only the first receive waits; the rest ask with zero and end the loop once the queue is empty.
  for (std::optional<platform::Udp_Datagram> d = socket_.receive(wait); d; d = socket_.receive(std::chrono::milliseconds(0))) {
    if (options_.drop_block && !dropped_ && is_block(d->bytes, *options_.drop_block)) {
      dropped_ = true;
      say_("dropping data block " + std::to_string(*options_.drop_block) + " once");
      continue;
    }
    if (options_.silent_after && replies_ >= *options_.silent_after) {
      // With silent_after 3, the datagram after the third reply finds replies_ at 3 and logs; the
      // increment keeps later ones from logging again.
      if (replies_++ == *options_.silent_after) say_("falling silent");
      continue;
    }
    const std::string reply = device_->handle(d->bytes);
    if (reply.empty()) continue;
    ++replies_;
    if (Status s = socket_.send_to(reply, d->from); !s) say_("gw48153-sim: " + s.error());
  }
}

}  // namespace mosaicor::sim
