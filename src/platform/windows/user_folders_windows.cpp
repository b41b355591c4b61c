#include <filesystem>
#include <string>

#include <windows.h>

#include "core/app/temporary_start.h"
#include "core/common/paths.h"
#include "platform/program_folder.h"

namespace mosaicor::platform {

bool is_folder_writable(const std::string& folder) {
  // Rights come from access lists and UAC here: the honest answer is to try, with a file of
  // this process's own name that the system deletes when it is closed.
  const std::filesystem::path probe =
      file_path(folder) / (L"mosaicor-" + std::to_wstring(GetCurrentProcessId()) + L".probe");
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string user_data_folder() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return path_text(std::filesystem::path(std::wstring(buffer, n)) / L"Mosaicor");
}

std::vector<std::string> temporary_folders() {
  wchar_t given[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, given);
  if (n == 0 || n > MAX_PATH) return {};
  std::vector<std::string> folders{path_text(std::filesystem::path(std::wstring(given, n)))};
  // The short form (C:\Users\JRGEN~1\...) where the program folder comes in the long one.
  std::wstring long_form(32768, L'\0');
  const DWORD m = GetLongPathNameW(given, long_form.data(), static_cast<DWORD>(long_form.size()));
  if (m > 0 && m < long_form.size()) folders.push_back(path_text(std::filesystem::path(std::wstring(long_form.data(), m))));
  return folders;
}

bool started_from_temporary_folder() {
  return inside_temporary_folder(program_folder(), temporary_folders(), /*ignore_case=*/true);  // NTFS names
}

}  // namespace mosaicor::platform
