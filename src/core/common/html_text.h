#pragma once
#include <string>
#include <string_view>

namespace mosaicor {

// Text for an HTML page, element content or quoted attribute value alike: & < > " ' as
// character references, control characters other than tab and line ends dropped. Every
// text that comes from a document goes through here: names are whatever the user typed.
std::string html_escape(std::string_view text);
void append_html_escaped(std::string& out, std::string_view text);

}  // namespace mosaicor
