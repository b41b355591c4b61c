#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "core/update/ping_outcome.h"

namespace mosaicor::platform {

enum class Echo_Result { Answered, Not_Answered, Error };

struct Echo_Outcome {
  Echo_Result result = Echo_Result::Error;
  std::string reason;  // with Error: why no echo could be sent (resolution, permission)
  // With Error: this user cannot ping at all (no ICMP socket, no ping program); the window
  // then says what to change instead of blaming the address.
  bool not_possible = false;
};

inline constexpr std::chrono::milliseconds kEchoReplyTimeout{400};

// One ICMP echo request over IPv4 to `host` (a dotted address or a name), sequence number
// 0, the host text as its data; waits up to `reply_timeout` for the reply. Answered when a
// reply with data came back. On Linux it uses an unprivileged ICMP datagram socket and
// falls back to a raw socket, then to the system's ping program (Debian's iputils ping
// carries the capability it needs); when none of them is allowed, the outcome is Error
// with `not_possible`, so nobody is told the device is missing when it could not be asked.
Echo_Outcome Icmp_Echo(const std::string& host,
                       std::chrono::milliseconds reply_timeout = kEchoReplyTimeout);

// Where Icmp_Echo looks for the ping program, in this order.
inline constexpr const char* kPingPrograms[] = {"/usr/bin/ping", "/bin/ping"};

// One echo to the dotted IPv4 `address` through the ping program at `program`, started with
// an argument vector (no shell); it gets `reply_timeout` for the reply as the socket echo
// does. Exit 0 is an answer, 1 none; a program that is missing or cannot ping gives Error
// with `not_possible`.
Echo_Outcome Ping_Program_Echo(const std::string& program, const std::string& address,
                               std::chrono::milliseconds reply_timeout = kEchoReplyTimeout);

// The update window's ping: echoes until two have been answered or the time is up.
struct Ping_Limits {
  std::chrono::milliseconds total{10000};
  std::chrono::milliseconds per_attempt{kEchoReplyTimeout};
  int answers_wanted = 2;
};

using mosaicor::Ping_Outcome;
using mosaicor::Ping_State;

using Echo_Function = std::function<Echo_Outcome(const std::string& host,
                                                 std::chrono::milliseconds reply_timeout)>;

// Repeats the echo; after each one it waits at least one 10 ms step, calling
// `between_waits` (the window handles its messages there). Found when the last echo sent
// was answered. The first Error ends the loop. `echo` defaults to Icmp_Echo.
Ping_Outcome Ping_Device(const std::string& host, const std::function<void()>& between_waits = {},
                         const Ping_Limits& limits = {}, const Echo_Function& echo = {});

}  // namespace mosaicor::platform
