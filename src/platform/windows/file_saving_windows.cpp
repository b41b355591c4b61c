#include "platform/windows/file_saving.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <windows.h>
#include <aclapi.h>

#include "common/atomic_file.h"

namespace mosaicor::platform {
namespace {

std::error_code last_error() { return std::error_code(static_cast<int>(GetLastError()), std::system_category()); }

std::error_code move_written_through(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return last_error();
}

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

void use_windows_file_saving() {
  set_file_replacer(move_written_through);
  set_owner_only_access(set_owner_only_access_list);
}

}  // namespace mosaicor::platform
