#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/common/result.h"
#include "platform/udp_socket.h"
#include "core/twin/gateway_device.h"
#include "core/twin/image_store.h"

namespace mosaicor::sim {

// The gateway's boot port: the device side of the update protocol on a socket, with the
// accepted images kept in the store folder. Test aids: drop one data block once, or stop
// answering after a number of replies.
struct Boot_Options {
  std::string address;
  int port = 0;
  std::string store;
  std::optional<int> drop_block;
  std::optional<int> silent_after;
};

class Boot_Port {
 public:
  using Say = std::function<void(std::string_view)>;
  // `on_configuration`: called when a new bank pair has been stored.
  static Result<std::unique_ptr<Boot_Port>> open(const Boot_Options& options, Say say, std::function<void()> on_configuration = {});

  int native_handle() const { return socket_.native_handle(); }
  // Answers the datagrams waiting (up to `wait` for the first).
  void serve(std::chrono::milliseconds wait);

 private:
  Boot_Port(const Boot_Port&) = delete;
  Boot_Port(Boot_Options options, twin::Image_Store store, platform::Udp_Socket socket, Say say,
            std::function<void()> on_configuration);

  Boot_Options options_;
  twin::Image_Store store_;
  platform::Udp_Socket socket_;
  Say say_;
  std::function<void()> on_configuration_;
  std::unique_ptr<twin::Gateway_Device> device_;
  bool dropped_ = false;
  int replies_ = 0;
};

}  // namespace mosaicor::sim
