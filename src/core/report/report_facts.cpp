/*
 * Collects what the as-built report prints into one ReportFacts, without formatting it as a page.
 * The overload that takes only a folder loads the documents and hands them to the other, which
 * checks them, compiles the banks in memory and derives settings, map, findings, points and
 * validation from that same set. Unreadable documents and a failed compile end the gathering with
 * a failure; later troubles, such as a bank file that differs or a refused table, become entries
 * in the facts. The folder itself then serves for the project name, the bank files and the last
 * checkout.
 */
#include "core/report/report_facts.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/build_settings.h"
#include "core/common/clock_text.h"
#include "core/common/paths.h"
#include "core/common/text_decoding.h"
#include "core/compiler/bank_files.h"
#include "core/compiler/compile_driver.h"
#include "core/editors/communication_form.h"
#include "core/editors/project_validation.h"
#include "core/editors/shown_snmp_settings.h"
#include "core/mib/snmp_mib.h"
#include "core/mapping/map_rows.h"
#include "core/project/project_files.h"
#include "core/texts/own_texts.h"
#include "core/update/update_protocol.h"

namespace mosaicor {
namespace {

namespace own = texts::own;

// An index outside the list, such as -1 or N, gives an empty text instead of reading past the
// array; bank_type_name relies on that to notice a type without a name.
template <std::size_t N>
std::string entry(const std::array<const char*, N>& names, int index) {
  return index >= 0 && index < static_cast<int>(N) ? names[index] : "";
}

std::string dotted(const Octet_Texts& o) { return o[0] + "." + o[1] + "." + o[2] + "." + o[3]; }

// Looks only at whether the value is empty; the line's own value stays blank and value_text
// carries the answer.
SettingLine secret(const char* key, int label, const std::string& value) {
  return {key, label, "", value.empty() ? own::kReportNotSet : own::kReportSet};
}

// A disabled gateway shows the text for none even when its address boxes are still filled in.
SettingLine gateway(const char* key, int label, bool enabled, const Octet_Texts& address) {
  if (!enabled) return {key, label, "", own::kReportNone};
  return {key, label, dotted(address)};
}

SettingsGroup bacnet_settings(const Communication_Form& f) {
  SettingsGroup g{"bacnet", 406, {{"bacnet_type", 404, entry(kBACnetTypeNames, f.CB_BACnet_Type)}}};
  // Type 1 takes the serial boxes; any other value, one without a name included, falls to the IP
  // boxes.
  if (f.CB_BACnet_Type == 1) {
    g.lines.insert(g.lines.end(), {
        {"baud_rate", 414, entry(kBaudNames, f.CB_BACnet_Ser_Baud)},
        {"parity", 415, entry(kParityNames, f.CB_BACnet_Ser_Parity)},
        {"device_name", 416, f.E_BACnet_Ser_Name_Station},
        {"mac_address", 417, f.E_BACnet_Ser_ID},
        {"max_master", 418, f.E_BACnet_Ser_MaxMaster},
        {"max_info_frames", 424, f.E_BACnet_Ser_MaxInfoFrames},
        {"device_instance", 556, f.E_BACnetSer_Dev_Ide},
    });
  } else {
    g.lines.insert(g.lines.end(), {
        {"ip_address", 407, dotted(f.E_IP)},
        {"subnet_mask", 408, dotted(f.E_SM)},
        gateway("gateway", 409, f.CB_EN_GAT, f.E_GAT),
        {"port", 410, f.E_PORT},
        {"device_name", 411, f.E_BACnet_Name_Station},
        {"device_instance", 412, f.E_BACnet_Dev_Ide},
        {"polling_timeout_ms", 575, f.E_BACnet_TO_Poll},
    });
  }
  return g;
}

// The SNMP rows the window shows for these settings, and only those.
SettingsGroup snmp_settings(const Communication_Form& f) {
  SettingsGroup g{"snmp", 558, {
      {"ip_address", 2700, dotted(f.E_SNMP_IP)},
      {"subnet_mask", 2701, dotted(f.E_SNMP_SM)},
      gateway("gateway", 2702, f.CB_SNMP_En_Gat, f.E_SNMP_GAT),
      {"name_of_station", 559, f.E_SNMP_Name_Of_Station},
      {"contact", 577, f.E_SNMP_Contact},
      {"location", 578, f.E_SNMP_Location},
      {"map_type", 2703, entry(kMapTypeNames, f.CB_SNMP_Map_Type)},
  }};
  const Shown_Snmp_Settings shown = shown_snmp_settings(f);
  if (shown.version) g.lines.push_back({"version", 2704, entry(kVersionNames, f.CB_SNMP_Version)});
  if (shown.user) g.lines.push_back({"user", 2705, f.E_SNMP_User});
  if (shown.security_level)
    g.lines.push_back({"security_level", 2706, entry(kSecurityLevelEntries, f.CB_SNMP_Secure_Lev)});
  if (shown.authentication) {
    g.lines.push_back(secret("authentication_pass_phrase", 2707, f.E_SNMP_Auth_Pass));
    g.lines.push_back({"authentication_mode", 2708, entry(kAuthModeEntries, f.CB_SNMP_Auth_Mode)});
  }
  if (shown.privacy) {
    g.lines.push_back(secret("privacy_pass_phrase", 2709, f.E_SNMP_Priv_Pass));
    // The hex line depends on both flags: with privacy off it is left out whatever hex_box says.
    if (shown.hex_box)
      g.lines.push_back({"privacy_hex", 2710, "", f.CB_SNMP_Priv_Pass_Hex ? own::kReportSet : own::kReportNotSet});
    g.lines.push_back({"privacy_mode", 2711, entry(kPrivModeEntries, f.CB_SNMP_Priv_Mode)});
  }
  return g;
}

// A view, not a copy: the bank must outlive it, and length must lie between 0 and the bank's size,
// since a negative one would turn into a huge size_t.
std::string_view bytes_of(const std::vector<std::uint8_t>& bank, std::int32_t length) {
  return {reinterpret_cast<const char*>(bank.data()), static_cast<std::size_t>(length)};
}

BankFileCheck check_bank(const std::string& project_folder, const char* file, std::string_view compiled) {
  BankFileCheck check{file, BankState::Missing, 0, update::crc32(compiled)};
  const std::string path = join_path(Bank_Folder(project_folder), file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_path(path), ec)) return check;
  const auto bytes = read_file_bytes(path, kImageFileLimit);
  if (!bytes) return check;  // unreadable counts as absent: nothing to compare
  check.file_crc = update::crc32(*bytes);
  // The whole contents are compared, length included; the two CRCs are for display and do not
  // decide the state.
  check.state = *bytes == compiled ? BankState::Matches : BankState::Differs;
  return check;
}

}  // namespace

