#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace mosaicor::platform {

enum class Output_Stream { Out, Err };
// One line of a child's output, without its line end.
using Line_Callback = std::function<void(Output_Stream stream, std::string_view line)>;

// A started program. The arguments go to it as they are: no shell ever reads them.
class Child_Process {
 public:
  // Starts `program` with `args`. With `capture_output` its standard output and error
  // come back through wait_for's callback; otherwise it shares ours.
  static Result<Child_Process> start(const std::string& program,
                                     const std::vector<std::string>& args, bool capture_output);

  Child_Process(Child_Process&& other) noexcept;
  Child_Process& operator=(Child_Process&&) = delete;
  Child_Process(const Child_Process&) = delete;
  Child_Process& operator=(const Child_Process&) = delete;
  // A program still running is left running (nobody is killed for being slow); its end is
  // collected in the background.
  ~Child_Process();

  // Polls every 10 ms until the program ends or `limit` has passed, passing its output on
  // line by line and calling `between_polls` after each poll. True when it has ended.
  bool wait_for(std::chrono::milliseconds limit, const Line_Callback& on_line = {},
                const std::function<void()>& between_polls = {});
  bool ended() const { return ended_; }
  // The exit status once ended; 128 + the signal number for a program killed by one.
  int exit_code() const { return exit_code_; }
  // Asks the program to stop (SIGTERM), then forces it (SIGKILL) after `grace`. Windows has
  // no such request: the program is ended at once with exit code 128 + SIGTERM.
  void terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
  int pid() const { return pid_; }

 private:
  Child_Process() = default;
  void read_output(const Line_Callback& on_line, bool until_closed);
  bool poll_end();

  int pid_ = -1;
  int out_fd_ = -1, err_fd_ = -1;  // the pipes' reading ends (C runtime descriptors on Windows)
  std::intptr_t process_handle_ = 0;  // Windows: the process, held until the object dies
  std::string out_partial_, err_partial_;
  bool ended_ = false;
  int exit_code_ = -1;
};

inline constexpr std::chrono::milliseconds kUpdaterWaitLimit{150000};

struct Start_Options {
  std::chrono::milliseconds wait_limit = kUpdaterWaitLimit;
  Line_Callback on_output;              // set: the output is captured and passed on
  std::function<void()> between_polls;  // e.g. the window repaints
};

enum class Program_End { Not_Started, Ended, Still_Running };

struct Start_Outcome {
  Program_End end = Program_End::Not_Started;
  int exit_code = -1;  // when Ended
  std::string error;   // when Not_Started
};

// Start_Program: starts the program and waits for it at most `wait_limit`; a program
// still running then keeps running. The update window ignores the outcome; the command
// line returns the exit code.
Start_Outcome Start_Program(const std::string& program, const std::vector<std::string>& args,
                            const Start_Options& options = {});

}  // namespace mosaicor::platform
