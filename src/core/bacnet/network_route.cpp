#include "core/bacnet/network_route.h"

#include "core/bacnet/byte_reader.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"

namespace mosaicor::bacnet {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> parse_mac(std::string_view text) {
  text = trim(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string_view digits = text.substr(2);
    // Two digits make one byte, so an odd count is refused; sixteen digits are eight bytes.
    if (digits.size() % 2 != 0 || digits.size() > 16) return std::nullopt;
    std::string mac;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int high = hex_digit(digits[i]), low = hex_digit(digits[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      mac += static_cast<char>(high * 16 + low);
    }
    return mac;
  }
  // Plain decimal only: "$" and the other hexadecimal forms read_integer knows are left to "0x".
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto n = read_integer(text);
  if (!n || *n < 0 || *n > 255) return std::nullopt;
  return std::string(1, static_cast<char>(*n));
}

std::optional<Who_Is> who_is_range(std::optional<std::int64_t> low, std::optional<std::int64_t> high) {
  if (!low && !high) return Who_Is{};
  constexpr std::int64_t kLastInstance = 4194303;
  // Past the test above, a single limit is an error. The bounds checked here also make the
  // narrowing casts below lossless.
  if (!low || !high || *low < 0 || *high > kLastInstance || *low > *high) return std::nullopt;
  return Who_Is{static_cast<std::uint32_t>(*low), static_cast<std::uint32_t>(*high)};
}

std::optional<Who_Is> who_is_range(std::string_view low, std::string_view high) {
  // limit returns nullopt both for a blank box and for text that is no number; this flag keeps the
  // two apart, as only a blank may mean no limit.
  bool numbers = true;
  const auto limit = [&](std::string_view text) -> std::optional<std::int64_t> {
    if (is_blank(text)) return std::nullopt;
    const auto n = read_integer64(trim(text));
    numbers = numbers && n.has_value();
    return n;
  };
  const auto l = limit(low), h = limit(high);
  if (!numbers) return std::nullopt;
  return who_is_range(l, h);
}

std::optional<Router_Rejection> decode_router_rejection(std::string_view datagram) {
  constexpr std::uint8_t kRejectMessageToNetwork = 0x03;
  const std::optional<Bvlc_Frame> frame = decode_bvlc(datagram);
  if (!frame || frame->forwarded_from || frame->function == Bvlc_Function::Result) return std::nullopt;
  const std::optional<Npdu> npdu = decode_npdu(frame->npdu);
  if (!npdu || !npdu->network_message || npdu->message_type != kRejectMessageToNetwork) return std::nullopt;
  Byte_Reader in(npdu->apdu);
  Router_Rejection r;
  r.reason = in.u8();
  r.network = in.u16();
  if (!in.ok()) return std::nullopt;
  return r;
}

std::string router_rejection_text(const Router_Rejection& r, const Ip_Endpoint& router) {
  static constexpr const char* kReasons[] = {"other error",
                                             "no route to the network",
                                             "the router is busy",
                                             "unknown network message type",
                                             "message too long for the network",
                                             "security error",
                                             "addressing error"};
  const std::string reason = r.reason < std::size(kReasons) ? kReasons[r.reason] : "reason " + std::to_string(r.reason);
  return "the router at " + router.text() + " rejected the message to network " + std::to_string(r.network) + " (" +
         reason + ")";
}

bool rejection_ends(const Router_Rejection& r, const Ip_Endpoint& router, const Device_Address& to) {
  return to.ip == router && to.routed && to.routed->network == r.network;
}

}  // namespace mosaicor::bacnet
