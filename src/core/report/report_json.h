#pragma once
#include <string>

#include "core/report/report_facts.h"

namespace mosaicor {

// The as-built report for machines: the same facts as the page, keys and fixed words in
// English whatever the loaded language ("set" / "not set" for the pass phrases and the
// privacy key), the byte map as mosaicor-cli map --json prints it.
std::string report_json(const ReportFacts& facts);

}  // namespace mosaicor
