/*
 * Guards the reading and saving of project documents against links that lead elsewhere and against
 * overlapping saves. A save takes the folder's lock, checks where the path leads, compares the
 * file's stamp with the one from loading, writes, and stamps again; the first step that fails ends
 * it with its own message. Both link checks that allow inside links share link_check, which words
 * the refusal around the answer of outside_target.
 */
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

// A bare file name has no parent path, so "ParGen.xml" gives "." and not an empty folder.
std::string folder_of(const std::string& document_path) {
  const std::filesystem::path folder = file_path(document_path).parent_path();
  return folder.empty() ? std::string(".") : path_text(folder);
}

// The refusal of a document that changed since it was read.
Status changed_since_opened(const std::string& document_path) {
  return Status::failure(document_path + ": " + texts::tr(texts::own::kChangedSinceOpened), Error_Kind::Cannot_Write);
}

}  // namespace

namespace {

// Where path leads when that is out of folder (links followed, a dangling one to where it
// points); nullopt when it stays inside. A path the system cannot resolve gives its error.
Result<std::optional<std::filesystem::path>> outside_target(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  using R = Result<std::optional<fs::path>>;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::absolute(file_path(path), ec), ec);
  // Skipped after an error, since a second call that succeeds would clear ec and hide it.
  const fs::path inside = ec ? fs::path() : fs::weakly_canonical(fs::absolute(file_path(folder), ec), ec);
  if (ec) return R::failure(ec.message(), Error_Kind::Cannot_Read);  // the caller says which kind
  const fs::path relative = target.lexically_relative(inside);
  // Compares whole path parts: from /p/a, the target /q/x.xml becomes ../../q/x.xml and is
  // outside, while a file named "..x" within the folder is inside. An empty result means that no
  // relative path exists, as between different roots.
  if (relative.empty() || *relative.begin() == "..") return R(std::optional<fs::path>(target));
  return R(std::optional<fs::path>());
}

// A link's refusal: `what` done ("Cannot save"), and how it ends ("nothing saved").
Status link_check(const std::string& path, const std::string& folder, const char* what, const char* end,
                  Error_Kind kind) {
  const auto outside = outside_target(path, folder);
  if (!outside) return Status::failure(std::string(what) + " " + path + ": " + outside.error(), kind);
  // Two layers: the line above tests whether the path could be resolved, this one whether a target
  // outside was found.
  if (!*outside) return {};
  return Status::failure(std::string(what) + " " + path + ": it is a link that leads out of the project folder " +
                             folder + " (" + path_text(**outside) + "): " + end,
                         kind);
}

}  // namespace

Status check_stays_inside(const std::string& path, const std::string& folder) {
  return link_check(path, folder, "Cannot save", "nothing saved", Error_Kind::Cannot_Write);
}

Status check_document_read(const std::string& document_path) {
  return link_check(document_path, folder_of(document_path), "Cannot read", "not read", Error_Kind::Cannot_Read);
}

Status check_no_link(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, not at what it points to. A path that does not exist
  // yet is no link and passes.
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file_path(path), ec))) return {};
  return Status::failure("Cannot save " + path + ": it is a link, and a project's bin folder follows none: nothing saved",
                         Error_Kind::Cannot_Write);
}

// status_ is computed from lock_, so lock_ must stay declared first in the class.
Project_Save_Lock::Project_Save_Lock(const std::string& project_folder)
    : lock_(project_folder), status_(lock_status(lock_, project_folder)) {}

Status save_project_document(const std::string& document_path, std::optional<File_Stamp>& read_as,
                             const std::function<Status()>& write) {
  const std::string folder = folder_of(document_path);
  // Held until the function returns, so no other holder of the lock can save between the
  // comparison and the new stamp.
  const Project_Save_Lock lock(folder);
  if (!lock.status()) return lock.status();
  if (Status s = check_stays_inside(document_path, folder); !s) return s;
  if (read_as && stamp_of_file(document_path) != *read_as) return changed_since_opened(document_path);
  // A failed write leaves read_as as it was, so the next attempt is still compared with the
  // earlier stamp.
  if (Status s = write(); !s) return s;
  read_as = stamp_of_file(document_path);
  return {};
}

}  // namespace mosaicor
