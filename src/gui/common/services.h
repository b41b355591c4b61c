#pragma once
#include <functional>
#include <string>

namespace mosaicor::gui {

// What the windows need from outside the program: the maker's web site and the browser.
// Tests replace both, so no test reaches the network or starts a browser.
struct Services {
  std::function<bool()> check_version;                 // Check_Version against the maker's site
  std::function<void(const std::string& url)> open_url;  // opens a link in the browser
};

// The real ones: the version query to the configured web site (the windows keep painting
// while it waits) and the system's handler for web links.
Services default_services();

}  // namespace mosaicor::gui
