#include "core/common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/common/paths.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

WriteFaultInjector& injector() {
  static WriteFaultInjector instance;
  return instance;
}

bool inject(WriteStep step, const std::string& path) {
  return injector() && injector()(step, path);
}

std::string failure_text(const std::string& what, const std::string& path, std::error_code ec) {
  return "Cannot " + what + " " + path + ": " + (ec ? ec.message() : std::strerror(EIO));
}

std::error_code errno_code(int fallback = EIO) {
  return std::error_code(errno ? errno : fallback, std::generic_category());
}

// The standard library alone: no exclusive create, so the name is checked first (without
// following a link), and no sync beyond the flush.
std::FILE* standard_create_new(const fs::path& file, FileAccess access, std::error_code& ec) {
  std::error_code missing;  // the one answer wanted
  if (fs::exists(fs::symlink_status(file, missing))) {
    ec = std::make_error_code(std::errc::file_exists);
    return nullptr;
  }
  errno = 0;
  std::FILE* f = std::fopen(file.string().c_str(), "wb");  // path rule: only until a program sets the system's hooks (platform/file_saving.h) at start
  if (!f) {
    ec = errno_code();
    return nullptr;
  }
  if (access == FileAccess::OwnerOnly)
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  if (ec) {
    std::fclose(f);
    std::error_code ignore;
    fs::remove(file, ignore);
    return nullptr;
  }
  return f;
}

std::FILE* standard_open_in_place(const fs::path& file, std::error_code& ec) {
  errno = 0;
  std::FILE* f = std::fopen(file.string().c_str(), "wb");  // path rule: as above
  if (!f) ec = errno_code();
  return f;
}

std::error_code standard_sync(std::FILE*) { return {}; }

std::error_code standard_replace(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

File_Saving_Hooks& hooks() {
  static File_Saving_Hooks instance = standard_file_saving();
  return instance;
}

// A name of its own beside the file: "doc.xml.5f3a9c21.tmp".
fs::path temporary_name(const fs::path& file) {
  thread_local std::mt19937 numbers{std::random_device{}()};
  char tail[16];
  std::snprintf(tail, sizeof tail, ".%08x.tmp", static_cast<unsigned>(numbers()));
  fs::path temp = file;
  temp += tail;
  return temp;
}

// Where a symbolic link at `file` leads, link after link (40 at most, as the kernel allows).
Result<fs::path> final_target(fs::path file) {
  for (int links = 0; links < 40; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
    const fs::path target = fs::read_symlink(file, ec);
    if (ec) return Result<fs::path>::failure(ec.message(), Error_Kind::Cannot_Write);
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return Result<fs::path>::failure(std::make_error_code(std::errc::too_many_symbolic_link_levels).message(),
                                   Error_Kind::Cannot_Write);
}

// Writes, flushes, syncs when asked and closes f (an injected Write fault writes half the bytes).
std::error_code write_and_close(std::FILE* f, std::string_view bytes, const std::string& path, bool sync) {
  std::error_code ec;
  errno = 0;
  if (inject(WriteStep::Write, path)) {
    std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
    ec = std::make_error_code(std::errc::no_space_on_device);
  } else if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    ec = errno_code();
  } else if (inject(WriteStep::Flush, path)) {
    ec = std::make_error_code(std::errc::no_space_on_device);
  } else if (errno = 0; std::fflush(f) != 0) {
    ec = errno_code();
  } else if (sync) {
    ec = hooks().sync(f);
  }
  errno = 0;
  if (std::fclose(f) != 0 && !ec) ec = errno_code();
  return ec;
}

// A pipe, a terminal or a device: written in place.
Status write_in_place(const fs::path& file, std::string_view bytes, const std::string& path) {
  std::error_code ec;
  std::FILE* f = inject(WriteStep::Open, path) ? nullptr : hooks().open_in_place(file, ec);
  if (!f) return Status::failure(failure_text("open", path, ec), Error_Kind::Cannot_Write);
  if (ec = write_and_close(f, bytes, path, /*sync=*/false); ec)
    return Status::failure(failure_text("write", path, ec), Error_Kind::Cannot_Write);
  return {};
}

}  // namespace

File_Saving_Hooks standard_file_saving() {
  return {standard_create_new, standard_open_in_place, standard_sync, standard_replace};
}

void set_file_saving(const File_Saving_Hooks& h) {
  const File_Saving_Hooks standard = standard_file_saving();
  hooks() = {h.create_new ? h.create_new : standard.create_new,
             h.open_in_place ? h.open_in_place : standard.open_in_place, h.sync ? h.sync : standard.sync,
             h.replace ? h.replace : standard.replace};
}

void set_write_fault_injector(WriteFaultInjector f) { injector() = std::move(f); }

Status write_file_atomically(const std::string& path, std::string_view bytes, FileAccess access) {
  std::error_code ec;
  const fs::path given = file_path(path);
  // The kernel follows the links: a pipe or a terminal at the end (/dev/stdout) is written in place.
  const fs::file_status reached = fs::status(given, ec);
  if (fs::exists(reached) && !fs::is_regular_file(reached) && !fs::is_directory(reached))
    return write_in_place(given, bytes, path);
  // A link stays a link: its file is replaced, beside that file.
  const Result<fs::path> file = final_target(given);
  if (!file) return Status::failure("Cannot save " + path + ": " + file.error(), Error_Kind::Cannot_Write);

  fs::path temp;
  std::FILE* f = nullptr;
  if (inject(WriteStep::Open, path)) {
    ec = std::make_error_code(std::errc::no_space_on_device);
  } else {
    // A name someone else took (a file, a link) is left alone; another is tried.
    for (int attempt = 0; attempt < 8 && !f; ++attempt) {
      ec.clear();
      temp = temporary_name(*file);
      f = hooks().create_new(temp, access, ec);
      if (!f && ec != std::errc::file_exists) break;
    }
  }
  if (!f) return Status::failure(failure_text("create", path_text(temp.empty() ? *file : temp), ec),
                                 Error_Kind::Cannot_Write);

  const auto abandon = [&](const char* what, std::error_code why) {
    std::error_code ignore;
    fs::remove(temp, ignore);
    return Status::failure(failure_text(what, path, why), Error_Kind::Cannot_Write);
  };
  if (ec = write_and_close(f, bytes, path, /*sync=*/true); ec) return abandon("write", ec);
  ec = inject(WriteStep::Rename, path) ? std::make_error_code(std::errc::permission_denied)
                                       : hooks().replace(temp, *file);
  if (ec) return abandon("replace", ec);
  return {};
}

}  // namespace mosaicor
