#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/common/result.h"

namespace mosaicor {

// The system's side of a folder lock, shared by every program that writes into the folder.
// The defaults lock nothing beyond this process; the platform layer sets the system's own at
// start with the saving hooks (posix: flock on the folder itself; windows: LockFileEx on a
// lock file in it).
struct Folder_Lock_Hooks {
  // Takes the lock of `folder` without waiting: a handle (never null) on success; null with
  // errc::resource_unavailable_try_again while another program holds it, with
  // errc::not_supported where the file system has no locks, or with the system's error.
  void* (*try_lock)(const std::filesystem::path& folder, std::error_code& ec);
  void (*unlock)(void* handle);
};
void set_folder_locking(const Folder_Lock_Hooks& hooks);

// How long a writer waits for another one to finish before it gives up.
inline constexpr std::chrono::milliseconds kFolderLockWait{10000};

// An exclusive lock on a folder while it lives. Taken again by the thread that holds it, it
// only counts (a save inside a command that holds its project); other threads and other
// programs wait for it, kFolderLockWait at most. Where the file system has no locks the
// lock is taken without one (the documents' own check still refuses a lost save).
class Folder_Lock {
 public:
  enum class Outcome { Taken, Busy, Failed };
  explicit Folder_Lock(const std::string& folder,
                       std::chrono::milliseconds wait = kFolderLockWait);
  ~Folder_Lock();
  Folder_Lock(const Folder_Lock&) = delete;
  Folder_Lock& operator=(const Folder_Lock&) = delete;

  Outcome outcome() const { return outcome_; }
  bool taken() const { return outcome_ == Outcome::Taken; }
  // Failed: the system's message.
  const std::string& error() const { return error_; }

 private:
  std::string key_;
  Outcome outcome_ = Outcome::Failed;
  std::string error_;
};

}  // namespace mosaicor
