#include "platform/file_saving.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/common/atomic_file.h"

namespace mosaicor::platform {
namespace {

namespace fs = std::filesystem;

std::error_code errno_code() { return std::error_code(errno ? errno : EIO, std::generic_category()); }

std::FILE* file_of(int fd, std::error_code& ec) {
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    ec = errno_code();
    close(fd);
  }
  return f;
}

// O_EXCL with O_CREAT fails on any name that exists, a link included, and never follows one;
// O_NOFOLLOW says the same once more.
std::FILE* create_new(const fs::path& file, FileAccess access, std::error_code& ec) {
  const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    ec = errno == EEXIST ? std::make_error_code(std::errc::file_exists) : errno_code();
    return nullptr;
  }
  return file_of(fd, ec);
}

// No O_CREAT: only what exists is opened, and it must not be a regular file (that one would
// be replaced, not written over).
std::FILE* open_in_place(const fs::path& file, std::error_code& ec) {
  const int fd = open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    ec = errno_code();
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
    ec = std::make_error_code(std::errc::file_exists);
    close(fd);
    return nullptr;
  }
  return file_of(fd, ec);
}

std::error_code sync(std::FILE* f) {
  if (fsync(fileno(f)) != 0) return errno_code();
  return {};
}

// The rename reaches the disk with its folder.
std::error_code replace(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno_code();
  const fs::path folder = to.has_parent_path() ? to.parent_path() : fs::path(".");
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno_code();
  // Some file systems cannot sync a folder (EINVAL): what they keep is theirs to say.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  const std::error_code ec = synced ? std::error_code() : errno_code();
  close(fd);
  return ec;
}

// A descriptor of the save's folder: a temporary file is removed from the folder it was made
// in, even when that folder has been moved or renamed since (its path then leads elsewhere).
void* open_folder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? nullptr : new int(fd);
}

std::error_code remove_in_folder(void* folder, const fs::path& name) {
  if (unlinkat(*static_cast<int*>(folder), name.c_str(), 0) != 0) return errno_code();
  return {};
}

void close_folder(void* folder) {
  const int* fd = static_cast<int*>(folder);
  close(*fd);
  delete fd;
}

}  // namespace

void use_system_file_saving() {
  set_file_saving({create_new, open_in_place, sync, replace, open_folder, remove_in_folder, close_folder});
  use_system_folder_locking();
}

}  // namespace mosaicor::platform
