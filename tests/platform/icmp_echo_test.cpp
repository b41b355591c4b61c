#include <gtest/gtest.h>

#include <algorithm>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/icmp_echo.h"
#include "texts/text_table.h"

namespace mosaicor::platform {
namespace {

using namespace std::chrono_literals;

// Some systems allow neither ICMP socket to this user; then the echo must say so.
void expect_answered_or_not_permitted(const Echo_Outcome& e) {
  if (e.result == Echo_Result::Error) {
    EXPECT_NE(e.reason.find("permission"), std::string::npos) << e.reason;
    return;
  }
  EXPECT_EQ(e.result, Echo_Result::Answered);
}

TEST(IcmpEcho, LoopbackAnswers) {
  expect_answered_or_not_permitted(Icmp_Echo("127.0.0.1"));
  expect_answered_or_not_permitted(Icmp_Echo("127.0.0.53"));  // all of 127/8 is this host
}

// Without CAP_NET_RAW (and with the datagram socket closed to our group, as on most
// systems) the echo cannot be sent: the outcome is an error that says why, never "not
// answered". Run in a child process that drops the capability.
TEST(IcmpEcho, NoSocketAllowedIsAPermissionError) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ::syscall(SYS_capget, &header, data);
    data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
    ::syscall(SYS_capset, &header, data);
    const Echo_Outcome e = Icmp_Echo("127.0.0.1");
    const std::string report = std::to_string(static_cast<int>(e.result)) + e.reason;
    [[maybe_unused]] auto written = ::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  ASSERT_FALSE(report.empty());
  const auto result = static_cast<Echo_Result>(report[0] - '0');
  if (result == Echo_Result::Answered) GTEST_SKIP() << "this system lets everybody ping";
  EXPECT_EQ(result, Echo_Result::Error) << report;
  EXPECT_NE(report.find("no permission to send ICMP echo requests"), std::string::npos) << report;
}

TEST(IcmpEcho, UnresolvableNameIsAnError) {
  const Echo_Outcome e = Icmp_Echo("no-such-host.invalid");
  EXPECT_EQ(e.result, Echo_Result::Error);
  EXPECT_NE(e.reason.find("no-such-host.invalid"), std::string::npos) << e.reason;

  Ping_Outcome p = Ping_Device("no-such-host.invalid");
  EXPECT_EQ(p.state, Ping_State::Error);
  EXPECT_EQ(p.attempts, 1);
  EXPECT_EQ(p.message().rfind(texts::tr(2314), 0), 0u) << p.message();
}

TEST(IcmpEcho, PingLoopOnLoopbackFindsTheDevice) {
  const Ping_Outcome p = Ping_Device("127.0.0.1");
  if (p.state == Ping_State::Error) {
    EXPECT_NE(p.reason.find("permission"), std::string::npos) << p.reason;
    EXPECT_NE(p.message().find(texts::tr(2314)), std::string::npos);
    return;
  }
  EXPECT_EQ(p.state, Ping_State::Found);
  EXPECT_EQ(p.answers, 2);
  EXPECT_EQ(p.attempts, 2);
  EXPECT_EQ(p.message(), "Device Found!");
}

// The loop itself, over scripted echoes.
TEST(PingLoop, OutcomeIsThatOfTheLastEcho) {
  const auto A = Echo_Result::Answered, N = Echo_Result::Not_Answered, E = Echo_Result::Error;
  struct Case {
    std::vector<Echo_Result> echoes;  // the last one repeats when they are used up
    Ping_State state;
    int attempts;  // 0: not checked (stopped by the time limit)
  };
  const Case cases[] = {
      {{A, A}, Ping_State::Found, 2},
      {{N, A, N, A}, Ping_State::Found, 4},  // answers need not follow each other
      {{A, N}, Ping_State::Not_Found, 0},  // one answer, then none until the time is up
      {{N}, Ping_State::Not_Found, 0},
      {{N, N, E}, Ping_State::Error, 3},
  };
  for (const Case& c : cases) {
    std::size_t next = 0;
    int idle_calls = 0;
    const Echo_Function echo = [&](const std::string& host, std::chrono::milliseconds timeout) {
      EXPECT_EQ(host, "10.1.2.3");
      EXPECT_EQ(timeout, 400ms);
      return Echo_Outcome{c.echoes[std::min(next++, c.echoes.size() - 1)], "scripted"};
    };
    Ping_Limits limits;
    limits.total = 150ms;
    const Ping_Outcome p = Ping_Device("10.1.2.3", [&] { ++idle_calls; }, limits, echo);
    EXPECT_EQ(p.state, c.state);
    if (c.attempts) {
      EXPECT_EQ(p.attempts, c.attempts);
    }
    EXPECT_EQ(idle_calls, p.state == Ping_State::Error ? p.attempts - 1 : p.attempts);
  }
}

TEST(PingLoop, MessagesAreTheWindowsTexts) {
  Ping_Outcome p;
  p.state = Ping_State::Found;
  EXPECT_EQ(p.message(), texts::tr(2312));
  p.state = Ping_State::Not_Found;
  EXPECT_EQ(p.message(), texts::tr(2313));
  p.state = Ping_State::Error;
  p.reason = "no permission to send ICMP echo requests";
  EXPECT_EQ(p.message(), "Error!!! Check the Ip Address (no permission to send ICMP echo requests)");
}

}  // namespace
}  // namespace mosaicor::platform
