#pragma once
#include <string>
#include <string_view>

#include "core/build_settings.h"

namespace mosaicor {

// What every program's --version prints: its name and the version (one line, without its end).
inline std::string version_text(std::string_view program) {
  std::string text(program);
  text += ' ';
  text += build::kSoftwareVersion;
  return text;
}

}  // namespace mosaicor
