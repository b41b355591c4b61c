/*
 * Writes a done/total count to a stream, in one of two ways fixed at construction. On a terminal a
 * call leaves the line open until finish() ends it, which the destructor also does; elsewhere
 * calls are thinned by time and repeated counts dropped.
 */
#include "cli/progress_line.h"

#include <iostream>
#include <utility>

#include "platform/standard_streams.h"

namespace mosaicor::cli {

Progress_Line::Progress_Line(std::string what, bool terminal, std::ostream& out)
    : what_(std::move(what)), terminal_(terminal), out_(out) {}

Progress_Line::Progress_Line(std::string what)
    : Progress_Line(std::move(what), platform::stderr_is_terminal(), std::cerr) {}

void Progress_Line::operator()(std::size_t done, std::size_t total) {
  const std::string text = what_ + ": " + std::to_string(done) + "/" + std::to_string(total);
  if (terminal_) {
    out_ << '\r' << text << std::flush;
    open_ = true;
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const bool last = done >= total;
  if (printed_ && done == last_done_) return;
  // After 3/120 is printed, 4/120 one second later is skipped, but 120/120 passes at once.
  if (!printed_ || last || now - last_line_ >= kLineEvery) {
    out_ << text << '\n' << std::flush;
    printed_ = true;
    last_done_ = done;
    last_line_ = now;
  }
}

void Progress_Line::finish() {
  if (!open_) return;
  out_ << '\n' << std::flush;
  open_ = false;
}

}  // namespace mosaicor::cli
