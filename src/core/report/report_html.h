#pragma once
#include <string>

#include "core/report/report_facts.h"

namespace mosaicor {

// The as-built report as one self-contained HTML page (inline CSS and SVG, nothing fetched)
// in the texts of the loaded language. Printed from a browser it gives A4 landscape pages
// whose tables repeat their headers and never cut a row.
std::string report_html(const ReportFacts& facts);

}  // namespace mosaicor
