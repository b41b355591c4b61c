#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/common/result.h"

namespace mosaicor {

enum class FileAccess { Normal, OwnerOnly };

// Replaces the file at path with bytes: writes a new temporary file beside it, syncs it to
// the disk and renames it over the old one (the folder synced too), so a failed save leaves
// the old file whole and a finished one survives a power cut.
// - The temporary file is created anew under a name of its own: an existing file or link of
//   that name is never opened or followed. A failed save removes it from the folder it was
//   made in, through that folder's descriptor where the platform has one, so a folder moved
//   away meanwhile keeps no copy either.
// - A symbolic link at path stays: the file it names is saved as above, beside that file.
// - An existing path that is no regular file (a pipe, a terminal, /dev/stdout) is written
//   in place: there is no file to replace.
// OwnerOnly creates the file readable and writable by its owner alone (it holds secrets).
// Returns the file system's message on failure.
Status write_file_atomically(const std::string& path, std::string_view bytes,
                             FileAccess access = FileAccess::Normal);

// Replaces several files as one (a bank pair): every new file is written and synced beside
// its old one first, and only then is each renamed over its old one. Should a rename fail,
// the files already replaced get their old content back (each old file is kept under a
// second name until the end), so a failure leaves every old file or every new one. Files
// that are no regular files (pipes) are written in place, one after the other.
struct File_To_Write {
  std::string path;
  std::string_view bytes;
};
Status write_files_atomically(const std::vector<File_To_Write>& files, FileAccess access = FileAccess::Normal);

// The system's side of a save. The defaults use the standard library alone (no sync to the
// disk, and a check before the create in place of an exclusive create); the platform layer
// sets the system's own at start (posix/file_saving_posix.cpp, windows/file_saving_windows.cpp).
struct File_Saving_Hooks {
  // Creates `file` for writing, which must not exist yet: an existing file or link there
  // fails (errc::file_exists) and no link is followed. OwnerOnly files are the owner's
  // alone before a byte is written.
  std::FILE* (*create_new)(const std::filesystem::path& file, FileAccess access, std::error_code& ec);
  // Opens an existing file that is no regular file (a pipe, a terminal) for writing in
  // place; refuses one that turned out to be a regular file.
  std::FILE* (*open_in_place)(const std::filesystem::path& file, std::error_code& ec);
  // Brings the written (and flushed) bytes to the disk.
  std::error_code (*sync)(std::FILE* file);
  // Puts the finished temporary file in the place of `to`, and that change on the disk.
  std::error_code (*replace)(const std::filesystem::path& from, const std::filesystem::path& to);
  // Holds the folder of a save open, so that a temporary file left by a failed save is
  // removed from that folder even when the folder was moved meanwhile (POSIX: a descriptor
  // and unlinkat; Windows: a folder handle and NtOpenFile relative to it). Null: none, the
  // temporary file is removed by its path.
  void* (*open_folder)(const std::filesystem::path& folder);
  std::error_code (*remove_in_folder)(void* folder, const std::filesystem::path& name);
  void (*close_folder)(void* folder);
};
File_Saving_Hooks standard_file_saving();
// Hooks left empty keep the standard form.
void set_file_saving(const File_Saving_Hooks& hooks);

// The steps of a save, for tests that make one of them fail.
enum class WriteStep { Open, Write, Flush, Rename };

// Test seam: when set, called before each step; returning true makes that step fail
// (a Write failure writes half of the bytes first, as a full disk would).
using WriteFaultInjector = std::function<bool(WriteStep, const std::string& path)>;
void set_write_fault_injector(WriteFaultInjector injector);

}  // namespace mosaicor
