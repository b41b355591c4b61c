/*
 * Escapes text for HTML byte by byte; html_escape wraps the appending form in a fresh string.
 */
#include "core/common/html_text.h"

namespace mosaicor {

void append_html_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t':
      case '\n':
      case '\r': out += c; break;
      // Bytes from 0x80 up pass, so UTF-8 sequences stay whole; without the cast they would
      // compare as negative where char is signed.
      default:
        // Control characters are not allowed in an HTML document.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
  }
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_html_escaped(out, text);
  return out;
}

}  // namespace mosaicor
