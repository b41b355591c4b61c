#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/process_start.h"

namespace mosaicor::test {

struct Program_Run {
  bool ended = false;  // false: still running when the limit came (it is then stopped)
  int exit_code = -1;
  std::string out, err;
  std::chrono::milliseconds took{0};
};

// Runs a program with its arguments (no shell) and collects its output; every run is
// bounded by `limit`.
inline Program_Run run_program(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  Program_Run r;
  const auto start = std::chrono::steady_clock::now();
  auto child = platform::Child_Process::start(program, args, true);
  if (!child) {
    r.err = child.error();
    return r;
  }
  r.ended = child->wait_for(limit, [&](platform::Output_Stream s, std::string_view line) {
    (s == platform::Output_Stream::Out ? r.out : r.err) += std::string(line) + "\n";
  });
  if (!r.ended) child->terminate();
  r.exit_code = child->exit_code();
  r.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  return r;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace mosaicor::test
