#include "common/ip_endpoint.h"

namespace mosaicor {

std::string Ip_Endpoint::host_text() const {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string Ip_Endpoint::text() const { return host_text() + ":" + std::to_string(port); }

}  // namespace mosaicor
