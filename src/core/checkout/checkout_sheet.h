#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/text_decoding.h"
#include "core/checkout/checkout_plan.h"
#include "core/checkout/checkout_run.h"
#include "core/common/result.h"

// The checkout's sheet: the results file the project folder keeps (the last checkout, for
// the report and a re-check), and the JSON and CSV a customer gets.
namespace mosaicor::checkout {

// The results of the last checkout, in the project folder.
inline constexpr const char* kCheckoutResultsFile = "Checkout_Results.tsv";
// The most a results file is read of: 1,024 points of a few hundred bytes each, many times over.
inline constexpr File_Limit kCheckoutResultsLimit{16u * 1024u * 1024u, "a checkout results file of this program"};

struct Checkout_Sheet {
  std::string date;     // iso8601_local of the start
  std::string gateway;  // ADDRESS:PORT of the SNMP agent
  std::vector<Point_Result> points;
  std::vector<Unchecked_Row> unchecked;
};

bool all_passed(const Checkout_Sheet& sheet);
// How many points ended with each verdict: "12 pass, 1 mismatch".
std::string verdict_counts(const Checkout_Sheet& sheet);

// The results file: tab-separated lines, the date and gateway first. Values from devices
// lose their tabs and line breaks.
std::string results_file_text(const Checkout_Sheet& sheet);
Result<Checkout_Sheet> read_results_file(std::string_view text);
// The keys of the points that did not pass.
std::vector<std::string> failed_keys(const Checkout_Sheet& sheet);
// `earlier` with the points of `now` in the place of those it ran again (a re-check of the
// failed points keeps the passes of the checkout before).
Checkout_Sheet merged(const Checkout_Sheet& earlier, const Checkout_Sheet& now);

std::string checkout_json(const Checkout_Sheet& sheet);
std::string checkout_csv(const Checkout_Sheet& sheet);
// (The page to print and sign is the report's: checkout_sheet_html, report/report_html.h.)

}  // namespace mosaicor::checkout
