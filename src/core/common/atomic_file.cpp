#include "common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/paths.h"

namespace mosaicor {
namespace {

WriteFaultInjector& injector() {
  static WriteFaultInjector instance;
  return instance;
}

bool inject(WriteStep step, const std::string& path) {
  return injector() && injector()(step, path);
}

std::string failure_text(const std::string& what, const std::string& path, int err) {
  return "Cannot " + what + " " + path + ": " + std::strerror(err ? err : EIO);
}

}  // namespace

void set_write_fault_injector(WriteFaultInjector f) { injector() = std::move(f); }

namespace {

std::error_code rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec;
}

File_Replacer& replacer() {
  static File_Replacer instance = rename_over;
  return instance;
}

std::error_code owner_mode_bits(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  return ec;
}

Owner_Only_Access& owner_only() {
  static Owner_Only_Access instance = owner_mode_bits;
  return instance;
}

}  // namespace

void set_file_replacer(File_Replacer r) { replacer() = r ? r : rename_over; }
void set_owner_only_access(Owner_Only_Access r) { owner_only() = r ? r : owner_mode_bits; }

Status write_file_atomically(const std::string& path, std::string_view bytes, FileAccess access) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";
  const fs::path temp_file = file_path(temp);

  if (inject(WriteStep::Open, path))
    return Status::failure(failure_text("create", temp, ENOSPC), Error_Kind::Cannot_Write);
  errno = 0;
  std::ofstream f(temp_file, std::ios::binary | std::ios::trunc);
  if (!f) return Status::failure(failure_text("create", temp, errno), Error_Kind::Cannot_Write);
  // Before a byte is written: the file holds secrets.
  if (access == FileAccess::OwnerOnly) owner_only()(temp_file);

  auto abandon = [&](const std::string& what, int err) {
    f.close();
    std::error_code ec;
    fs::remove(temp_file, ec);
    return Status::failure(failure_text(what, path, err), Error_Kind::Cannot_Write);
  };

  if (inject(WriteStep::Write, path)) {
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    return abandon("write", ENOSPC);
  }
  if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return abandon("write", errno);
  if (inject(WriteStep::Flush, path)) return abandon("write", ENOSPC);
  if (!f.flush()) return abandon("write", errno);
  f.close();
  if (f.fail()) {
    std::error_code ec;
    fs::remove(temp_file, ec);
    return Status::failure(failure_text("write", path, errno), Error_Kind::Cannot_Write);
  }

  std::error_code ec;
  if (inject(WriteStep::Rename, path)) ec = std::make_error_code(std::errc::permission_denied);
  else ec = replacer()(temp_file, file_path(path));
  if (ec) {
    std::error_code ignore;
    fs::remove(temp_file, ignore);
    return Status::failure("Cannot replace " + path + ": " + ec.message(), Error_Kind::Cannot_Write);
  }
  return {};
}

}  // namespace mosaicor
