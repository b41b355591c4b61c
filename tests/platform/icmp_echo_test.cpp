#include <gtest/gtest.h>

#include <algorithm>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <functional>
#include <optional>

#include "platform/icmp_echo.h"
#include "texts/own_texts.h"
#include "texts/text_table.h"

namespace mosaicor::platform {
namespace {

using namespace std::chrono_literals;

// Some systems allow neither ICMP socket to this user; then the echo must say so.
void expect_answered_or_not_permitted(const Echo_Outcome& e) {
  if (e.result == Echo_Result::Error) {
    EXPECT_TRUE(e.not_possible) << e.reason;
    return;
  }
  EXPECT_EQ(e.result, Echo_Result::Answered);
}

TEST(IcmpEcho, LoopbackAnswers) {
  expect_answered_or_not_permitted(Icmp_Echo("127.0.0.1"));
  expect_answered_or_not_permitted(Icmp_Echo("127.0.0.53"));  // all of 127/8 is this host
}

// Runs `echo` in a child process after `become` (which gives up rights there; false when it
// cannot) and gives back the echo's outcome; nullopt when that failed.
std::optional<Echo_Outcome> echo_in_child(const std::function<bool()>& become,
                                          const std::function<Echo_Outcome()>& echo) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    ::close(fds[0]);
    if (!become()) ::_exit(3);
    const Echo_Outcome e = echo();
    const std::string report = std::to_string(static_cast<int>(e.result)) + (e.not_possible ? "1" : "0") + e.reason;
    [[maybe_unused]] auto written = ::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  if (report.size() < 2) return std::nullopt;
  return Echo_Outcome{static_cast<Echo_Result>(report[0] - '0'), report.substr(2), report[1] == '1'};
}

// The unprivileged user nobody (the tests run as root); nullopt when this process cannot
// change users.
std::optional<Echo_Outcome> echo_as_nobody(const std::function<Echo_Outcome()>& echo) {
  if (::geteuid() != 0) return std::nullopt;
  return echo_in_child(
      [] {
        constexpr uid_t kNobody = 65534;
        return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
               ::setresuid(kNobody, kNobody, kNobody) == 0;
      },
      echo);
}

// Without CAP_NET_RAW (and with the datagram socket closed to our group, as on most
// systems) the echo goes through the ping program; when that is missing too, the outcome
// is an error that says why, never "not answered". Run in a child process that drops the
// capability.
TEST(IcmpEcho, NoSocketAllowedIsAPermissionError) {
  const auto e = echo_in_child(
      [] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ::syscall(SYS_capget, &header, data);
        data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
        ::syscall(SYS_capset, &header, data);
        return true;
      },
      [] { return Icmp_Echo("127.0.0.1"); });
  ASSERT_TRUE(e);
  if (e->result == Echo_Result::Answered) GTEST_SKIP() << "this system lets everybody ping";
  EXPECT_EQ(e->result, Echo_Result::Error) << e->reason;
  EXPECT_TRUE(e->not_possible) << e->reason;
}

bool ping_program_installed() {
  return std::any_of(std::begin(kPingPrograms), std::end(kPingPrograms),
                     [](const char* p) { return ::access(p, X_OK) == 0; });
}

// An ordinary user whom the kernel allows no ICMP socket still pings through the system's
// ping program; without one, the outcome is the one sentence that says what to change.
TEST(IcmpEcho, OrdinaryUserPingsThroughThePingProgram) {
  const auto e = echo_as_nobody([] { return Icmp_Echo("127.0.0.1"); });
  if (!e) GTEST_SKIP() << "cannot become an ordinary user here";
  if (ping_program_installed()) {
    EXPECT_EQ(e->result, Echo_Result::Answered) << e->reason;
  } else {
    EXPECT_EQ(e->result, Echo_Result::Error);
    EXPECT_TRUE(e->not_possible);
  }
}

TEST(IcmpEcho, PingProgramOutcomes) {
  if (!ping_program_installed()) GTEST_SKIP() << "no ping program (package iputils-ping)";
  const std::string ping = ::access(kPingPrograms[0], X_OK) == 0 ? kPingPrograms[0] : kPingPrograms[1];
  const auto answered = echo_as_nobody([&] { return Ping_Program_Echo(ping, "127.0.0.7"); });
  if (!answered) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(answered->result, Echo_Result::Answered) << answered->reason;

  // No such program, or one that ends with an error: the sentence, not the address, is shown.
  for (const char* program : {"/nonexistent/ping", "/bin/sh"}) {
    const auto e = echo_as_nobody([&] { return Ping_Program_Echo(program, "127.0.0.1"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->result, Echo_Result::Error) << program;
    EXPECT_TRUE(e->not_possible) << program;
  }
  Ping_Outcome p = Ping_Device("127.0.0.1", {}, {}, [](const std::string&, std::chrono::milliseconds) {
    return Echo_Outcome{Echo_Result::Error, "what to change", true};
  });
  EXPECT_EQ(p.message(), texts::tr(texts::own::kPingNotPossible));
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
    EXPECT_TRUE(p.not_possible) << p.reason;
    EXPECT_EQ(p.message(), texts::tr(texts::own::kPingNotPossible));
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
