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

// Fetches the body of a GET request; an empty text for any failure.
using HttpBodyFetcher = std::function<std::string(const std::string& url)>;

// Asks the web site for the current version and compares it with the built-in one.
bool Check_Version(std::string_view web_site, const HttpBodyFetcher& fetch);

}  // namespace mosaicor
