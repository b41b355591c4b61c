#include "platform/windows/file_saving.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <aclapi.h>
#include <winternl.h>

#include "core/common/atomic_file.h"

namespace mosaicor::platform {
namespace {

std::error_code last_error() { return std::error_code(static_cast<int>(GetLastError()), std::system_category()); }

// The finished file replaces the old one with a move written through to the disk.
std::error_code move_written_through(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return last_error();
}

// CREATE_NEW fails on any name that exists, a link included; a file of secrets gets its
// access list before a byte is written.
std::FILE* create_new(const std::filesystem::path& file, FileAccess access, std::error_code& ec) {
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    ec = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
             ? std::make_error_code(std::errc::file_exists)
             : std::error_code(static_cast<int>(error), std::system_category());
    return nullptr;
  }
  if (access == FileAccess::OwnerOnly) ec = set_owner_only_access_list(file);
  const int fd = ec ? -1 : _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  std::FILE* f = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (!f) {
    if (!ec) ec = std::make_error_code(std::errc::io_error);
    if (fd >= 0) _close(fd);
    else CloseHandle(h);
    DeleteFileW(file.c_str());
  }
  return f;
}

std::error_code flush_to_disk(std::FILE* f) {
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) return last_error();
  return {};
}

// The folder of a save held open as a handle that lets the folder be moved or renamed
// meanwhile (FILE_SHARE_DELETE), so that a failed save's temporary file is removed from that
// folder wherever it went: opened by its name relative to the handle (NtOpenFile with a root
// directory, the system's unlinkat) and deleted through its own handle.
void* open_folder(const std::filesystem::path& folder) {
  const HANDLE h = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

std::error_code remove_in_folder(void* folder, const std::filesystem::path& name) {
  const std::wstring text = name.filename().wstring();
  UNICODE_STRING object_name;
  RtlInitUnicodeString(&object_name, text.c_str());
  OBJECT_ATTRIBUTES attributes;
  // No link followed: a reparse point of that name would be opened itself, not its target.
  InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, static_cast<HANDLE>(folder), nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE file = nullptr;
  const NTSTATUS status =
      NtOpenFile(&file, DELETE | SYNCHRONIZE, &attributes, &io, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT);
  if (status < 0) return std::error_code(static_cast<int>(RtlNtStatusToDosError(status)), std::system_category());
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool deleted = SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
  const std::error_code ec = deleted ? std::error_code() : last_error();
  CloseHandle(file);
  return ec;
}

void close_folder(void* folder) { CloseHandle(static_cast<HANDLE>(folder)); }

// The user this process runs as, from its token.
std::vector<unsigned char> process_user() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  const bool ok = size && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  CloseHandle(token);
  if (!ok) user.clear();
  return user;
}

}  // namespace

std::error_code set_owner_only_access_list(const std::filesystem::path& file) {
  std::vector<unsigned char> user = process_user();
  if (user.empty()) return last_error();
  const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  EXPLICIT_ACCESS_W entry{};
  entry.grfAccessPermissions = GENERIC_ALL;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = NO_INHERITANCE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_USER;
  entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
  PACL list = nullptr;
  if (const DWORD rc = SetEntriesInAclW(1, &entry, nullptr, &list); rc != ERROR_SUCCESS)
    return std::error_code(static_cast<int>(rc), std::system_category());
  std::wstring name = file.wstring();
  const DWORD rc = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                         DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, list, nullptr);
  LocalFree(list);
  return rc == ERROR_SUCCESS ? std::error_code() : std::error_code(static_cast<int>(rc), std::system_category());
}

void use_system_file_saving() {
  File_Saving_Hooks hooks{};
  hooks.create_new = create_new;
  hooks.sync = flush_to_disk;
  hooks.replace = move_written_through;
  hooks.open_folder = open_folder;
  hooks.remove_in_folder = remove_in_folder;
  hooks.close_folder = close_folder;
  set_file_saving(hooks);  // pipes and devices the standard way
  use_system_folder_locking();
}

}  // namespace mosaicor::platform
