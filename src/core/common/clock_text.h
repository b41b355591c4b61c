#pragma once
#include <chrono>
#include <string>

namespace mosaicor {

// The one way a moment is written into JSON and files: ISO 8601, local time with its offset
// from UTC, "2026-12-16T23:15:02+01:00", so a reader knows which clock it is.
std::string iso8601_local(std::chrono::system_clock::time_point moment);
std::string iso8601_local_now();

// The text of a local time whose offset from UTC is known (minutes east of Greenwich).
std::string iso8601_text(std::chrono::sys_seconds local_fields, int offset_minutes);

}  // namespace mosaicor
