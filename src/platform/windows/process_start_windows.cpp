#include "platform/process_start.h"

namespace mosaicor::platform {

// A Windows build would use CreateProcessW with a quoted command line; not built yet.
Result<Child_Process> Child_Process::start(const std::string&, const std::vector<std::string>&,
                                           bool) {
  return Result<Child_Process>::failure("starting programs is not available in this build");
}
Child_Process::Child_Process(Child_Process&& o) noexcept = default;
Child_Process::~Child_Process() = default;
bool Child_Process::wait_for(std::chrono::milliseconds, const Line_Callback&,
                             const std::function<void()>&) {
  return true;
}
void Child_Process::terminate(std::chrono::milliseconds) {}
void Child_Process::read_output(const Line_Callback&, bool) {}
bool Child_Process::poll_end() { return true; }

}  // namespace mosaicor::platform
