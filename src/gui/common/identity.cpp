/*
 * Shortens the configured web address for display by cutting a leading scheme and all trailing
 * slashes.
 */
#include "gui/common/identity.h"

#include <string_view>

#include "core/build_settings.h"

namespace mosaicor::gui {

std::string web_site_display() {
  // Only this view shrinks; the configured text stays whole.
  std::string_view site = build::kWebSite;
  for (std::string_view scheme : {"http://", "https://"})
    if (site.substr(0, scheme.size()) == scheme) site.remove_prefix(scheme.size());
  while (!site.empty() && site.back() == '/') site.remove_suffix(1);
  return std::string(site);
}

}  // namespace mosaicor::gui
