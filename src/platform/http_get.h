#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "common/result.h"

namespace mosaicor::platform {

struct HttpResponse {
  int status = 0;    // 200, 404, ...
  std::string body;  // everything after the header block
};

struct HttpGetOptions {
  // The whole request (name lookup, connect, send, answer) must finish within this time.
  std::chrono::milliseconds timeout{5000};
  // Called about every 20 ms while waiting, so a window can keep painting.
  std::function<void()> poll;
};

// One HTTP/1.0 GET without cookies to an "http://host[:port]/path?query" address.
// Fails with a message when the address is not usable, the server cannot be reached,
// the time runs out or the answer is not HTTP.
Result<HttpResponse> http_get(const std::string& url, const HttpGetOptions& options = {});

// The body of a successful (2xx) answer; an empty text for any failure.
std::string http_get_body(const std::string& url, const HttpGetOptions& options = {});

}  // namespace mosaicor::platform
