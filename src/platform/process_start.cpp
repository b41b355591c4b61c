#include "platform/process_start.h"

namespace mosaicor::platform {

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
