#pragma once
#include <QObject>
#include <functional>
#include <string>

namespace mosaicor::gui {

// What the windows need from outside the program: the maker's web site and the browser.
// Tests replace both, so no test reaches the network or starts a browser.
struct Services {
  // Check_Version against the maker's site for `owner`, a window: `done` learns the answer
  // when it arrives (never, if the window is gone by then).
  std::function<void(QObject* owner, std::function<void(bool newer)> done)> check_version;
  // Opens a link in the browser; false when the system could not start anything for it.
  std::function<bool(const std::string& url)> open_url;
};

// The real ones: the version query to `web_site` (the windows stay usable while it waits)
// and the system's handler for web links.
Services web_services(std::string web_site);

// The real ones with the web site configured in the build.
Services default_services();

}  // namespace mosaicor::gui
