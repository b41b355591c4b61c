#pragma once
#include <string>

#include "core/common/result.h"

namespace mosaicor {

enum class ReportFormat { Html, Json };

// Gathers the facts of the project in `project_folder` and writes its as-built report to
// `file` (replaced whole; an old file survives a failed write). A document that cannot be
// read, or a file that cannot be written, gives the message to show.
Status write_report(const std::string& project_folder, const std::string& file, ReportFormat format);

// The report's text, dated `date`.
Result<std::string> report_text(const std::string& project_folder, ReportFormat format, std::string date);

}  // namespace mosaicor
