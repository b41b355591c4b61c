#include "core/update/update_address.h"

#include <filesystem>

#include "core/update/updater_command_line.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/project/par_gen.h"

namespace mosaicor {

std::string update_start_address(const std::string& last_address, const std::string& par_gen_path) {
  if (!Valid_IP(last_address).ok) return {};
  if (trim(last_address) != kDefaultDeviceAddress) return last_address;
  // No update yet: the settings' default names no device.
  std::error_code error;
  if (par_gen_path.empty() || !std::filesystem::exists(file_path(par_gen_path), error)) return {};
  const auto doc = ParGen_Document::load(par_gen_path);
  if (!doc) return {};
  const std::string own = own_address_of(*doc);
  return Valid_IP(own).ok ? own : std::string();
}

}  // namespace mosaicor
