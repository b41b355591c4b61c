// ICMP echo through the system's ICMP service (IcmpSendEcho): every user may ping on Windows.
#include "platform/icmp_echo.h"

#include <string>
#include <vector>

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include "platform/udp_socket.h"
#include "platform/windows/win32_text.h"

namespace mosaicor::platform {

Echo_Outcome Icmp_Echo(const std::string& host, std::chrono::milliseconds reply_timeout) {
  const Result<std::uint32_t> address = resolve_ipv4(host);
  if (!address) return {Echo_Result::Error, address.error()};
  const HANDLE icmp = IcmpCreateFile();
  if (icmp == INVALID_HANDLE_VALUE)
    return {Echo_Result::Error, "cannot open the ICMP service: " + system_message(GetLastError()), true};
  // The host text is the echo's data, as on other systems; the reply carries it back.
  std::string data = host;
  std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + data.size() + 8 + 64);
  const DWORD replies = IcmpSendEcho(icmp, htonl(*address), data.data(), static_cast<WORD>(data.size()),
                                     nullptr, reply.data(), static_cast<DWORD>(reply.size()),
                                     static_cast<DWORD>(reply_timeout.count()));
  const DWORD error = GetLastError();
  IcmpCloseHandle(icmp);
  if (replies > 0) {
    const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    return {r->Status == IP_SUCCESS ? Echo_Result::Answered : Echo_Result::Not_Answered, {}};
  }
  // No reply in time, or the network said the host cannot be reached: not answered.
  if (error == IP_REQ_TIMED_OUT || (error >= IP_STATUS_BASE && error <= IP_GENERAL_FAILURE))
    return {Echo_Result::Not_Answered, {}};
  return {Echo_Result::Error, "cannot send the echo request: " + system_message(error)};
}

// Windows has no ping program to fall back on: IcmpSendEcho needs no rights.
Echo_Outcome Ping_Program_Echo(const std::string&, const std::string&, std::chrono::milliseconds) {
  return {Echo_Result::Error, "no ping program is used on Windows", true};
}

}  // namespace mosaicor::platform
