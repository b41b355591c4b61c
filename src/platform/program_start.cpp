#include "platform/program_start.h"

namespace mosaicor::platform {

// Per system: the arguments as UTF-8, and what the system needs done at start.
std::vector<std::string> start_program(int argc, char** argv);

Program_Start::Program_Start(int argc, char** argv) : all_(start_program(argc, argv)) {
  if (all_.empty()) all_.emplace_back();
  arguments_.assign(all_.begin() + 1, all_.end());
  for (std::string& a : all_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

}  // namespace mosaicor::platform
