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
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::platform {
namespace {

using namespace std::chrono_literals;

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

}  // namespace
}  // namespace mosaicor::platform
