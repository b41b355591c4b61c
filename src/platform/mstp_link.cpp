#include "platform/mstp_link.h"

namespace mosaicor::platform {

Result<std::unique_ptr<Mstp_Serial_Link>> Mstp_Serial_Link::open(const std::string& name, std::uint32_t baud,
                                                                   const mstp::Node_Settings& settings) {
  using R = Result<std::unique_ptr<Mstp_Serial_Link>>;
  Result<Serial_Port> serial = Serial_Port::open(name, baud);
  if (!serial) return R::failure(serial);
  return std::unique_ptr<Mstp_Serial_Link>(new Mstp_Serial_Link(std::move(*serial), settings));
}

}  // namespace mosaicor::platform
