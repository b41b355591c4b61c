#include "core/project/document_saving.h"

#include <filesystem>

#include "core/common/paths.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

Status lock_status(const Folder_Lock& lock, const std::string& folder) {
  switch (lock.outcome()) {
    case Folder_Lock::Outcome::Taken: return {};
    case Folder_Lock::Outcome::Busy:
      return Status::failure(folder + ": " + texts::tr(texts::own::kProjectBeingSaved), Error_Kind::Cannot_Write);
    case Folder_Lock::Outcome::Failed: break;
  }
  return Status::failure("Cannot lock " + folder + ": " + lock.error(), Error_Kind::Cannot_Write);
}

std::string folder_of(const std::string& document_path) {
  const std::filesystem::path folder = file_path(document_path).parent_path();
  return folder.empty() ? std::string(".") : path_text(folder);
}

}  // namespace

Project_Save_Lock::Project_Save_Lock(const std::string& project_folder)
    : lock_(project_folder), status_(lock_status(lock_, project_folder)) {}

Status changed_since_opened(const std::string& document_path) {
  return Status::failure(document_path + ": " + texts::tr(texts::own::kChangedSinceOpened), Error_Kind::Cannot_Write);
}

Status save_project_document(const std::string& document_path, std::optional<File_Stamp>& read_as,
                             const std::function<Status()>& write) {
  const Project_Save_Lock lock(folder_of(document_path));
  if (!lock.status()) return lock.status();
  if (read_as && stamp_of_file(document_path) != *read_as) return changed_since_opened(document_path);
  if (Status s = write(); !s) return s;
  read_as = stamp_of_file(document_path);
  return {};
}

}  // namespace mosaicor
