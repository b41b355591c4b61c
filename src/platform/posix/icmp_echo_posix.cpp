// ICMP echo over an unprivileged datagram socket or a raw socket, else through the system's
// ping program.
#include "platform/icmp_echo.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/common/ip_endpoint.h"
#include "platform/process_start.h"
#include "platform/udp_socket.h"

namespace mosaicor::platform {

using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kIcmpHeader = 8;

std::uint16_t internet_checksum(const std::string& bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    sum += (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
  if (bytes.size() % 2) sum += static_cast<unsigned char>(bytes.back()) << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::string echo_request(std::uint16_t id, const std::string& data) {
  std::string packet(kIcmpHeader, '\0');
  packet[0] = static_cast<char>(kEchoRequest);
  packet[4] = static_cast<char>(id >> 8);
  packet[5] = static_cast<char>(id & 0xFF);
  // bytes 6-7: sequence number 0
  packet += data;
  const std::uint16_t sum = internet_checksum(packet);
  packet[2] = static_cast<char>(sum >> 8);
  packet[3] = static_cast<char>(sum & 0xFF);
  return packet;
}

struct Icmp_Socket {
  int fd = -1;
  bool raw = false;  // raw sockets see the IP header and every ICMP message of the host
  bool refused = false;  // the system allows this user neither socket
  ~Icmp_Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// The unprivileged datagram socket first; the raw socket when the system refuses it.
std::string open_icmp_socket(Icmp_Socket& s) {
  s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (s.fd >= 0) return {};
  const int dgram_error = errno;
  s.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (s.fd >= 0) {
    s.raw = true;
    return {};
  }
  const int raw_error = errno;
  if (raw_error == EPERM || raw_error == EACCES) {
    s.refused = true;
    return std::string("no permission to send ICMP echo requests (the ICMP datagram socket: ") +
           std::strerror(dgram_error) +
           "; allow it with sysctl net.ipv4.ping_group_range, or give the program the "
           "CAP_NET_RAW capability for a raw socket)";
  }
  return std::string("cannot open an ICMP socket: ") + std::strerror(raw_error);
}

// The core's message says what to change (Ping_Outcome::message).
Echo_Outcome ping_not_possible() {
  return {Echo_Result::Error, "no ICMP socket allowed and no ping program that can ping", true};
}

// True when `packet` is the reply to our request: an echo reply with our identifier
// (the kernel filters by identifier for datagram sockets) from the host, carrying data.
bool is_our_reply(const Icmp_Socket& s, std::string_view packet, std::uint16_t id,
                  std::uint32_t from, std::uint32_t host) {
  if (s.raw) {
    if (packet.empty()) return false;
    const std::size_t ip_header = (static_cast<unsigned char>(packet[0]) & 0x0F) * 4u;
    if (packet.size() < ip_header) return false;
    packet.remove_prefix(ip_header);
  }
  if (packet.size() < kIcmpHeader || static_cast<std::uint8_t>(packet[0]) != kEchoReply)
    return false;
  const auto packet_id = static_cast<std::uint16_t>((static_cast<unsigned char>(packet[4]) << 8) |
                                                    static_cast<unsigned char>(packet[5]));
  const bool sequence_zero = packet[6] == 0 && packet[7] == 0;
  return (!s.raw || (packet_id == id && from == host)) && sequence_zero &&
         packet.size() > kIcmpHeader;
}

}  // namespace

Echo_Outcome Icmp_Echo(const std::string& host, std::chrono::milliseconds reply_timeout) {
  const Result<std::uint32_t> address = resolve_ipv4(host);
  if (!address) return {Echo_Result::Error, address.error()};

  Icmp_Socket s;
  if (std::string why = open_icmp_socket(s); !why.empty()) {
    if (!s.refused) return {Echo_Result::Error, why};
    // The ping program may do what this user may not: it carries the capability itself.
    for (const char* program : kPingPrograms)
      if (::access(program, X_OK) == 0) return Ping_Program_Echo(program, ipv4_text(*address), reply_timeout);
    return ping_not_possible();
  }

  // A fresh identifier per echo, so a late reply to an earlier echo is not taken for this one.
  static std::atomic<std::uint16_t> counter{0};
  const auto id = static_cast<std::uint16_t>(::getpid() * 31 + counter++);
  const std::string packet = echo_request(id, host);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(*address);
  if (::sendto(s.fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) < 0)
    return {Echo_Result::Error, std::string("cannot send the echo request: ") + std::strerror(errno)};

  const auto deadline = Clock::now() + reply_timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return {Echo_Result::Not_Answered, {}};
    pollfd p{s.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR)
      return {Echo_Result::Error, std::string("waiting for the reply failed: ") + std::strerror(errno)};
    if (ready <= 0) continue;
    char buffer[2048];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    const ssize_t n =
        ::recvfrom(s.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n < 0) continue;  // an ICMP error for our request: wait on, as for no reply
    if (is_our_reply(s, std::string_view(buffer, static_cast<std::size_t>(n)), id,
                     ntohl(from.sin_addr.s_addr), *address))
      return {Echo_Result::Answered, {}};
  }
}

Echo_Outcome Ping_Program_Echo(const std::string& program, const std::string& address,
                               std::chrono::milliseconds reply_timeout) {
  // -4: IPv4; -n: no name lookup; -q: quiet; -c 1: one echo; -W: seconds to wait for the reply.
  const std::string seconds = std::to_string(reply_timeout.count() / 1000) + "." +
                              std::to_string(reply_timeout.count() % 1000 / 100);
  auto child = Child_Process::start(program, {"-4", "-n", "-q", "-c", "1", "-W", seconds, address}, true);
  if (!child) return ping_not_possible();
  // The program's own start and end take a little beyond the reply's wait.
  if (!child->wait_for(reply_timeout + std::chrono::milliseconds(1500), [](Output_Stream, std::string_view) {})) {
    child->terminate(std::chrono::milliseconds(200));
    return {Echo_Result::Not_Answered, {}};
  }
  switch (child->exit_code()) {
    case 0: return {Echo_Result::Answered, {}};
    case 1: return {Echo_Result::Not_Answered, {}};
    default: return ping_not_possible();  // e.g. the program lacks its capability
  }
}

}  // namespace mosaicor::platform
