#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mosaicor {

// An IPv4 address and UDP port, in host order.
struct Ip_Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool operator==(const Ip_Endpoint&) const = default;
  std::string text() const;       // "127.0.0.2:47808"
  std::string host_text() const;  // "127.0.0.2"
};

// The one printer of IPv4 addresses, "127.0.0.2": from a number in host order, or from the
// four octets first octet first (a record that keeps them the other way round passes them
// reversed).
std::string ipv4_text(std::uint32_t address);
std::string ipv4_text(const std::array<std::uint8_t, 4>& octets);

// A numeric IPv4 address, "A.B.C.D": four decimal numbers 0 to 255 without a leading zero,
// nothing before, between or after them. No name is ever looked up, so a typo such as
// "999.1.1.1" is refused here and nothing leaves the machine. In host order.
std::optional<std::uint32_t> parse_ipv4_literal(std::string_view text);

}  // namespace mosaicor
