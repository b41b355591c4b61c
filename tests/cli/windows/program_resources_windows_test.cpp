/*
 * Checks the resources built into each shipped executable, reading them from the file without
 * running the program. The table of programs feeds a parameterized test, so each one is checked
 * and reported under its own name. The test first loads the version block into a buffer and
 * compares its strings and its numeric version with the build settings. It then maps the file as
 * data to look at the manifest and the icon. A program added to the table gets all of these
 * checks.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/build_settings.h"
#include "tests/support/program_run.h"

namespace mosaicor {
namespace {

// What Windows shows of each shipped program, read with the calls Explorer uses: the version
// resource (product, version, description), the application manifest and the desktop
// program's icon.
struct Shipped_Program {
  // Without the .exe ending: the test adds it when it compares OriginalFilename.
  const char* name;
  // Checked in both directions: a program marked false fails the test when it does carry the icon
  // group.
  bool has_icon;
};
constexpr Shipped_Program kShipped[] = {
    {"mosaicor", true}, {"mosaicor-cli", false}, {"TCP_48153_Update", false}, {"gw48153-sim", false}};

// Looks up one string in the 040904B0 table of a loaded version block. Windows returns a pointer
// into the block and a length in characters that includes the closing zero, so "Mosaicor" comes
// back with length 9 and 8 characters are copied. A missing or empty value gives an empty string.
std::wstring version_value(const std::vector<char>& info, const wchar_t* name) {
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0) return {};
  return std::wstring(value, length - 1);
}

// Widens character by character, which is right for ASCII alone; UTF-8 text would come out wrong.
std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class ProgramResources : public ::testing::TestWithParam<Shipped_Program> {};

TEST_P(ProgramResources, VersionManifestAndIcon) {
  const Shipped_Program& program = GetParam();
  const std::filesystem::path path = test::program_path(program.name);
  // The desktop program is the one that may be absent, as it needs Qt. Another missing program
  // goes on to the size query below, gets 0 and fails there.
  if (!std::filesystem::exists(path) && std::string(program.name) == "mosaicor")
    GTEST_SKIP() << "mosaicor.exe is not built: no Qt for Windows on this machine (scripts/install-windows-qt.sh)";
  {
    const std::wstring file = path.wstring();
    std::vector<char> info(GetFileVersionInfoSizeW(file.c_str(), nullptr));
    ASSERT_FALSE(info.empty()) << "no version resource";
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    EXPECT_EQ(version_value(info, L"ProductName"), L"Mosaicor");
    EXPECT_EQ(version_value(info, L"ProductVersion"), wide(build::kSoftwareVersion));
    EXPECT_EQ(version_value(info, L"FileVersion"), wide(build::kSoftwareVersion));
    EXPECT_EQ(version_value(info, L"OriginalFilename"), wide(std::string(program.name) + ".exe"));
    EXPECT_FALSE(version_value(info, L"FileDescription").empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor one: 1 and 203 give "1.203".
    // The numbers are written without leading zeros, so a low word of 3 gives "1.3", not "1.003".
    const std::string dotted = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(LOWORD(fixed->dwFileVersionMS));
    EXPECT_EQ(dotted, build::kSoftwareVersion);

    // Loaded as data: no code of the program runs and its DLLs are not needed, but its resources
    // can be found.
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr) << "no manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    // Resource bytes have no closing zero, so the length must come from SizeofResource. The copy
    // also stays valid after FreeLibrary.
    const std::string text(bytes, SizeofResource(module, manifest));
    EXPECT_TRUE(test::contains(text, "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>"));
    EXPECT_TRUE(test::contains(text, "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>"));
    EXPECT_TRUE(test::contains(text, "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"));  // Windows 10
    EXPECT_TRUE(test::contains(text, "level=\"asInvoker\""));
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)) != nullptr,  // RT_GROUP_ICON
              program.has_icon);
    FreeLibrary(module);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ProgramResources, ::testing::ValuesIn(kShipped),
                         [](const auto& info) {
                           // GoogleTest takes letters, digits and underscores in a parameter name,
                           // so "gw48153-sim" becomes "gw48153_sim".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace mosaicor
