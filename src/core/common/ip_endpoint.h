#pragma once
#include <cstdint>
#include <string>

namespace mosaicor {

// An IPv4 address and UDP port, in host order.
struct Ip_Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool operator==(const Ip_Endpoint&) const = default;
  std::string text() const;       // "127.0.0.2:47808"
  std::string host_text() const;  // "127.0.0.2"
};

}  // namespace mosaicor
