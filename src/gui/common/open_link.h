#pragma once
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace mosaicor::gui {

using UrlOpener = std::function<bool(const std::string& url)>;

// The user's view of an address: a local file as its path with the system's separators,
// anything else as written.
QString shown_address(const std::string& url);

// Opens `url` with `open` (the browser of Services); when the system could not, an error
// box says so with the address, instead of nothing happening.
void open_or_say(QWidget* parent, const UrlOpener& open, const std::string& url);

}  // namespace mosaicor::gui
