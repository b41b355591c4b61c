#pragma once
#include <QObject>
#include <chrono>
#include <functional>
#include <string>

namespace mosaicor::gui {

// Long enough for a slow site; a silent one costs the user nothing, since nothing waits.
inline constexpr std::chrono::milliseconds kWebTextTimeout{15000};

// One GET of `url` with Qt's network module, answered later on this thread: `done` gets the
// body of a successful (2xx) answer, or an empty text for any failure (no connection, an
// error status, no data for `timeout`, an answer too long for a short text). Redirects are
// followed, except from https back to http; no cookie is sent or kept; the system's proxy
// settings apply. The request belongs to `owner`: when the owner goes, the request is
// dropped and `done` is never called.
void fetch_web_text(const std::string& url, QObject* owner, std::function<void(const std::string& body)> done,
                    std::chrono::milliseconds timeout = kWebTextTimeout);

// Requests of fetch_web_text that ended with no answer at all because their owner went
// (or are still under way). Qt may still be looking such a request's host name up, and
// QApplication's end waits for that lookup as long as a slow or silent name server takes.
int unanswered_web_requests();

}  // namespace mosaicor::gui
