#include "platform/icmp_echo.h"

#include <thread>

namespace mosaicor::platform {

using Clock = std::chrono::steady_clock;

Ping_Outcome Ping_Device(const std::string& host, const std::function<void()>& between_waits,
                         const Ping_Limits& limits, const Echo_Function& echo) {
  constexpr std::chrono::milliseconds kStep{10};
  Ping_Outcome out;
  const auto start = Clock::now();
  bool last_answered = false;
  do {
    const Echo_Outcome e = echo ? echo(host, limits.per_attempt) : Icmp_Echo(host, limits.per_attempt);
    ++out.attempts;
    if (e.result == Echo_Result::Error) {
      out.state = Ping_State::Error;
      out.reason = e.reason;
      out.not_possible = e.not_possible;
      return out;
    }
    last_answered = e.result == Echo_Result::Answered;
    // The echo has its outcome when it returns, so the wait for it is a single step in
    // which the window handles its messages.
    std::this_thread::sleep_for(kStep);
    if (between_waits) between_waits();
    if (last_answered) ++out.answers;
  } while (out.answers < limits.answers_wanted && Clock::now() - start <= limits.total);
  out.state = last_answered ? Ping_State::Found : Ping_State::Not_Found;
  return out;
}

}  // namespace mosaicor::platform
