#pragma once
// The client tests' fake network: what a case's `send` queues in `incoming` is received in
// order; with nothing queued, receive waits a little (at most 5 ms) and gives nothing.
#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>

#include "core/bacnet/datagram_port.h"

namespace mosaicor::bacnet {

class Queued_Network : public Datagram_Port {
 public:
  std::deque<Datagram> incoming;

  std::optional<Datagram> receive(std::chrono::milliseconds timeout) override {
    if (incoming.empty()) {
      std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(5)));
      return std::nullopt;
    }
    Datagram d = incoming.front();
    incoming.pop_front();
    return d;
  }
};

}  // namespace mosaicor::bacnet
