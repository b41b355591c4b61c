/*
 * Holds the system-independent side of running a program: handing over a child, waiting for it and
 * turning the result into an outcome. The wait loop alternates between reading output and asking
 * for the end, which also keeps a full pipe from stalling the child.
 */
#include "platform/process_start.h"

#include <thread>

namespace mosaicor::platform {

Child_Process::Child_Process(Child_Process&& o) noexcept
    : pid_(o.pid_),
      out_fd_(o.out_fd_),
      err_fd_(o.err_fd_),
      process_handle_(o.process_handle_),
      out_partial_(std::move(o.out_partial_)),
      err_partial_(std::move(o.err_partial_)),
      ended_(o.ended_),
      exit_code_(o.exit_code_) {
  // The source then owns nothing, so its destructor neither closes the pipes nor waits for the
  // program.
  o.pid_ = -1;
  o.out_fd_ = o.err_fd_ = -1;
  o.process_handle_ = 0;
}

// Each system reads the pipes and asks for the end its own way; the waiting is the same.
bool Child_Process::wait_for(std::chrono::milliseconds limit, const Line_Callback& on_line,
                             const std::function<void()>& between_polls) {
  constexpr std::chrono::milliseconds kPoll{10};
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    read_output(on_line, false);
    if (poll_end()) {
      // Picks up what the program wrote between the read above and its end, including a last line
      // without a line end.
      read_output(on_line, true);
      return true;
    }
    // Checked after polling, so even a limit of 0 notices a program that has already ended.
    if (std::chrono::steady_clock::now() - start >= limit) return false;
    std::this_thread::sleep_for(kPoll);
    if (between_polls) between_polls();
  }
}

Start_Outcome Start_Program(const std::string& program, const std::vector<std::string>& args,
                            const Start_Options& options) {
  Result<Child_Process> child =
      Child_Process::start(program, args, static_cast<bool>(options.on_output));
  if (!child) return {Program_End::Not_Started, -1, child.error()};
  // On a timeout `child` is destroyed on return, which leaves the program running.
  if (!child->wait_for(options.wait_limit, options.on_output, options.between_polls))
    return {Program_End::Still_Running, -1, {}};
  return {Program_End::Ended, child->exit_code(), {}};
}

}  // namespace mosaicor::platform
