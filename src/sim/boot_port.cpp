#include "sim/boot_port.h"

#include <filesystem>

#include "common/paths.h"
#include "common/atomic_file.h"
#include "common/text_decoding.h"
#include "project/project_files.h"

namespace mosaicor::sim {
namespace {

using namespace mosaicor::update;

const char* file_name(Target target) {
  switch (target) {
    case Target::Firmware: return "firmware.sim";
    case Target::Bank1: return kBank1File;
    default: return kBank2File;
  }
}

// True for the first data block whose index is `block` (any image): it is dropped once.
bool is_block(std::string_view datagram, int block) {
  const Result<Message> m = decode(datagram);
  return m && m->type == MessageType::WriteData && m->offset == static_cast<std::uint32_t>(block) * kBlockSize;
}

}  // namespace

std::string stored_file(const std::string& store, Target target) { return join_path(store, file_name(target)); }

Result<std::unique_ptr<Boot_Port>> Boot_Port::open(const Boot_Options& options, Say say, std::function<void()> on_configuration) {
  Result<platform::Udp_Socket> socket =
      platform::Udp_Socket::bind(options.address, static_cast<std::uint16_t>(options.port));
  if (!socket) return Result<std::unique_ptr<Boot_Port>>::failure(socket.error());
  std::error_code ec;
  std::filesystem::create_directories(file_path(options.store), ec);
  return std::unique_ptr<Boot_Port>(new Boot_Port(options, std::move(*socket), std::move(say), std::move(on_configuration)));
}

Boot_Port::Boot_Port(Boot_Options options, platform::Udp_Socket socket, Say say, std::function<void()> on_configuration)
    : options_(std::move(options)), socket_(std::move(socket)), say_(std::move(say)),
      on_configuration_(std::move(on_configuration)) {
  device_ = std::make_unique<Gateway_Device>(
      "GW48153 simulator (gw48153-sim)",
      [this](Target target, std::string_view bytes) {
        Status s = write_file_atomically(stored_file(options_.store, target), bytes);
        if (s && target == Target::Bank2 && on_configuration_) on_configuration_();
        return s;
      },
      say_);
  for (Target t : {Target::Firmware, Target::Bank1, Target::Bank2})
    if (Result<std::string> kept = read_file_bytes(stored_file(options_.store, t)); kept) device_->restore(t, std::move(*kept));
}

void Boot_Port::serve(std::chrono::milliseconds wait) {
  for (std::optional<platform::Udp_Datagram> d = socket_.receive(wait); d; d = socket_.receive(std::chrono::milliseconds(0))) {
    if (options_.drop_block && !dropped_ && is_block(d->bytes, *options_.drop_block)) {
      dropped_ = true;
      say_("dropping data block " + std::to_string(*options_.drop_block) + " once");
      continue;
    }
    if (options_.silent_after && replies_ >= *options_.silent_after) {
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
