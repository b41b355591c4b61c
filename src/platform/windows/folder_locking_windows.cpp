#include <filesystem>
#include <system_error>

#include <windows.h>

#include "core/common/folder_lock.h"
#include "platform/file_saving.h"

namespace mosaicor::platform {
namespace {

// A folder takes no byte-range lock: a hidden lock file in it does, opened (never replaced)
// by every writer. The first byte locked exclusively is the folder's lock.
constexpr const wchar_t* kLockFile = L".mosaicor-lock";

void* try_lock(const std::filesystem::path& folder, std::error_code& ec) {
  const std::filesystem::path file = folder / kLockFile;
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ec = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return nullptr;
  }
  OVERLAPPED at{};
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return h;
  const DWORD error = GetLastError();
  CloseHandle(h);
  ec = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING
           ? std::make_error_code(std::errc::resource_unavailable_try_again)
           : std::make_error_code(std::errc::not_supported);
  return nullptr;
}

void unlock(void* handle) {
  OVERLAPPED at{};
  UnlockFileEx(static_cast<HANDLE>(handle), 0, 1, 0, &at);
  CloseHandle(static_cast<HANDLE>(handle));
}

}  // namespace

void use_system_folder_locking() { set_folder_locking({try_lock, unlock}); }

}  // namespace mosaicor::platform
