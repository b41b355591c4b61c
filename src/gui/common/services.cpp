#include "gui/common/services.h"

#include <QCoreApplication>

#include "app/version_check.h"
#include "build_settings.h"
#include "platform/http_get.h"
#include "platform/open_url.h"

namespace mosaicor::gui {

namespace {

constexpr std::chrono::seconds kVersionQueryTimeout{5};

bool check_version_on_web_site() {
  return Check_Version(build::kWebSite, [](const std::string& url) {
    // The user waits for the answer, but the windows keep painting meanwhile.
    return platform::http_get_body(url, {kVersionQueryTimeout, [] {
                                           QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                         }});
  });
}

}  // namespace

Services default_services() {
  return {check_version_on_web_site, [](const std::string& url) { platform::open_url(url); }};
}

}  // namespace mosaicor::gui
