/*
 * Builds the nine-field command line of the updater program and reads it back. Update_Command_Line
 * takes the map type from the project and passes it to Build_Updater_Command_Line, which chooses
 * the image name and the folders; arguments() and text() then give the same fields as a list or as
 * one string. Parse_Updater_Arguments goes the other way and checks each field. Both directions
 * use kFlagFields, so the order of that table is the order of fields 3 to 6.
 */
#include "core/update/updater_command_line.h"

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/compiler/bank_files.h"
#include "core/project/project_files.h"
#include "core/project/par_gen.h"
#include "core/build_settings.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

// The member pointer lets one loop read or set whichever option belongs to the flag word.
struct Flag_Field {
  const char* yes;
  bool Update_Options::*option;
};
// Fields 3 to 6: the flag written when the box is checked, "NO" otherwise.
constexpr Flag_Field kFlagFields[] = {
    {"FW", &Update_Options::firmware},
    {"FR", &Update_Options::read_firmware},
    {"PW", &Update_Options::configuration},
    {"PR", &Update_Options::read_configuration},
};
constexpr std::string_view kNo = "NO";

// Removes one enclosing pair at most. The size test keeps a lone quote from counting as both the
// opening and the closing one.
std::string_view unquoted(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

// Parts are stored as they are found, even if the address turns out invalid: "10.0.5" lacks a
// third dot and returns with "10" and "0" filled in and ok false.
Valid_IP_Result Valid_IP(std::string_view text) {
  Valid_IP_Result r;
  std::string_view rest = trim(text);
  for (int k = 0; k < 3; ++k) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return r;
    r.parts[k] = std::string(trim(rest.substr(0, dot)));
    rest = trim(rest.substr(dot + 1));
  }
  r.parts[3] = std::string(rest);
  // With the parts trimmed, the dotted text is what the one address reader checks: each
  // part a decimal number 0..255, a fourth part holding a dot being no number.
  const IpText ip =
      Check_IP_Text(r.parts[0] + "." + r.parts[1] + "." + r.parts[2] + "." + r.parts[3]);
  // The octets are taken over only for a valid address and otherwise remain zeros.
  r.ok = !ip.error;
  if (r.ok) r.octets = ip.octets;
  return r;
}

// The last name is the catch-all. A bank type above 0 with map type 1 ends there, and so does a
// pair that no earlier line matches, such as bank type 0 with map type 2.
std::string_view Firmware_Image_Name(int bank_type, int map_type) {
  if (bank_type == 0 && map_type == 0) return "Sim48153_IP_FixMap.sim";
  if (bank_type == 0 && map_type == 1) return "Sim48153_IP.sim";
  if (bank_type > 0 && map_type == 0) return "Sim48153_MSTP_FixMap.sim";
  return "Sim48153_MSTP.sim";
}

// The order here must agree with the indexes in Parse_Updater_Arguments: address 0, port 1, flags
// 2 to 5, bank type 6, image 7, folder 8.
std::vector<std::string> Updater_Command_Line::arguments() const {
  std::vector<std::string> args{address, std::to_string(port)};
  for (const Flag_Field& f : kFlagFields) args.emplace_back(options.*f.option ? f.yes : kNo);
  args.push_back(std::to_string(bank_type));
  args.push_back(firmware_image);
  args.push_back(bin_folder);
  return args;
}

std::string Updater_Command_Line::text() const {
  std::string s = address + " " + std::to_string(port) + " ";
  for (const Flag_Field& f : kFlagFields) {
    s += options.*f.option ? f.yes : kNo;
    s += ' ';
  }
  s += std::to_string(bank_type) + " ";
  s += "\"" + firmware_image + "\" ";
  s += "\"" + bin_folder + "\"";
  return s;
}

// The port is left at its default, kDeviceBootPort, and the address is taken unchecked; Valid_IP
// is applied when the fields are parsed.
Updater_Command_Line Build_Updater_Command_Line(std::string address, const Update_Options& options,
                                                int bank_type, int map_type,
                                                const std::string& master_folder,
                                                const std::string& project_folder) {
  Updater_Command_Line c;
  c.address = std::move(address);
  c.options = options;
  c.bank_type = bank_type;
  c.firmware_image = join_path(master_folder, std::string(Firmware_Image_Name(bank_type, map_type)));
  c.bin_folder = Bank_Folder(project_folder);
  return c;
}

Result<Updater_Command_Line> Update_Command_Line(std::string address, const Update_Options& options,
                                                int bank_type, const std::string& master_folder,
                                                const std::string& project_folder) {
  // Read before anything is built, because the image name depends on it; on failure the error is
  // handed on to the caller.
  const Result<int> map_type = Get_Map_Type_164(document_path(project_folder, kParGenFile));
  if (!map_type) return Result<Updater_Command_Line>::failure(map_type);
  return Build_Updater_Command_Line(std::move(address), options, bank_type, *map_type,
                                    master_folder, project_folder);
}

// Fields are checked from left to right and the first bad one is reported, counted from 1. args[0]
// is the address, so the program's own name must not be in the list.
Result<Updater_Command_Line> Parse_Updater_Arguments(const std::vector<std::string>& args) {
  using R = Result<Updater_Command_Line>;
  if (args.size() != 9)
    return R::failure("expected 9 fields (address port FW|NO FR|NO PW|NO PR|NO bank-type "
                      "\"firmware image\" \"bin folder\"), got " +
                      std::to_string(args.size()), Error_Kind::Refused);
  Updater_Command_Line c;
  const Valid_IP_Result ip = Valid_IP(args[0]);
  if (!ip.ok) return R::failure("field 1: '" + args[0] + "' is not an IPv4 address", Error_Kind::Refused);
  c.address = std::to_string(ip.octets[0]) + "." + std::to_string(ip.octets[1]) + "." +
              std::to_string(ip.octets[2]) + "." + std::to_string(ip.octets[3]);
  const auto port = read_integer(args[1]);
  if (!port || *port < 1 || *port > 65535)
    return R::failure("field 2: '" + args[1] + "' is not a port number", Error_Kind::Refused);
  c.port = *port;
  // The flags start at args[2], which messages call field 3. Each position accepts only its own
  // word or NO, so FR in the place of FW is an error.
  for (int k = 0; k < 4; ++k) {
    const Flag_Field& f = kFlagFields[k];
    const std::string flag = normalized(args[2 + k]);
    if (flag != f.yes && flag != kNo)
      return R::failure("field " + std::to_string(3 + k) + ": '" + args[2 + k] + "' is neither " +
                        f.yes + " nor NO", Error_Kind::Refused);
    c.options.*f.option = flag == f.yes;
  }
  // Any integer is accepted; no range is imposed here.
  const auto bank_type = read_integer(args[6]);
  if (!bank_type) return R::failure("field 7: '" + args[6] + "' is not a bank type", Error_Kind::Refused);
  c.bank_type = *bank_type;
  // Unquoting comes before the tests for emptiness, so a field consisting of just two quotes is
  // reported as empty.
  c.firmware_image = std::string(unquoted(args[7]));
  c.bin_folder = std::string(unquoted(args[8]));
  if (c.firmware_image.empty()) return R::failure("field 8: the firmware image path is empty", Error_Kind::Refused);
  if (c.bin_folder.empty()) return R::failure("field 9: the bin folder is empty", Error_Kind::Refused);
  return c;
}

// The suffix comes from the build settings, so callers need not distinguish platforms.
std::string updater_program_path(const std::string& program_folder) {
  return join_path(program_folder, std::string("TCP_48153_Update") + build::kExecutableSuffix);
}

}  // namespace mosaicor
