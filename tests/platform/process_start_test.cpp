/*
 * Starts a small helper program and checks what passes between it and its starter: arguments,
 * output lines, exit code and the limit on waiting. Its "record" mode writes its arguments to a
 * file and prints known lines, its "sleep" mode just stays alive for a given time. Start_Program
 * is tested as the one-call form, Child_Process as the handle that can be waited for and
 * terminated.
 */
#include <gtest/gtest.h>

#include <csignal>
#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#endif

#include "platform/process_start.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The path of the helper is compiled in by the build.
const std::string kChild = MOSAICOR_CHILD_PROGRAM;

bool alive(int pid) {
#if defined(_WIN32)
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  DWORD code = 0;
  const bool running = h && GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  if (h) CloseHandle(h);
  return running;
#else
  // Signal 0 delivers nothing; the call only reports whether the process exists.
  return ::kill(pid, 0) == 0;
#endif
}

TEST(ProcessStart, ArgumentsArriveExactlyWithoutAShell) {
  test::TempDir dir;
  const std::string record = (dir.path() / "args.txt").string();
  // Texts a shell would split, expand or run; typed addresses must never reach one.
  const std::vector<std::string> typed{"192.168.2.205", "with blank", "\"quoted\"", "a;b",
                                       "$(touch " + (dir.path() / "ran").string() + ")", "*", "",
                                       "C:\\my projects\\", "a\\\"b", "end\\"};
  // The helper takes the mode and the file first and records only what follows, so the file must
  // match `typed` alone.
  std::vector<std::string> args{"record", record};
  args.insert(args.end(), typed.begin(), typed.end());

  std::vector<std::pair<Output_Stream, std::string>> lines;
  Start_Options options;
  options.wait_limit = 10s;
  options.on_output = [&](Output_Stream s, std::string_view line) { lines.emplace_back(s, line); };
  const Start_Outcome out = Start_Program(kChild, args, options);

  ASSERT_EQ(out.end, Program_End::Ended);
  // 7 is what the helper returns in record mode, so it also shows that this branch ran to its end.
  EXPECT_EQ(out.exit_code, 7);
  std::string expected;
  for (const std::string& a : typed) expected += a + "\n";
  // The empty argument must appear as an empty line; a lost one would shift the lines after it.
  EXPECT_EQ(test::read_file(record), expected);
  // The file would exist if something had run the $(touch ...) argument as a command.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
  const std::vector<std::pair<Output_Stream, std::string>> want{
      {Output_Stream::Out, "first line"}, {Output_Stream::Out, "second line"},
      {Output_Stream::Err, "a warning"}, {Output_Stream::Out, "no line end"}};
  // The two streams are read separately: compare each in its own order.
  for (Output_Stream s : {Output_Stream::Out, Output_Stream::Err}) {
    std::vector<std::string> got_s, want_s;
    for (const auto& [stream, text] : lines) if (stream == s) got_s.push_back(text);
    for (const auto& [stream, text] : want) if (stream == s) want_s.push_back(text);
    EXPECT_EQ(got_s, want_s);
  }
}

TEST(ProcessStart, WaitEndsAtItsLimitAndLeavesTheProgramRunning) {
  Result<Child_Process> child = Child_Process::start(kChild, {"sleep", "20000"}, false);
  ASSERT_TRUE(child) << child.error();
  int polls = 0;
  const auto start = Clock::now();
  // The helper sleeps 20 s, so a 300 ms wait must end by its limit and return false. The upper
  // bound of 5 s is generous for slow machines yet far below the sleep.
  EXPECT_FALSE(child->wait_for(300ms, {}, [&] { ++polls; }));
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 5s);
  EXPECT_GT(polls, 5);  // the caller gets its turn every 10 ms
  EXPECT_TRUE(alive(child->pid()));
  EXPECT_FALSE(child->ended());
  child->terminate();
  EXPECT_TRUE(child->ended());
  // A program ended by a signal reports 128 plus the signal number, here 128 + 15 = 143.
  EXPECT_EQ(child->exit_code(), 128 + SIGTERM);

  // Start_Program with a shortened wait: it returns, the program runs on (and ends soon).
  Start_Options options;
  options.wait_limit = 200ms;
  // No handle is left to stop this one, so its sleep is short: it outlasts the 200 ms wait and
  // ends by itself after 1.5 s.
  EXPECT_EQ(Start_Program(kChild, {"sleep", "1500"}, options).end, Program_End::Still_Running);
}

TEST(ProcessStart, MissingProgramIsNotStarted) {
  const Start_Outcome out = Start_Program("/nonexistent/TCP_48153_Update", {"x"});
  EXPECT_EQ(out.end, Program_End::Not_Started);
  EXPECT_NE(out.error.find("/nonexistent/TCP_48153_Update"), std::string::npos) << out.error;
}

}  // namespace
}  // namespace mosaicor::platform
