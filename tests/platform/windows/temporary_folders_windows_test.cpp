// The system's temporary folder as the start check sees it: an existing folder, the same one
// std::filesystem names, and a program in the build folder is not inside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/temporary_start.h"
#include "core/common/paths.h"
#include "platform/program_folder.h"

namespace mosaicor::platform {
namespace {

TEST(TemporaryFoldersWindows, TheSystemsTemporaryFolderIsNamedAndTheBuildFolderIsNotInIt) {
  const std::vector<std::string> folders = temporary_folders();
  ASSERT_FALSE(folders.empty());
  for (const std::string& folder : folders) {
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_directory(file_path(folder), ec)) << folder;
  }
  const std::string standard = path_text(std::filesystem::temp_directory_path());
  EXPECT_TRUE(inside_temporary_folder(standard, folders, true)) << standard << " / " << folders.front();
  EXPECT_FALSE(started_from_temporary_folder()) << program_folder();
}

}  // namespace
}  // namespace mosaicor::platform
