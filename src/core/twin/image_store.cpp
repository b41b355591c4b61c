/*
 * Keeps firmware and configuration images on disk so that an interrupted save leaves the earlier
 * ones in place. Opening a store narrows the folder's rights, reads which generation is in force,
 * clears away the others and moves a pair kept in the older layout into a generation.
 * Configuration reads follow the number in the current file; saves fill a new folder first and
 * change that number last. Memory holds only the folder name, so each call looks at the disk
 * again.
 */
#include "core/twin/image_store.h"

#include <filesystem>
#include <system_error>

#include "core/common/atomic_file.h"
#include "core/common/integer_text.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/common/text_decoding.h"
#include "core/project/project_files.h"

namespace mosaicor::twin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirmwareFile = "firmware.sim";
constexpr const char* kCurrentFile = "banks.current";
constexpr std::string_view kGenerationPrefix = "banks.";

std::string generation_folder(const std::string& store, unsigned long n) {
  return join_path(store, std::string(kGenerationPrefix) + std::to_string(n));
}

Status cannot(const std::string& what, const std::string& path, const std::error_code& ec) {
  return Status::failure("Cannot " + what + " " + path + ": " + ec.message(), Error_Kind::Cannot_Write);
}

}  // namespace

// An existing folder is narrowed too, because the rights are replaced, not added to. Parent
// folders made on the way are not restricted.
Status make_owner_only_folder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(file_path(folder), ec);
  if (ec) return cannot("create the folder", folder, ec);
  fs::permissions(file_path(folder), fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) return cannot("restrict the folder", folder, ec);
  return {};
}

Result<Image_Store> Image_Store::open(const std::string& folder) {
  using R = Result<Image_Store>;
  if (Status s = make_owner_only_folder(folder); !s) return R::failure(s);
  Image_Store store(folder);
  const std::optional<unsigned long> current = store.generation();
  // Every generation but the one in force is what a save left when it failed or died.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(file_path(folder), ec)) {
    const std::string name = path_text(e.path().filename());
    // The current file shares the prefix with the generation folders, so it is excluded by name.
    // With 4 in force, banks.4 and banks.current stay and banks.5 goes.
    if (name.rfind(kGenerationPrefix, 0) != 0 || name == kCurrentFile) continue;
    if (current && name == std::string(kGenerationPrefix) + std::to_string(*current)) continue;
    std::error_code removed;
    fs::remove_all(e.path(), removed);
  }
  const std::string old1 = join_path(folder, kBank1File), old2 = join_path(folder, kBank2File);
  // Runs only while no generation is in force, so stopping between the switch and the two removals
  // does not import the old pair again over a newer one. If either bank cannot be read, both old
  // files stay.
  if (!current && fs::exists(file_path(old1), ec) && fs::exists(file_path(old2), ec)) {
    Result<std::string> bank1 = read_file_bytes(old1, kImageFileLimit);
    Result<std::string> bank2 = read_file_bytes(old2, kImageFileLimit);
    if (bank1 && bank2) {
      if (Status s = store.save_configuration(*bank1, *bank2); !s) return R::failure(s);
      fs::remove(file_path(old1), ec);
      fs::remove(file_path(old2), ec);
    }
  }
  if (fs::exists(file_path(join_path(folder, kFirmwareFile)), ec))
    fs::permissions(file_path(join_path(folder, kFirmwareFile)), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
  return store;
}

// Gives nothing when the file is missing, holds no number or holds a negative one; callers take
// that as no configuration stored. The trim drops the newline save_configuration writes.
std::optional<unsigned long> Image_Store::generation() const {
  Result<std::string> text = read_file_bytes(join_path(folder_, kCurrentFile), kImageFileLimit);
  if (!text) return std::nullopt;
  const std::optional<std::int64_t> n = read_integer64(trim(*text));
  if (!n || *n < 0) return std::nullopt;
  return static_cast<unsigned long>(*n);
}

std::optional<std::string> Image_Store::firmware() const {
  Result<std::string> bytes = read_file_bytes(join_path(folder_, kFirmwareFile), kImageFileLimit);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// The number is read once and both banks come from that folder, so they belong to the same save.
Result<Image_Store::Pair> Image_Store::configuration() const {
  using R = Result<Pair>;
  const std::optional<unsigned long> n = generation();
  if (!n) return R::failure("no configuration stored in " + folder_, Error_Kind::Cannot_Read);
  const std::string at = generation_folder(folder_, *n);
  Result<std::string> bank1 = read_file_bytes(join_path(at, kBank1File), kImageFileLimit);
  if (!bank1) return R::failure(bank1);
  Result<std::string> bank2 = read_file_bytes(join_path(at, kBank2File), kImageFileLimit);
  if (!bank2) return R::failure(bank2);
  return Pair{std::move(*bank1), std::move(*bank2)};
}

Status Image_Store::save_firmware(std::string_view bytes) {
  return write_file_atomically(join_path(folder_, kFirmwareFile), bytes, FileAccess::OwnerOnly);
}

Status Image_Store::save_configuration(std::string_view bank1, std::string_view bank2) {
  const std::optional<unsigned long> old = generation();
  const unsigned long next = old ? *old + 1 : 1;
  const std::string at = generation_folder(folder_, next);
  std::error_code ec;
  // A failed save can leave a folder of this number; its files must not mix with the new ones.
  fs::remove_all(file_path(at), ec);
  if (Status s = make_owner_only_folder(at); !s) return s;
  Status s = write_file_atomically(join_path(at, kBank1File), bank1, FileAccess::OwnerOnly);
  if (s) s = write_file_atomically(join_path(at, kBank2File), bank2, FileAccess::OwnerOnly);
  // The one switch: until this file names the new generation, the old pair is in force.
  if (s) s = write_file_atomically(join_path(folder_, kCurrentFile), std::to_string(next) + "\n", FileAccess::OwnerOnly);
  if (!s) {
    fs::remove_all(file_path(at), ec);
    return s;
  }
  // Must follow the switch, since until then the old folder is in force. A failure here is
  // ignored: the next open removes the folder.
  if (old) fs::remove_all(file_path(generation_folder(folder_, *old)), ec);
  return {};
}

}  // namespace mosaicor::twin
