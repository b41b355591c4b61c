#pragma once
#include <array>
#include <string_view>

namespace mosaicor {

struct IpText {
  std::array<int, 4> octets{0, 0, 0, 0};
  bool error = false;
};
// Dotted address (192.168.2.205): four numbers 0-255 and an error flag.
IpText Check_IP_Text(std::string_view text);

struct IpPort {
  bool ok = false;
  std::array<int, 4> octets{0, 0, 0, 0};
  int port = 0;
};
// Address with port (192.168.2.205:47808).
IpPort Parse_IP_Port(std::string_view text);

}  // namespace mosaicor
