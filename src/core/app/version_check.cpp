/*
 * Builds the web addresses a program needs on its maker's site and decides whether a fetched
 * version text is newer than the built-in one. Check_Version hands the query address to the
 * caller's fetcher; the body that comes back goes through is_newer_version, which turns both texts
 * into integers with Conv_Version and compares those. No state is kept between calls.
 */
#include "core/app/version_check.h"

#include "core/build_settings.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/xml_document.h"

namespace mosaicor {

namespace {

// The site is configured with or without a trailing slash; paths always start with one.
std::string site_root(std::string_view web_site) {
  std::string root(web_site);
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

}  // namespace

std::string version_query_url(std::string_view web_site) {
  return site_root(web_site) + "/home/download/GetversionSW.asp?nomesw=" + std::string(build::kSoftwareCode);
}

std::string download_page_url(std::string_view web_site) {
  return site_root(web_site) + "/Home/download/download.asp#GW48153";
}

std::string home_page_url(std::string_view web_site) {
  return site_root(web_site) + "/HOME/default.asp?frompg=" + std::string(build::kSoftwareCode);
}

int Conv_Version(std::string_view Ver_str) {
  const auto blank = Ver_str.find(' ');
  // Only the text after the first blank counts, so a prefix such as "VER." drops out; a text
  // without a blank is used whole.
  const std::string_view version =
      trim(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1));
  if (version.size() < 5) return -1;
  // "1.203" -> "1203": the digit before the point and the three after it.
  const std::string digits{version[0], version[2], version[3], version[4]};
  return read_integer_or(digits, -1);
}

bool is_newer_version(std::string_view answer, std::string_view own_version) {
  const std::string_view trimmed = trim(answer);
  const std::string r = upper_ascii(trimmed);
  if (r.empty() || r == "VER. 0.000") return false;
  const int own = Conv_Version(own_version);
  const int theirs = Conv_Version(trimmed);
  // An unreadable number on either side counts as not newer; 1204 against 1203 is newer, 1203
  // against 1203 is not.
  return own != -1 && theirs != -1 && theirs > own;
}

void Check_Version(std::string_view web_site, const HttpBodyFetcher& fetch, std::function<void(bool newer)> done) {
  // The callback owns done, because the answer may arrive after this function has returned.
  fetch(version_query_url(web_site), [done = std::move(done)](const std::string& body) {
    done(is_newer_version(body, build::kSoftwareVersion));
  });
}

}  // namespace mosaicor
