#include "core/common/ip_address.h"

#include <optional>

#include "core/common/integer_text.h"
#include "core/common/strings.h"

namespace mosaicor {
namespace {

// A part of an address or a port: a number from 0 to max, read as every number is read
// ("$A", "x0A" and "0x0A" are 10 here too).
std::optional<int> read_part(std::string_view text, int max) {
  const auto v = read_integer(text);
  if (!v || *v < 0 || *v > max) return std::nullopt;
  return *v;
}

// The text before the first `sep` (empty when there is none) and the text after it
// (the whole text when there is none).
std::string_view before(std::string_view s, char sep) {
  const std::size_t p = s.find(sep);
  return p == std::string_view::npos ? std::string_view() : s.substr(0, p);
}
std::string_view after(std::string_view s, char sep) {
  const std::size_t p = s.find(sep);
  return p == std::string_view::npos ? s : s.substr(p + 1);
}

}  // namespace

IpText Check_IP_Text(std::string_view text) {
  IpText r;
  if (text.empty()) {
    r.error = true;
    return r;
  }
  for (int k = 0; k < 4; ++k) {
    // Numbers 1 to 3 end at a point; number 4 is all that is left, so a fifth number makes it
    // no number.
    const std::string_view part = k < 3 ? before(text, '.') : text;
    if (const auto v = read_part(part, 255)) {
      r.octets[k] = *v;
    } else {
      r.octets[k] = 0;
      r.error = true;
    }
    text = after(text, '.');
  }
  return r;
}

IpPort Parse_IP_Port(std::string_view text) {
  IpPort r;
  std::string_view rest = text;
  for (int k = 0; k < 4; ++k) {
    // The first three numbers end at a point, the fourth at the colon before the port.
    const char sep = k < 3 ? '.' : ':';
    const std::size_t p = rest.find(sep);
    if (p == std::string_view::npos) return IpPort{};
    const auto v = read_part(trim(rest.substr(0, p)), 255);
    if (!v) return IpPort{};
    r.octets[k] = *v;
    rest = trim(rest.substr(p + 1));
  }
  const auto port = read_part(rest, 65535);
  if (!port) return IpPort{};
  r.port = *port;
  r.ok = true;
  return r;
}

}  // namespace mosaicor
