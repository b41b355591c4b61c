#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/common/folder_lock.h"
#include "platform/file_saving.h"

namespace mosaicor::platform {
namespace {

// The folder itself carries the lock: nothing is added to a project (which travels as a zip
// file), a read-only folder locks too, and no planted file or link can stand in for it.
void* try_lock(const std::filesystem::path& folder, std::error_code& ec) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    ec = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return new int(fd);
  const int error = errno;
  close(fd);
  // Some network file systems lock no folder (EBADF, ENOLCK, EOPNOTSUPP): no lock there.
  ec = error == EWOULDBLOCK ? std::make_error_code(std::errc::resource_unavailable_try_again)
                            : std::make_error_code(std::errc::not_supported);
  return nullptr;
}

void unlock(void* handle) {
  const int* fd = static_cast<int*>(handle);
  close(*fd);  // the lock ends with the descriptor
  delete fd;
}

}  // namespace

void use_system_folder_locking() { set_folder_locking({try_lock, unlock}); }

}  // namespace mosaicor::platform
