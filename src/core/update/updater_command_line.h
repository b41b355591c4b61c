#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace mosaicor {

// Valid_IP: the address check of the update window. The text is trimmed and cut at its
// first three dots; each part, trimmed, must be a decimal number from 0 to 255.
struct Valid_IP_Result {
  bool ok = false;
  std::array<std::string, 4> parts;  // the four trimmed parts (as far as they exist)
  std::array<int, 4> octets{0, 0, 0, 0};  // their values when ok
};
Valid_IP_Result Valid_IP(std::string_view text);

// The four check boxes of the update window's options page (all checked at start).
struct Update_Options {
  bool firmware = true;            // CB_Firmware: FW
  bool read_firmware = true;       // CB_Read_Firm: FR
  bool configuration = true;       // CB_Conf: PW
  bool read_configuration = true;  // CB_Read_Conf: PR
};

// The firmware image in MASTER for a bank type and an SNMP map type.
std::string_view Firmware_Image_Name(int bank_type, int map_type);

inline constexpr int kDeviceBootPort = 2007;

// The nine fields handed to the updater.
struct Updater_Command_Line {
  std::string address;            // 1: the four address boxes joined by dots, as typed
  int port = kDeviceBootPort;     // 2
  Update_Options options;         // 3 to 6
  int bank_type = 0;              // 7
  std::string firmware_image;     // 8: MASTER folder + image name
  std::string bin_folder;         // 9: project folder + bin, no trailing separator

  // The nine fields as separate program arguments (no quotes: no shell reads them).
  std::vector<std::string> arguments() const;
  // The command-line text: fields separated by single blanks, 8 and 9 in double quotes.
  std::string text() const;
};

// Builds the command line as the update window's Update button does; `map_type` is
// Get_Map_Type_164 of the project.
Updater_Command_Line Build_Updater_Command_Line(std::string address, const Update_Options& options,
                                                int bank_type, int map_type,
                                                const std::string& master_folder,
                                                const std::string& project_folder);

// The Update button's steps after the check boxes: reads the project's map type
// (Get_Map_Type_164 of its ParGen.xml) and builds the command line. A ParGen.xml that is
// not well-formed XML gives the reader's message and no command line.
Result<Updater_Command_Line> Update_Command_Line(std::string address, const Update_Options& options,
                                                int bank_type, const std::string& master_folder,
                                                const std::string& project_folder);

// Reads the nine arguments back, as TCP_48153_Update receives them. A field 8 or 9 still
// wrapped in double quotes (a launcher that passed the text unsplit) loses them.
Result<Updater_Command_Line> Parse_Updater_Arguments(const std::vector<std::string>& args);

// The updater program in the program folder: TCP_48153_Update (.exe on Windows).
std::string updater_program_path(const std::string& program_folder);

}  // namespace mosaicor
