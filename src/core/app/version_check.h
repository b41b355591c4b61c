#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace mosaicor {

// Addresses on the maker's web site (the site itself is a build setting).
std::string version_query_url(std::string_view web_site);  // /home/download/GetversionSW.asp?nomesw=CS48153
std::string download_page_url(std::string_view web_site);  // /Home/download/download.asp#GW48153
std::string home_page_url(std::string_view web_site);      // /HOME/default.asp?frompg=CS48153

// The version number in a version text ("VER. 1.204" gives 1204); -1 when there is none.
int Conv_Version(std::string_view Ver_str);

// True when the server's answer names a version newer than `own_version`.
bool is_newer_version(std::string_view answer, std::string_view own_version);

// Sends a GET request and hands the body of its answer to `done`, an empty text for any
// failure; `done` may run later, when the answer arrives.
using HttpBodyFetcher =
    std::function<void(const std::string& url, std::function<void(const std::string& body)> done)>;

// Asks the web site for the current version; `done` learns whether it is newer than the
// built-in one.
void Check_Version(std::string_view web_site, const HttpBodyFetcher& fetch, std::function<void(bool newer)> done);

}  // namespace mosaicor
