#pragma once
#include <string>
#include <vector>

#include "core/twin/twin_engine.h"

namespace mosaicor::twin {

// The status view: a heading and one line per row.
std::string status_table(const std::vector<Row_Status>& rows, double seconds);
// One JSON object on one line: {"time": seconds, "rows": [...]}.
std::string status_json_line(const std::vector<Row_Status>& rows, double seconds);

}  // namespace mosaicor::twin
