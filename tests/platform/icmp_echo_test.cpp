#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "platform/icmp_echo.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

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
  // Only the cases that end by the time limit get a short one: the others end by their
  // echoes, however slowly a loaded machine runs the 10 ms steps.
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
    limits.total = c.state == Ping_State::Not_Found ? 150ms : 60s;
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
