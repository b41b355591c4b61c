#include "platform/http_get.h"

namespace mosaicor::platform {

// A Windows build would use WinHTTP; until then the version query finds nothing.
Result<HttpResponse> http_get(const std::string&, const HttpGetOptions&) {
  return Result<HttpResponse>::failure("HTTP is not available in this build");
}

}  // namespace mosaicor::platform
