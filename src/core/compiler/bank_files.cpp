#include "core/compiler/bank_files.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/common/atomic_file.h"
#include "core/compiler/compile_driver.h"
#include "core/project/document_saving.h"
#include "core/texts/text_table.h"
#include "core/common/paths.h"
#include "core/project/project_files.h"

namespace mosaicor {
namespace {

std::string_view bank_bytes(const std::vector<std::uint8_t>& bank, std::int32_t length) {
  return {reinterpret_cast<const char*>(bank.data()), static_cast<std::size_t>(length)};
}

}  // namespace

std::string Bank_Folder(const std::string& project_folder) {
  return join_path(project_folder, kBankFolder);
}

Status Write_Banks(const Compile_State& state, const std::string& project_folder) {
  const std::string folder = Bank_Folder(project_folder);
  // Not through a link: a planted bin/bank1.bin -> /etc/... would replace any file.
  for (const std::string& path : {folder, join_path(folder, kBank1File), join_path(folder, kBank2File)})
    if (Status s = check_no_link(path); !s) return s;
  std::error_code ec;
  std::filesystem::create_directories(file_path(folder), ec);
  if (ec) return Status::failure("Cannot create " + folder + ": " + ec.message(), Error_Kind::Cannot_Write);
  // One pair: a bank1 never goes out with a bank2 it was not compiled with.
  return write_files_atomically({{join_path(folder, kBank1File), bank_bytes(state.Bank1, state.Bank1_Length)},
                                 {join_path(folder, kBank2File), bank_bytes(state.Bank2, state.Bank2_Length)}},
                                FileAccess::OwnerOnly);
}

Written_Banks Compile_And_Write_Banks(const std::string& project_folder) {
  Written_Banks out;
  // The pair written from documents no other save changes meanwhile, and never two
  // compilations' renames interleaved.
  const Project_Save_Lock lock(project_folder);
  if (!lock.status()) {
    out.status = lock.status();
    return out;
  }
  // Heap: the state holds both bank buffers and every record of one compilation.
  auto state = std::make_unique<Compile_State>();
  const Result<std::int32_t> bank_type = Compile_Banks(*state, project_folder);
  if (!bank_type) {
    out.status = bank_type.status();
    return out;
  }
  out.bank_type = *bank_type;
  // Banks that could not be written must not reach the device.
  out.status = Write_Banks(*state, project_folder);
  out.written = out.status.ok();
  if (out.bank_type_refused()) out.status = Status::failure(texts::tr(44), Error_Kind::Refused);
  return out;
}

}  // namespace mosaicor
