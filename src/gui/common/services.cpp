/*
 * Builds the callbacks through which windows run the version check and open links.
 */
#include "gui/common/services.h"

#include "core/app/version_check.h"
#include "core/build_settings.h"
#include "gui/common/web_text.h"
#include "platform/open_url.h"

namespace mosaicor::gui {

Services web_services(std::string web_site) {
  // The closure owns its copy of web_site, because the check runs after web_services has returned.
  const auto check_version = [web_site = std::move(web_site)](QObject* owner, std::function<void(bool newer)> done) {
    // `owner` goes along as the request's parent, which ties the answer to that window's life.
    const auto fetch = [owner](const std::string& url, std::function<void(const std::string&)> answer) {
      fetch_web_text(url, owner, std::move(answer));
    };
    Check_Version(web_site, fetch, std::move(done));
  };
  return {check_version, [](const std::string& url) { return platform::open_url(url); }};
}

Services default_services() { return web_services(build::kWebSite); }

}  // namespace mosaicor::gui
