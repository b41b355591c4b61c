#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

Status write_file_atomically(const std::string& path, std::string_view bytes, FileAccess access) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";

  if (inject(WriteStep::Open, path))
    return Status::failure(failure_text("create", temp, ENOSPC), Error_Kind::Cannot_Write);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return Status::failure(failure_text("create", temp, errno), Error_Kind::Cannot_Write);
  if (access == FileAccess::OwnerOnly) {
    std::error_code ec;
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }

  auto abandon = [&](const std::string& what, int err) {
    std::fclose(f);
    std::error_code ec;
    fs::remove(temp, ec);
    return Status::failure(failure_text(what, path, err), Error_Kind::Cannot_Write);
  };

  if (inject(WriteStep::Write, path)) {
    std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
    return abandon("write", ENOSPC);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return abandon("write", errno);
  if (inject(WriteStep::Flush, path)) return abandon("write", ENOSPC);
  if (std::fflush(f) != 0) return abandon("write", errno);
  if (std::fclose(f) != 0) {
    std::error_code ec;
    fs::remove(temp, ec);
    return Status::failure(failure_text("write", path, errno), Error_Kind::Cannot_Write);
  }

  std::error_code ec;
  if (inject(WriteStep::Rename, path)) ec = std::make_error_code(std::errc::permission_denied);
  else fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignore;
    fs::remove(temp, ignore);
    return Status::failure("Cannot replace " + path + ": " + ec.message(), Error_Kind::Cannot_Write);
  }
  return {};
}

}  // namespace mosaicor
