/*
 * Picks the address to show first, giving an empty string wherever a step yields no usable one.
 */
#include "core/update/update_address.h"

#include <filesystem>

#include "core/update/updater_command_line.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/editors/communication_form.h"

namespace mosaicor {

std::string update_start_address(const std::string& last_address, const std::string& par_gen_path) {
  if (!Valid_IP(last_address).ok) return {};
  // Trimmed only for the comparison; the address goes back as given.
  if (trim(last_address) != kDefaultDeviceAddress) return last_address;
  // No update yet: the settings' default names no device.
  std::error_code error;
  // With the error_code, a file check that fails counts as no file instead of throwing.
  if (par_gen_path.empty() || !std::filesystem::exists(file_path(par_gen_path), error)) return {};
  Communication_Form form;
  if (!load_communication_form(form, par_gen_path)) return {};
  const Octet_Texts& ip = form.CB_BACnet_Type == 0 ? form.E_IP : form.E_SNMP_IP;
  const std::string own = ip[0] + "." + ip[1] + "." + ip[2] + "." + ip[3];
  return Valid_IP(own).ok ? own : std::string();
}

}  // namespace mosaicor
