#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/bvlc.h"
#include "core/common/result.h"

namespace mosaicor::bacnet {

struct Datagram {
  std::string bytes;
  Ip_Endpoint from;
};

// What the client needs of a UDP socket; the platform layer gives a real one, tests a fake.
class Datagram_Port {
 public:
  virtual ~Datagram_Port() = default;
  virtual Status send(std::string_view bytes, const Ip_Endpoint& to) = 0;
  // The next datagram within `timeout`, or nullopt.
  virtual std::optional<Datagram> receive(std::chrono::milliseconds timeout) = 0;
};

}  // namespace mosaicor::bacnet
