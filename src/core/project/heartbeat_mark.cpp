/*
 * Reads and replaces a list of names in the project folder. Reading stops at the first bad line,
 * so a caller gets the whole list or a failure, not a part of it. Writing takes the names as they
 * are: to come back on the next read, a name must pass is_name and not start with '#'.
 */
#include "core/project/heartbeat_mark.h"

#include <algorithm>
#include <filesystem>

#include "core/common/atomic_file.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/common/text_decoding.h"
#include "core/project/project_files.h"

namespace mosaicor {
namespace {

// A mark names at most a few hundred objects; far more is no mark of ours.
constexpr File_Limit kHeartbeatFileLimit{1024u * 1024u, "a heartbeat mark of this program"};

// Without the cast, bytes from 0x80 up would be negative where char is signed and count as control
// characters.
bool is_name(std::string_view text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

}  // namespace

Result<std::vector<std::string>> read_heartbeat_mark(const std::string& project_folder) {
  using R = Result<std::vector<std::string>>;
  const std::string path = document_path(project_folder, kHeartbeatFile);
  std::error_code ec;
  // No project folder and no file both mean that nothing is marked, which is no error.
  if (path.empty() || !std::filesystem::exists(file_path(path), ec)) return std::vector<std::string>{};
  const auto bytes = read_file_bytes(path, kHeartbeatFileLimit);
  if (!bytes) return R::failure(std::string(kHeartbeatFile) + ": " + bytes.error(), bytes.error_kind());
  std::vector<std::string> names;
  int number = 0;
  for (std::string_view line : split_lines(*bytes)) {
    ++number;
    // Must come before is_name, which would refuse the blanks in our own two header lines.
    if (line.empty() || line.front() == '#') continue;
    if (!is_name(line))
      return R::failure(std::string(kHeartbeatFile) + ", line " + std::to_string(number) + ": not a MIB name",
                        Error_Kind::Malformed);
    names.emplace_back(line);
  }
  return names;
}

Status write_heartbeat_mark(const std::string& project_folder, const std::vector<std::string>& names) {
  std::string text =
      "# The heartbeats of this project: SNMP read objects whose values move on a live BACnet device.\n"
      "# Written by mosaicor-cli connect --heartbeat, read by monitoring --alerts and --zabbix.\n";
  for (const std::string& name : names) text += name + "\n";
  return write_file_atomically(document_path(project_folder, kHeartbeatFile), text);
}

}  // namespace mosaicor
