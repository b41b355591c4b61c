#include "platform/process_start.h"

#include <thread>

namespace mosaicor::platform {

// Each system reads the pipes and asks for the end its own way; the waiting is the same.
bool Child_Process::wait_for(std::chrono::milliseconds limit, const Line_Callback& on_line,
                             const std::function<void()>& between_polls) {
  constexpr std::chrono::milliseconds kPoll{10};
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    read_output(on_line, false);
    if (poll_end()) {
      read_output(on_line, true);
      return true;
    }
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
  if (!child->wait_for(options.wait_limit, options.on_output, options.between_polls))
    return {Program_End::Still_Running, -1, {}};
  return {Program_End::Ended, child->exit_code(), {}};
}

}  // namespace mosaicor::platform
