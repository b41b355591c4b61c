#pragma once
// UTF-8 (the program's texts and paths) to UTF-16 (the Win32 API) and back, and the
// system's message for an error code.
#include <string>
#include <string_view>

#include <windows.h>

namespace mosaicor::platform {

std::wstring wide_text(std::string_view utf8);
std::string utf8_text(std::wstring_view wide);
std::string system_message(DWORD error);

}  // namespace mosaicor::platform
