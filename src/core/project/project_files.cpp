/*
 * Joins a document's name to its project folder, letting an empty folder give an empty path.
 */
#include "core/project/project_files.h"

#include "core/common/paths.h"

namespace mosaicor {

std::string document_path(const std::string& project_folder, const char* name) {
  return project_folder.empty() ? std::string() : join_path(project_folder, name);
}

}  // namespace mosaicor
