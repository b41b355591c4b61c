/*
 * Produces the report of a project folder as HTML or JSON text; write_report dates that text with
 * the current time and puts it in a file.
 */
#include "core/report/report_file.h"

#include "core/common/atomic_file.h"
#include "core/report/report_facts.h"
#include "core/report/report_html.h"
#include "core/report/report_json.h"

namespace mosaicor {

Result<std::string> report_text(const std::string& project_folder, ReportFormat format, std::string date) {
  const auto facts = gather_report_facts(project_folder, std::move(date));
  if (!facts) return Result<std::string>::failure(facts);
  return format == ReportFormat::Json ? report_json(*facts) : report_html(*facts);
}

Status write_report(const std::string& project_folder, const std::string& file, ReportFormat format) {
  const auto text = report_text(project_folder, format, report_date_now());
  // Leaves before the file is touched, so a failed gathering keeps the previous report.
  if (!text) return text.status();
  // It lists the communities: its owner's alone, like the banks.
  return write_file_atomically(file, *text, FileAccess::OwnerOnly);
}

}  // namespace mosaicor
