/*
 * Reduces a GET to its body; a 404, a time-out and an empty 200 look alike.
 */
#include "platform/http_get.h"

namespace mosaicor::platform {

std::string http_get_body(const std::string& url, const HttpGetOptions& options) {
  const auto response = http_get(url, options);
  if (!response || response->status < 200 || response->status > 299) return {};
  return response->body;
}

}  // namespace mosaicor::platform
