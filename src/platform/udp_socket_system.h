#pragma once
// The steps of a UDP socket that each system takes its own way (posix/udp_socket_posix.cpp,
// windows/udp_socket_windows.cpp), for the code both share in udp_socket.cpp.
#include <cstdint>
#include <string>

#include "core/common/result.h"

namespace mosaicor::platform::udp_system {

// A new UDP socket's descriptor (Winsock started first, where there is Winsock).
Result<int> open_socket();
// SO_REUSEADDR: other sockets may bind the same address and port.
bool share_address(int fd);
// Binds to (`listen`) or connects to address:port.
bool bind_or_connect(int fd, std::uint32_t address, std::uint16_t port, bool listen);
// `what` with the system's words for the last failure.
std::string system_error(const std::string& what);

}  // namespace mosaicor::platform::udp_system
