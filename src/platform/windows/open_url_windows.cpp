#include "platform/open_url.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/win32_text.h"

namespace mosaicor::platform {

// The shell opens a link with the user's browser; there is no opener to choose.
bool open_url_with(const std::string&, const std::string& url) {
  return reinterpret_cast<INT_PTR>(
             ShellExecuteW(nullptr, L"open", wide_text(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool open_url(const std::string& url) { return open_url_with({}, url); }

}  // namespace mosaicor::platform
