#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace mosaicor::test {

// A ParGen.xml holding exactly these keys (element name, text) in this order.
inline std::string par_gen_text(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string s = "<Par_Gen>";
  for (const auto& [k, v] : keys) s += "<" + k + ">" + v + "</" + k + ">";
  return s + "</Par_Gen><!--SW_VERSION = 1.203-->";
}

}  // namespace mosaicor::test
