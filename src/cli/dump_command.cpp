// mosaicor-cli dump BANK1 [BANK2]: the banks decoded into JSON on stdout. Exit 0 when the
// sizes and the checksum are right, 1 when they are not (said on stderr as well), 2 when a
// file cannot be read.
#include <iostream>
#include <memory>
#include <span>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output_file.h"
#include "core/common/text_decoding.h"
#include "core/compiler/bank_dump.h"

namespace mosaicor::cli {
namespace {

struct Dump_Args {
  std::string bank1;
  std::string bank2;
};

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

int run_dump(const Dump_Args& args) {
  const auto bank1 = read_file_bytes(args.bank1, kImageFileLimit);
  if (!bank1) {
    std::cerr << bank1.error() << "\n";
    return exit_code_for(bank1.error_kind(), Failure_Codes::Unreadable_Apart);
  }
  std::optional<Result<std::string>> bank2;
  if (!args.bank2.empty()) {
    bank2 = read_file_bytes(args.bank2, kImageFileLimit);
    if (!*bank2) {
      std::cerr << bank2->error() << "\n";
      return exit_code_for(bank2->error_kind(), Failure_Codes::Unreadable_Apart);
    }
  }
  const auto bank2_bytes = bank2 ? bytes_of(bank2->value()) : std::span<const std::uint8_t>{};
  const Bank_Dump d = dump_banks(bytes_of(*bank1), bank2 ? &bank2_bytes : nullptr);
  // The same bytes on every system (no CR added on Windows), as a file of it would hold.
  if (!write_output(kStandardOutput, d.json)) return kExitFailed;
  if (!d.sizes_ok) std::cerr << "Wrong bank size (see \"problems\")\n";
  if (!d.checksum_ok) std::cerr << "Bad settings block checksum (see \"problems\")\n";
  return d.sizes_ok && d.checksum_ok ? kExitOk : kExitFailed;
}

}  // namespace

void add_dump_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("dump", "Decode bank1.bin (and bank2.bin) into JSON");
  cmd->footer(exit_code_help({{kExitOk, "the sizes and the checksum are right"}, {kExitFailed, "a wrong bank size or checksum (said on standard error as well)"}, {kExitUnreadable, "a file cannot be read"}}));
  auto args = std::make_shared<Dump_Args>();
  cmd->add_option("BANK1", args->bank1, "bank1.bin")->required();
  cmd->add_option("BANK2", args->bank2, "bank2.bin");
  cmd->callback([args, &exit_code] { exit_code = run_dump(*args); });
}

}  // namespace mosaicor::cli
