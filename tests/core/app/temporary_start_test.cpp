// A program started from inside the system's temporary folder (a zip opened in Explorer runs
// its programs from a copy there) is told apart from one unpacked anywhere else.
#include <gtest/gtest.h>

#include "core/app/temporary_start.h"

namespace mosaicor {
namespace {

TEST(TemporaryStart, AProgramFolderInsideATemporaryFolderIsFound) {
  const std::vector<std::string> windows_temp = {"C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temp\\"};
  struct Case {
    const char* program_folder;
    std::vector<std::string> temporary;
    bool ignore_case;
    bool inside;
  };
  const Case cases[] = {
      // Explorer's copy of a zip, and 7-Zip's
      {"C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temp\\Temp1_mosaicor-1.203-windows-x64.zip\\mosaicor", windows_temp, true, true},
      {"C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temp\\7zO4A1B\\mosaicor", windows_temp, true, true},
      {"c:/users/J\xC3\xBCrgen/appdata/local/temp/x", windows_temp, true, true},  // other case, other separator
      {"C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temp", windows_temp, true, true},  // the folder itself
      // Unpacked elsewhere, or a folder whose name only begins like the temporary one
      {"C:\\Users\\J\xC3\xBCrgen\\Desktop\\mosaicor", windows_temp, true, false},
      {"C:\\Users\\J\xC3\xBCrgen\\AppData\\Local\\Temporary\\mosaicor", windows_temp, true, false},
      {"C:\\Users\\J\xC3\xBCrgen\\AppData", windows_temp, true, false},
      // Case counts where the system's names keep it; no known temporary folder finds nothing
      {"/TMP/mosaicor", {"/tmp"}, false, false},
      {"/tmp/mosaicor", {"/var/tmp", "/tmp/"}, false, true},
      {"C:\\Temp\\mosaicor", {}, true, false},
      {"C:\\Temp\\mosaicor", {""}, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inside_temporary_folder(c.program_folder, c.temporary, c.ignore_case), c.inside) << c.program_folder;
}

}  // namespace
}  // namespace mosaicor
