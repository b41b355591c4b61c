#pragma once
#include <string>
#include <string_view>

namespace mosaicor {

// Cells of the CSV files the program writes for people to open in a spreadsheet. A text a
// spreadsheet would run as a formula (its first character =, +, -, @, a tab or a CR) gets a
// single quote before it, as OWASP advises against CSV injection; a plain decimal number
// ("-325") stays as it is.
std::string formula_safe(std::string_view text);

// A cell of a quoted CSV: formula_safe, then in double quotes (an inner quote doubled) when
// it was a formula or holds the separator, a quote or a line break (RFC 4180).
std::string csv_cell(std::string_view text, char separator);

}  // namespace mosaicor
