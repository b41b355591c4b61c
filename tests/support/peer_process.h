#pragma once
// A peer program of tests/peers that prints a ready line once it serves: started per test,
// the wait for that line bounded, stopped with the test. The lines it prints before the
// ready line are why it did not start; those after it are kept for the test.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_start.h"

namespace mosaicor::test {

class Peer_Process {
 public:
  Peer_Process() = default;
  ~Peer_Process() {
    if (child_ && !child_->ended()) child_->terminate(std::chrono::milliseconds(1000));
  }
  Peer_Process(const Peer_Process&) = delete;
  Peer_Process& operator=(const Peer_Process&) = delete;

  // Starts `program` and waits (15 s at most) for the line `is_ready` takes; `not_started`
  // is the error when the program printed nothing else.
  void start(const std::string& program, const std::vector<std::string>& args,
             const std::function<bool(std::string_view)>& is_ready, const char* not_started) {
    auto child = platform::Child_Process::start(program, args, true);
    if (!child) {
      error_ = child.error();
      return;
    }
    child_.emplace(std::move(*child));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ready_ && std::chrono::steady_clock::now() < deadline) {
      const bool ended = child_->wait_for(std::chrono::milliseconds(50), [&](platform::Output_Stream, std::string_view line) {
        if (ready_) lines_.emplace_back(line);
        else if (is_ready(line)) ready_ = true;
        else error_ += std::string(line) + "\n";
      });
      if (ended) break;
    }
    if (!ready_ && error_.empty()) error_ = not_started;
  }
  // Why there is no peer when none is started (not on this system, no interpreter).
  void fail(std::string why) { error_ = std::move(why); }

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }
  // Every line printed after the ready line up to now.
  const std::vector<std::string>& lines() {
    if (child_ && !child_->ended())
      child_->wait_for(std::chrono::milliseconds(0),
                       [&](platform::Output_Stream, std::string_view line) { lines_.emplace_back(line); });
    return lines_;
  }

 private:
  std::optional<platform::Child_Process> child_;
  bool ready_ = false;
  std::string error_;
  std::vector<std::string> lines_;
};

}  // namespace mosaicor::test
