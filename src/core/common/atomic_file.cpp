#include "core/common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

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

void* standard_open_folder(const fs::path&) { return nullptr; }
std::error_code standard_remove_in_folder(void*, const fs::path&) {
  return std::make_error_code(std::errc::not_supported);
}
void standard_close_folder(void*) {}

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

// The folder of a save, held open while it lasts (File_Saving_Hooks::open_folder).
class Save_Folder {
 public:
  explicit Save_Folder(const fs::path& file)
      : handle_(hooks().open_folder(file.has_parent_path() ? file.parent_path() : file_path("."))) {}
  ~Save_Folder() {
    if (handle_) hooks().close_folder(handle_);
  }
  Save_Folder(const Save_Folder&) = delete;
  Save_Folder& operator=(const Save_Folder&) = delete;
  // Removes a file of this folder: through the held folder when there is one, else by path.
  void remove(const fs::path& file) const {
    if (handle_ && !hooks().remove_in_folder(handle_, file.filename())) return;
    std::error_code ignore;
    fs::remove(file, ignore);
  }

 private:
  void* handle_;
};

// A new file written and synced beside the one it will replace, not yet in its place.
struct Prepared_File {
  std::string path;  // as given, for messages and the fault injector
  fs::path file;     // the file it replaces (a link's target)
  fs::path temp;
  std::unique_ptr<Save_Folder> folder;
  void abandon() const {
    if (!temp.empty()) folder->remove(temp);
  }
};

// What a file at path is for a save: a pipe or terminal to write in place (nullopt), or
// the regular file (or the place of a new one) a link at path leads to.
Result<std::optional<fs::path>> save_target(const std::string& path) {
  using R = Result<std::optional<fs::path>>;
  std::error_code ec;
  const fs::path given = file_path(path);
  // The kernel follows the links: a pipe or a terminal at the end (/dev/stdout) is written in place.
  const fs::file_status reached = fs::status(given, ec);
  if (fs::exists(reached) && !fs::is_regular_file(reached) && !fs::is_directory(reached)) return R(std::nullopt);
  // A link stays a link: its file is replaced, beside that file.
  const Result<fs::path> file = final_target(given);
  if (!file) return R::failure("Cannot save " + path + ": " + file.error(), Error_Kind::Cannot_Write);
  return R(std::optional<fs::path>(*file));
}

Result<Prepared_File> prepare(const std::string& path, const fs::path& file, std::string_view bytes,
                              FileAccess access) {
  using R = Result<Prepared_File>;
  Prepared_File p{path, file, {}, std::make_unique<Save_Folder>(file)};
  std::error_code ec;
  std::FILE* f = nullptr;
  fs::path tried;
  if (inject(WriteStep::Open, path)) {
    ec = std::make_error_code(std::errc::no_space_on_device);
  } else {
    // A name someone else took (a file, a link) is left alone; another is tried.
    for (int attempt = 0; attempt < 8 && !f; ++attempt) {
      ec.clear();
      tried = temporary_name(file);
      f = hooks().create_new(tried, access, ec);
      if (!f && ec != std::errc::file_exists) break;
    }
  }
  if (!f) return R::failure(failure_text("create", path_text(tried.empty() ? file : tried), ec), Error_Kind::Cannot_Write);
  p.temp = tried;
  if (ec = write_and_close(f, bytes, path, /*sync=*/true); ec) {
    p.abandon();
    return R::failure(failure_text("write", path, ec), Error_Kind::Cannot_Write);
  }
  return p;
}

std::error_code put_in_place(const Prepared_File& p) {
  return inject(WriteStep::Rename, p.path) ? std::make_error_code(std::errc::permission_denied)
                                           : hooks().replace(p.temp, p.file);
}

}  // namespace

File_Saving_Hooks standard_file_saving() {
  return {standard_create_new, standard_open_in_place, standard_sync,           standard_replace,
          standard_open_folder, standard_remove_in_folder, standard_close_folder};
}

void set_file_saving(const File_Saving_Hooks& h) {
  const File_Saving_Hooks standard = standard_file_saving();
  hooks() = {h.create_new ? h.create_new : standard.create_new,
             h.open_in_place ? h.open_in_place : standard.open_in_place,
             h.sync ? h.sync : standard.sync,
             h.replace ? h.replace : standard.replace,
             h.open_folder ? h.open_folder : standard.open_folder,
             h.remove_in_folder ? h.remove_in_folder : standard.remove_in_folder,
             h.close_folder ? h.close_folder : standard.close_folder};
}

void set_write_fault_injector(WriteFaultInjector f) { injector() = std::move(f); }

Status write_file_atomically(const std::string& path, std::string_view bytes, FileAccess access) {
  const auto target = save_target(path);
  if (!target) return Status::failure(target.error(), target.error_kind());
  if (!*target) return write_in_place(file_path(path), bytes, path);
  auto prepared = prepare(path, **target, bytes, access);
  if (!prepared) return prepared.status();
  if (const std::error_code ec = put_in_place(*prepared); ec) {
    prepared->abandon();
    return Status::failure(failure_text("replace", path, ec), Error_Kind::Cannot_Write);
  }
  return {};
}

Status write_files_atomically(const std::vector<File_To_Write>& files, FileAccess access) {
  std::vector<Prepared_File> prepared;
  const auto abandon_all = [&](Status why) {
    for (const Prepared_File& p : prepared) p.abandon();
    return why;
  };
  for (const File_To_Write& f : files) {
    const auto target = save_target(f.path);
    if (!target) return abandon_all(Status::failure(target.error(), target.error_kind()));
    if (!*target) {  // a pipe: nothing to replace, nothing to pair
      if (Status s = write_in_place(file_path(f.path), f.bytes, f.path); !s) return abandon_all(s);
      continue;
    }
    auto p = prepare(f.path, **target, f.bytes, access);
    if (!p) return abandon_all(p.status());
    prepared.push_back(std::move(*p));
  }
  // Each old file kept under a second name (a hard link; a copy where the file system has
  // none) until every new one is in place.
  std::vector<fs::path> kept(prepared.size());
  const auto drop_kept = [&] {
    for (std::size_t i = 0; i < prepared.size(); ++i)
      if (!kept[i].empty()) prepared[i].folder->remove(kept[i]);
  };
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(prepared[i].file, ec))) continue;
    kept[i] = prepared[i].temp;
    kept[i] += ".old";
    fs::create_hard_link(prepared[i].file, kept[i], ec);
    if (ec) fs::copy_file(prepared[i].file, kept[i], fs::copy_options::overwrite_existing, ec);
    if (ec) {
      drop_kept();
      return abandon_all(Status::failure(failure_text("keep", prepared[i].path, ec), Error_Kind::Cannot_Write));
    }
  }
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const std::error_code ec = put_in_place(prepared[i]);
    if (!ec) continue;
    // The files already replaced go back to their old content; new files that had none go.
    // (An old file that cannot go back stays under its second name.)
    for (std::size_t j = 0; j < i; ++j) {
      if (kept[j].empty()) prepared[j].folder->remove(prepared[j].file);
      else hooks().replace(kept[j], prepared[j].file);
      kept[j].clear();
    }
    for (std::size_t j = i; j < prepared.size(); ++j) prepared[j].abandon();
    drop_kept();
    return Status::failure(failure_text("replace", prepared[i].path, ec), Error_Kind::Cannot_Write);
  }
  drop_kept();
  return {};
}

}  // namespace mosaicor
