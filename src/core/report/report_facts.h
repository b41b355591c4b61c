#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/checkout/checkout_sheet.h"
#include "core/common/result.h"
#include "core/editors/project_validation.h"
#include "core/mapping/byte_map.h"
#include "core/mapping/byte_map_text.h"
#include "core/points/point_list.h"

namespace mosaicor {

// A bank file of the project compared with the bank a fresh compile gives.
enum class BankState { Missing, Matches, Differs };
struct BankFileCheck {
  const char* file = "";
  BankState state = BankState::Missing;
  std::uint32_t file_crc = 0;      // CRC-32 of the file (when it exists)
  std::uint32_t compiled_crc = 0;  // CRC-32 of the freshly compiled bank
};

// One communication setting as the window shows it: its caption (a text index), a key for
// machines and its value. Pass phrases and the privacy key never get here: their value is
// `value_text` "set" or "not set".
struct SettingLine {
  const char* key = "";
  int label = 0;
  std::string value;
  int value_text = -1;  // a text index shown instead of `value` ("set", "not set", "none")
};
struct SettingsGroup {
  const char* key = "";
  int title = 0;
  std::vector<SettingLine> lines;
};

// A document checked as its window checks it: success, a refusal (Error_Kind::Refused)
// with the exact message of the first failing rule, or the reader's failure.
struct DocumentResult {
  const char* file = "";
  Status check;
};

inline constexpr const char* kMibModuleEntry = "MIB module";

// Everything the as-built report says about a configuration, gathered from its saved
// documents by the program's own readers, compiler, map and validation.
struct ReportFacts {
  std::string project_name;
  std::string date;
  std::string program_version;
  int bank_type = 0;
  std::array<BankFileCheck, 2> banks;
  std::array<SettingsGroup, 2> settings;  // BACnet side, SNMP side
  ByteMap map;
  std::vector<MapFinding> findings;
  PointList points;
  // ParGen.xml, BACnet_Master_Access.xml, SNMP_Trap.xml, then whether the MIB module can
  // be written from SNMP_Trap.xml (kMibModuleEntry).
  std::vector<DocumentResult> validation;
  std::vector<std::string> warnings;  // what validation warns of without refusing
  // The last checkout (checkout::kCheckoutResultsFile); none when no checkout has run. A
  // results file that cannot be read gives its message here and no checkout.
  std::optional<checkout::Checkout_Sheet> checkout;
  std::string checkout_problem;
};

// The facts of the project in `project_folder`; `date` is printed as given. A document
// that cannot be read gives its name and the reader's message.
Result<ReportFacts> gather_report_facts(const std::string& project_folder, std::string date);
// The same from the project's documents read already (the banks are looked for in the folder).
Result<ReportFacts> gather_report_facts(const std::string& project_folder, const Project_Documents& docs,
                                        std::string date);

// Now, as every file and JSON text of the program says it (common/clock_text.h).
std::string report_date_now();

// "BACnet/IP", "BACnet MS/TP", or the number of any other bank type.
std::string bank_type_name(int bank_type);

}  // namespace mosaicor
