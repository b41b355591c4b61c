#pragma once
#include <string>
#include <string_view>
#include <unordered_set>

namespace mosaicor {

// The names Connect gives the SNMP objects it adds: Descriptions the SNMP table accepts
// (ASCII letters and digits, a lower-case letter first, at most 15 characters) and that the
// module can define (unique over both tables, none of the template's own names).
inline constexpr std::size_t kMibNameLength = 15;

// Free text (a Mnemonic, an object name) as an identifier: its words joined in camel case
// ("Room temp North" gives "roomTempNorth"), accented Latin letters without their accents,
// every other character a word break. A name that would start with a digit gets `prefix`
// before it; a text without a letter or digit gives `prefix` alone. Not shortened.
std::string mib_identifier(std::string_view text, std::string_view prefix);

// The names in use, compared without regard to letter case (managers and monitoring systems
// that fold case must not see two objects as one).
class Mib_Name_Pool {
 public:
  void reserve(std::string_view name);
  bool in_use(std::string_view name) const;
  // `base` + `suffix` cut to 15 characters; when that is taken (or a template name), the
  // base shortened further and numbered from 2 ("n2" after a base that ends in a digit, so
  // "ai1" does not become "ai12"). The name is reserved.
  std::string take(std::string_view base, std::string_view suffix = {});

 private:
  std::unordered_set<std::string> used_;
};

}  // namespace mosaicor
