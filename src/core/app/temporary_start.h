#pragma once
#include <string>
#include <vector>

namespace mosaicor {

// Whether `program_folder` lies inside one of `temporary_folders`, the system's folders for
// temporary files: a zip opened in Explorer (or an archive program) runs its programs from a
// copy there, where projects are lost and LANGUAGE and the updater are missing. Paths are
// compared part by part (either separator), without regard to ASCII case where the system's
// file names ignore it.
bool inside_temporary_folder(const std::string& program_folder, const std::vector<std::string>& temporary_folders,
                             bool ignore_case);

}  // namespace mosaicor
