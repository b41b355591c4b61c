#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"

// The heartbeats of a project: the SNMP read objects whose values move on a live BACnet
// device (a clock, a counter), marked by Connect (`connect --heartbeat`) and read by the
// monitoring side for its staleness rules. They are kept in a small file of our own in the
// project folder, beside the documents and apart from them: one MIB name a line.
namespace mosaicor {

inline constexpr const char* kHeartbeatFile = "heartbeats.txt";

// The marked MIB names, in file order; none when the file does not exist. A file that
// cannot be read gives Cannot_Read; a line that is no name (a blank or control character
// in it) gives Malformed with its line number. Lines starting with # and empty lines are
// comments.
Result<std::vector<std::string>> read_heartbeat_mark(const std::string& project_folder);

// Replaces the mark with `names` (atomically: a failed write leaves the old mark whole).
Status write_heartbeat_mark(const std::string& project_folder, const std::vector<std::string>& names);

}  // namespace mosaicor
