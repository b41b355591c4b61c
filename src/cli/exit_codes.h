#pragma once
#include <initializer_list>
#include <string>

#include "core/common/result.h"

// The exit codes of mosaicor-cli: one table for every command. A code keeps its meaning
// across commands; where two commands differ (a missing project folder is 1 for compile,
// map, mib and update but 2 for validate and import-ede) the table says so. README.md shows
// the same table (a test compares them).
namespace mosaicor::cli {

enum Exit_Code : int {
  kExitOk = 0,
  kExitFailed = 1,
  kExitUnreadable = 2,
  kExitBankTypeRefused = 3,
  kExitNoAnswer = 4,
  kExitConflict = 5,
  kExitDeviceError = 6,
  kExitReadBackDiffers = 7,
  kExitObjectsLeft = 8,
  kExitWarned = 9,
  kExitCheckoutFailed = 10,
};

struct Exit_Code_Meaning {
  Exit_Code code;
  const char* meaning;
};

inline constexpr Exit_Code_Meaning kExitCodes[] = {
    {kExitOk, "success"},
    {kExitFailed,
     "failed: compile, map, mib, report, texts, update: any other failure; validate, import-ede, connect, "
     "monitoring: a rule refused the project or an option; dump: wrong bank size or checksum"},
    {kExitUnreadable,
     "validate, import-ede, connect, monitoring, dump: a folder or file cannot be read, is damaged or cannot be "
     "written; update: the firmware image or a bank file cannot be read"},
    {kExitBankTypeRefused, "compile, update: the bank type is outside 0 to 2"},
    {kExitNoAnswer, "no answer from the network (update: the device was not found or stopped answering)"},
    {kExitConflict, "map: two rows or more fill the same bits"},
    {kExitDeviceError, "the device answered with an error (update: it refused an image), or not every row answered"},
    {kExitReadBackDiffers, "update: what the device holds differs from what was written"},
    {kExitObjectsLeft,
     "import-ede: saved, with objects left for you (disabled rows whose size you enter, each named)"},
    {kExitWarned, "validate --strict: every rule passes, but a warning was given"},
    {kExitCheckoutFailed, "checkout: a point did not pass (mismatch, device or gateway silent, not comparable, skipped)"},
};

inline constexpr const char* kCommandLineCodes =
    "100 and above: the command line itself is wrong (the message says how)";

// How a command's failures become codes. compile, map, mib, texts and update give 1 for
// every failure; validate, import-ede and dump give 1 when a rule refuses and 2 when a file
// or folder cannot be read, is damaged or cannot be written. A failure of the network or the
// system is no file's: 1.
enum class Failure_Codes { One_For_All, Unreadable_Apart };
inline Exit_Code exit_code_for(Error_Kind kind, Failure_Codes codes) {
  return codes == Failure_Codes::Unreadable_Apart && is_file_failure(kind) ? kExitUnreadable : kExitFailed;
}

// The code of `mosaicor-cli update` for TCP_48153_Update's exit status: the updater has
// codes of its own (its --help lists them), the command answers in this table's terms.
inline Exit_Code exit_code_of_updater(int status) {
  switch (status) {
    case 0: return kExitOk;
    case 2: return kExitUnreadable;        // firmware image or bank file unreadable
    case 5: return kExitNoAnswer;          // the device stopped answering
    case 6: return kExitDeviceError;       // the device refused an image
    case 7: return kExitReadBackDiffers;   // read back differs from the file
    default: return kExitFailed;           // its command line, no socket, sending failed, a crash
  }
}

// The whole table, as mosaicor-cli --help shows it.
inline std::string exit_code_help() {
  std::string text = "Exit codes:\n";
  for (const Exit_Code_Meaning& e : kExitCodes) text += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
  return text + "  " + kCommandLineCodes + "\n";
}

// One code a command gives, in the command's own words.
struct Exit_Code_Use {
  Exit_Code code;
  const char* meaning;
};
// The codes one command can give, as its --help shows them.
inline std::string exit_code_help(std::initializer_list<Exit_Code_Use> codes) {
  std::string text = "Exit codes:\n";
  for (const Exit_Code_Use& e : codes) text += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
  return text + "  " + kCommandLineCodes + "\n";
}

}  // namespace mosaicor::cli
