#pragma once
#include <string>

#include "common/result.h"

// The exit codes of mosaicor-cli: one table for every command. A code keeps its meaning
// across commands; where two commands differ (a missing project folder is 1 for compile,
// map, mib and update but 2 for validate and import-ede) the table says so.
namespace mosaicor::cli {

enum Exit_Code : int {
  kExitOk = 0,
  kExitFailed = 1,
  kExitUnreadable = 2,
  kExitBankTypeRefused = 3,
  kExitNoAnswer = 4,
  kExitConflict = 5,
  kExitDeviceError = 6,
};

struct Exit_Code_Meaning {
  Exit_Code code;
  const char* meaning;
};

inline constexpr Exit_Code_Meaning kExitCodes[] = {
    {kExitOk, "success"},
    {kExitFailed,
     "failed: compile, map, mib, report, texts, update: any failure; validate, import-ede, connect, "
     "monitoring: a rule refused the project or an option; dump: wrong bank size or checksum"},
    {kExitUnreadable, "validate, import-ede, connect, monitoring, dump: a folder or file cannot be read, is damaged or cannot be written"},
    {kExitBankTypeRefused, "compile, update: the bank type is outside 0 to 2"},
    {kExitNoAnswer, "no answer from the network (update: the device was not found)"},
    {kExitConflict, "map: two rows or more fill the same bits"},
    {kExitDeviceError, "the device answered with an error, or not every row answered"},
};

// How a command's failures become codes. compile, map, mib, texts and update give 1 for
// every failure; validate, import-ede and dump give 1 when a rule refuses and 2 when a file
// or folder cannot be read, is damaged or cannot be written.
enum class Failure_Codes { One_For_All, Unreadable_Apart };
inline Exit_Code exit_code_for(Error_Kind kind, Failure_Codes codes) {
  return codes == Failure_Codes::Unreadable_Apart && kind != Error_Kind::Refused ? kExitUnreadable : kExitFailed;
}

// The table as the help text shows it.
inline std::string exit_code_help() {
  std::string text = "Exit codes:\n";
  for (const Exit_Code_Meaning& e : kExitCodes) text += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
  return text + "  100 and above: the command line itself is wrong (the message says how)\n";
}

}  // namespace mosaicor::cli
