#pragma once
#include <string>
#include <string_view>

#include "core/report/report_facts.h"

namespace mosaicor {

// The as-built report as one self-contained HTML page (inline CSS and SVG, nothing fetched)
// in the texts of the loaded language. Printed from a browser it gives A4 landscape pages
// whose tables repeat their headers and never cut a row.
std::string report_html(const ReportFacts& facts);

// A checkout alone, as the customer signs it (the checkout window's Save... and
// `checkout --html`): the report's checkout section on a page of its own, in the same texts.
std::string checkout_sheet_html(const checkout::Checkout_Sheet& sheet, std::string_view project_name);

}  // namespace mosaicor
