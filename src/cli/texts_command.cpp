// mosaicor-cli texts [--file FILE.lng]: the text table as the program would show it, so a
// translator can see what a language file changes.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/language_option.h"
#include "core/texts/text_table.h"

namespace mosaicor::cli {
namespace {

int print_texts(const std::optional<std::string>& file) {
  texts::TextTable table;  // the built-in English texts
  if (file && file->empty()) {
    std::cerr << "mosaicor-cli texts: --file: no file named\n";
    return kExitFailed;
  }
  if (file)
    if (const std::string why = overlay_language_file(table, *file); !why.empty()) {
      std::cerr << "mosaicor-cli texts: " << why << "\n";
      return kExitFailed;
    }
  std::string out;
  for (int i = 0; i < table.size(); ++i) out += std::to_string(i) + "\t" + table[i] + "\n";
  std::cout << out << std::flush;
  return kExitOk;
}

}  // namespace

void add_texts_command(CLI::App& app, int& exit_code) {
  auto* cmd = app.add_subcommand("texts", "Print the 2,900 texts as INDEX<TAB>TEXT");
  cmd->footer(exit_code_help({{kExitOk, "the table is printed"}, {kExitFailed, "the language file cannot be read"}}));
  auto file = std::make_shared<std::optional<std::string>>();
  cmd->add_option("--file", *file, "Language file (.lng) laid over the built-in English texts");
  cmd->callback([file, &exit_code] { exit_code = print_texts(*file); });
}

}  // namespace mosaicor::cli
