/*
 * Prints IPv4 addresses and reads them back as numbers in host order, the first octet in the top
 * byte. Both number forms of printing end in the octet overload, and parsing consumes its view
 * from the front, one octet per round.
 */
#include "core/common/ip_endpoint.h"

namespace mosaicor {

std::string ipv4_text(const std::array<std::uint8_t, 4>& o) {
  return std::to_string(o[0]) + "." + std::to_string(o[1]) + "." + std::to_string(o[2]) + "." + std::to_string(o[3]);
}

std::string ipv4_text(std::uint32_t a) {
  return ipv4_text({static_cast<std::uint8_t>(a >> 24), static_cast<std::uint8_t>(a >> 16),
                    static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)});
}

std::string Ip_Endpoint::host_text() const { return ipv4_text(address); }

std::string Ip_Endpoint::text() const { return host_text() + ":" + std::to_string(port); }

std::optional<std::uint32_t> parse_ipv4_literal(std::string_view text) {
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    std::size_t digits = 0;
    unsigned value = 0;
    // Takes up to four digits, so that a fourth is seen and refused below while value stays far
    // from overflow.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 4)
      value = value * 10 + static_cast<unsigned>(text[digits++] - '0');
    // "010" would be octal to the C library's reader: refused rather than read either way.
    if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text.front() == '0')) return std::nullopt;
    text.remove_prefix(digits);
    address = (address << 8) | value;
  }
  if (!text.empty()) return std::nullopt;
  return address;
}

}  // namespace mosaicor
