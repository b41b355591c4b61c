#pragma once
#include <string>

namespace mosaicor::platform {

// Opens a web address with the system's handler for web links (the browser).
// Returns false when the handler could not be started.
bool open_url(const std::string& url);

// The same with a given opener program (looked up in PATH); the address is passed as
// its one argument, without a shell, so "&", "#" and blanks reach it unchanged.
bool open_url_with(const std::string& opener, const std::string& url);

}  // namespace mosaicor::platform
