/*
 * Cuts a stream that arrives in arbitrary pieces into lines, with the caller's buffer carrying the
 * unfinished end between calls.
 */
#include "platform/output_lines.h"

namespace mosaicor::platform {

void pass_on_lines(std::string& partial, std::string_view piece, Output_Stream stream,
                   const Line_Callback& on_line) {
  partial.append(piece);
  std::size_t start = 0;
  // With "ab" waiting, the piece "c\r\nde" passes on "abc" and leaves "de".
  for (std::size_t nl; (nl = partial.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string_view line(partial.data() + start, nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (on_line) on_line(stream, line);
  }
  partial.erase(0, start);
}

void pass_on_rest(std::string& partial, Output_Stream stream, const Line_Callback& on_line) {
  if (!partial.empty() && on_line) on_line(stream, partial);
  partial.clear();
}

}  // namespace mosaicor::platform
