// mosaicor-cli update PROJECT_DIR --address A.B.C.D [--dry-run] [--no-firmware]
//   [--no-read-firmware] [--no-configuration] [--no-read-configuration]
// Does what "Update Device" and the update window do: compiles the project, pings the
// address until it has answered twice (10 s at most), then starts TCP_48153_Update from the
// program folder with the nine fields and passes its output through. --dry-run compiles and
// prints the nine fields, one per line, and starts nothing. Every outcome, the updater's
// status included, ends in a code of the one table (cli/exit_codes.h).
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/project_folder_check.h"
#include "core/compiler/bank_files.h"
#include "platform/icmp_echo.h"
#include "platform/process_start.h"
#include "platform/program_folder.h"
#include "core/texts/text_table.h"
#include "core/update/updater_command_line.h"

namespace mosaicor::cli {
namespace {

struct Update_Arguments {
  std::string folder;
  std::string address;
  bool dry_run = false;
  Update_Options options;  // all four on unless a --no-... flag clears one
};

int run_update(const Update_Arguments& a) {
  if (!project_folder_exists(a.folder)) return kExitFailed;
  // The address is checked before anything else; a bad one never reaches the updater.
  const Valid_IP_Result ip = Valid_IP(a.address);
  if (!ip.ok) {
    std::cerr << texts::tr(2314) << ": " << a.address << "\n";
    return kExitFailed;
  }
  const std::string address = ip.parts[0] + "." + ip.parts[1] + "." + ip.parts[2] + "." + ip.parts[3];
  const std::string project = path_text(std::filesystem::absolute(file_path(a.folder)).lexically_normal());

  const Written_Banks banks = Compile_And_Write_Banks(project);
  if (!banks.status) {
    std::cerr << banks.status.error() << "\n";
    return banks.bank_type_refused() ? kExitBankTypeRefused : kExitFailed;
  }

  const Workspace_Place place = platform::workspace_place();
  copy_shipped_files(place);  // an installed program's firmware images reach the user's MASTER
  const Result<Updater_Command_Line> line =
      Update_Command_Line(address, a.options, *banks.bank_type, master_folder(place), project);
  if (!line) {
    std::cerr << line.error() << "\n";
    return kExitFailed;
  }
  if (a.dry_run) {
    for (const std::string& field : line->arguments()) std::cout << field << "\n";
    return kExitOk;
  }

  const platform::Ping_Outcome ping = platform::Ping_Device(address);
  if (ping.state == platform::Ping_State::Error) {
    std::cerr << ping.message() << "\n";
    return kExitFailed;
  }
  if (ping.state == platform::Ping_State::Not_Found) {
    std::cerr << texts::tr(2315) << "\n";
    return kExitNoAnswer;
  }
  std::cout << address << ": " << ping.message() << std::endl;

  const std::string updater = updater_program_path(place.program_folder);
  platform::Start_Options start;
  start.on_output = [](platform::Output_Stream stream, std::string_view text) {
    (stream == platform::Output_Stream::Out ? std::cout : std::cerr) << text << std::endl;
  };
  const platform::Start_Outcome run = platform::Start_Program(updater, line->arguments(), start);
  switch (run.end) {
    case platform::Program_End::Not_Started:
      std::cerr << run.error << "\n";
      return kExitFailed;
    case platform::Program_End::Still_Running:
      std::cerr << "TCP_48153_Update is still running after "
                << platform::kUpdaterWaitLimit.count() / 1000 << " s; no longer waiting for it\n";
      return kExitFailed;
    case platform::Program_End::Ended:
      break;
  }
  return exit_code_of_updater(run.exit_code);
}

}  // namespace

void add_update_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand(
      "update", "Compile a project, ping the device and start TCP_48153_Update to transfer it");
  cmd->footer(exit_code_help({{kExitOk, "every step succeeded (--dry-run: the fields are printed)"}, {kExitFailed, "any other failure: the folder, the address, a document, the updater cannot be started or does not end"}, {kExitUnreadable, "the firmware image or a bank file cannot be read"}, {kExitBankTypeRefused, "the bank type is outside 0 to 2"}, {kExitNoAnswer, "the device was not found, or stopped answering"}, {kExitDeviceError, "the device refused an image"}, {kExitReadBackDiffers, "what the device holds differs from what was written"}}));
  auto a = std::make_shared<Update_Arguments>();
  cmd->add_option("PROJECT_DIR", a->folder, "Project folder")->required();
  cmd->add_option("--address", a->address, "IPv4 address of the GW48153")->required();
  cmd->add_flag("--dry-run", a->dry_run, "Compile and print the updater's nine fields; start nothing");
  const auto clear = [&](const char* name, bool Update_Options::*option, const char* what) {
    cmd->add_flag_callback(name, [a, option] { a->options.*option = false; }, what);
  };
  clear("--no-firmware", &Update_Options::firmware, "Do not write the firmware (field 3 NO)");
  clear("--no-read-firmware", &Update_Options::read_firmware,
        "Do not read the firmware back (field 4 NO)");
  clear("--no-configuration", &Update_Options::configuration,
        "Do not write the banks (field 5 NO)");
  clear("--no-read-configuration", &Update_Options::read_configuration,
        "Do not read the banks back (field 6 NO)");
  cmd->callback([a, &exit_code] { exit_code = run_update(*a); });
}

}  // namespace mosaicor::cli
