/*
 * Scans the arguments in order and answers the first --version or --help on standard output,
 * returning 0 before the desktop program starts. Other arguments are passed over here and reach
 * run_desktop_program with the whole list; its result becomes the exit code.
 */
#include <cstring>
#include <iostream>

#include "core/app/program_version.h"
#include "gui/main/desktop_program.h"

namespace {

// --version and --help are answered before any window exists, so they work without a display.
constexpr const char* kHelp =
    "Usage: mosaicor [--help] [--version]\n"
    "\n"
    "The desktop configurator of the GW48153 (BACnet Master / SNMP converter): projects, the BACnet\n"
    "and SNMP tables, the MIB, the byte map, the report and the device update, in windows.\n"
    "mosaicor-cli does the same without windows.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the program's name and version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << mosaicor::version_text("mosaicor") << '\n';
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::cout << kHelp;
      return 0;
    }
  }
  return mosaicor::gui::run_desktop_program(argc, argv);
}
