#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/common/result.h"

namespace mosaicor::test {

// The tests also run as Windows programs (under Wine). What Windows does not have is skipped
// with its reason, never silently.
#if defined(_WIN32)
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif
// Whether this Windows test program runs under Wine (false on other systems): for skipping,
// with its reason, what Wine does not do as Windows does.
bool running_under_wine();
// Windows keeps who may read a file in access lists, not in owner/group/other mode bits.
inline constexpr const char* kNoModeBits = "Windows files have no owner/group/other mode bits";

// A fresh folder under the system's temporary folder, removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);
// A file of the tests' data folder.
std::filesystem::path data_path(const std::string& relative);
// A ParGen.xml in `folder` that gives the table windows the map type `map_type`; its path.
std::string write_map_type(const std::filesystem::path& folder, int map_type);

// The message of a refusal; nullopt on success (so a check reads as the message it expects).
inline std::optional<std::string> refusal(const Status& s) {
  if (s) return std::nullopt;
  return s.error();
}

}  // namespace mosaicor::test