std::string bank_type_name(int bank_type) {
  const std::string name = entry(kBACnetTypeNames, bank_type);
  return name.empty() ? std::to_string(bank_type) : name;
}

std::string report_date_now() { return iso8601_local_now(); }

Result<ReportFacts> gather_report_facts(const std::string& project_folder, std::string date) {
  // Every document read once, for the map, the compilation, the settings and the checks.
  return gather_report_facts(project_folder, load_project_documents(project_folder), std::move(date));
}

namespace {

// A damaged results file costs the report its checkout section, not the report.
void read_last_checkout(ReportFacts& f, const std::string& project_folder) {
  const std::string path = join_path(project_folder, checkout::kCheckoutResultsFile);
  std::error_code ec;
  // Without a results file both checkout and checkout_problem stay empty, which lets the page tell
  // a project with no checkout from one with a damaged file.
  if (!std::filesystem::exists(file_path(path), ec)) return;
  Result<std::string> text = read_file_bytes(path, checkout::kCheckoutResultsLimit);
  if (!text) {
    f.checkout_problem = text.error();
    return;
  }
  Result<checkout::Checkout_Sheet> sheet = checkout::read_results_file(*text);
  if (!sheet) {
    f.checkout_problem = std::string(checkout::kCheckoutResultsFile) + ": " + sheet.error();
    return;
  }
  f.checkout = std::move(*sheet);
}

}  // namespace

Result<ReportFacts> gather_report_facts(const std::string& project_folder, const Project_Documents& docs,
                                        std::string date) {
  using R = Result<ReportFacts>;
  // Comes before the compile, so a document that could not be read is reported as such and never
  // compiled.
  if (Status s = map_documents_status(docs); !s) return R::failure(s);
  // Owns the bank buffers that bytes_of points into, so it has to live until both check_bank calls
  // are done.
  auto state = std::make_unique<Compile_State>();
  const auto bank_type = Compile_Banks(*state, docs);
  if (!bank_type) return R::failure(bank_type);
  Communication_Form form;
  load_communication_form(form, docs.par_gen);

  ReportFacts f;
  f.project_name = folder_name(project_folder);
  f.date = std::move(date);
  f.program_version = build::kSoftwareVersion;
  f.bank_type = *bank_type;
  f.banks = {check_bank(project_folder, kBank1File, bytes_of(state->Bank1, state->Bank1_Length)),
             check_bank(project_folder, kBank2File, bytes_of(state->Bank2, state->Bank2_Length))};
  f.settings = {bacnet_settings(form), snmp_settings(form)};
  // The map comes before findings and points, which are both built from it. The page later uses
  // the own-side entries as indexes into these rows, so map and points must stay a pair.
  f.map = byte_map_of(docs);
  f.findings = map_findings(f.map);
  f.points = build_point_list(docs, f.map);
  // A refused document does not stop the report: its status becomes a row that carries the
  // message.
  Project_Validation validated = validate_project(docs);
  f.validation.push_back({kParGenFile, validated.communication});
  f.validation.push_back({kBACnetAccessFile, validated.bacnet});
  f.validation.push_back({kSNMPTrapFile, validated.snmp});
  // A table the window refuses may still give a module; one that cannot is named here.
  f.validation.push_back({kMibModuleEntry, check_mib_objects(mib_objects(docs.snmp))});
  f.warnings = std::move(validated.warnings);
  read_last_checkout(f, project_folder);
  return f;
}

}  // namespace mosaicor
