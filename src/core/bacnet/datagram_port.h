#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/bvlc.h"
#include "core/bacnet/sender_rule.h"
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
  // Whose datagrams to believe (sender_rule.h): what this port knows of itself and its BBMD.
  virtual Sender_Rule sender_rule() const { return {}; }
};

}  // namespace mosaicor::bacnet
