#include "compiler/bank_files.h"

#include <filesystem>
#include <string_view>

#include "app/workspace.h"
#include "common/atomic_file.h"
#include "compiler/compile_driver.h"

namespace mosaicor {
namespace {

Status write_bank(const std::string& path, const std::vector<std::uint8_t>& bank, std::int32_t length) {
  const std::string_view bytes(reinterpret_cast<const char*>(bank.data()),
                               static_cast<std::size_t>(length));
  return write_file_atomically(path, bytes, FileAccess::OwnerOnly);
}

}  // namespace

std::string Bank_Folder(const std::string& project_folder) {
  return join_path(project_folder, kBankFolder);
}

Status Write_Banks(const Compile_State& state, const std::string& project_folder) {
  const std::string folder = Bank_Folder(project_folder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Status::failure("Cannot create " + folder + ": " + ec.message());
  if (Status s = write_bank(join_path(folder, kBank1File), state.Bank1, state.Bank1_Length); !s)
    return s;
  return write_bank(join_path(folder, kBank2File), state.Bank2, state.Bank2_Length);
}

}  // namespace mosaicor
