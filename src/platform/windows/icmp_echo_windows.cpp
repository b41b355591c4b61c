#include "platform/icmp_echo.h"

namespace mosaicor::platform {

// A Windows build would use IcmpSendEcho; until then the ping says it cannot ask.
Echo_Outcome Icmp_Echo(const std::string&, std::chrono::milliseconds) {
  return {Echo_Result::Error, "ICMP echo is not available in this build"};
}

Echo_Outcome Ping_Program_Echo(const std::string&, const std::string&, std::chrono::milliseconds) {
  return {Echo_Result::Error, "ICMP echo is not available in this build"};
}

}  // namespace mosaicor::platform
