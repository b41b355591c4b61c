#pragma once
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace mosaicor::cli {

// The progress of a long step on standard error, "reading objects: 120/1000". On a terminal
// the line redraws itself with "\r"; into a log file or a pipe go whole lines, the first,
// then one every few seconds and the last, so a log holds no carriage returns and no flood.
class Progress_Line {
 public:
  Progress_Line(std::string what, bool terminal, std::ostream& out);
  // On standard error, drawn in place when it is a terminal.
  explicit Progress_Line(std::string what);
  ~Progress_Line() { finish(); }
  Progress_Line(const Progress_Line&) = delete;
  Progress_Line& operator=(const Progress_Line&) = delete;

  void operator()(std::size_t done, std::size_t total);
  // Ends a line drawn in place; nothing when there is none.
  void finish();

  static constexpr std::chrono::seconds kLineEvery{5};

 private:
  std::string what_;
  bool terminal_;
  std::ostream& out_;
  bool open_ = false;  // a line drawn in place waits for its end
  std::size_t last_done_ = 0;
  bool printed_ = false;
  std::chrono::steady_clock::time_point last_line_{};
};

}  // namespace mosaicor::cli
