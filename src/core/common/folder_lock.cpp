#include "core/common/folder_lock.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "core/common/paths.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;

void* no_system_lock(const fs::path&, std::error_code& ec) {
  ec = std::make_error_code(std::errc::not_supported);
  return nullptr;
}
void no_unlock(void*) {}

Folder_Lock_Hooks& hooks() {
  static Folder_Lock_Hooks instance{no_system_lock, no_unlock};
  return instance;
}

// The locks this process holds, by folder: a thread takes its own lock again by counting,
// and the system's lock is taken once (a second lock of the same folder in one process
// would wait for itself).
struct Held {
  std::thread::id owner;
  int depth = 0;
  void* handle = nullptr;
};
struct Registry {
  std::mutex mutex;
  std::condition_variable released;
  std::map<std::string, Held> held;
};
Registry& registry() {
  static Registry instance;
  return instance;
}

// One folder, one key: "proj", "proj/" and "./proj" lock alike, and so do a link and its folder.
std::string key_of(const std::string& folder) {
  std::error_code ec;
  const fs::path given = file_path(folder.empty() ? std::string(".") : folder);
  fs::path key = fs::weakly_canonical(fs::absolute(given, ec), ec);
  if (ec) key = fs::absolute(given, ec).lexically_normal();
  return path_text(key);
}

constexpr std::chrono::milliseconds kRetry{20};

}  // namespace

void set_folder_locking(const Folder_Lock_Hooks& h) {
  hooks() = {h.try_lock ? h.try_lock : no_system_lock, h.unlock ? h.unlock : no_unlock};
}

Folder_Lock::Folder_Lock(const std::string& folder, std::chrono::milliseconds wait) : key_(key_of(folder)) {
  Registry& r = registry();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::unique_lock guard(r.mutex);
  for (;;) {
    if (const auto it = r.held.find(key_); it != r.held.end()) {
      if (it->second.owner == std::this_thread::get_id()) {
        ++it->second.depth;
        outcome_ = Outcome::Taken;
        return;
      }
      if (r.released.wait_until(guard, deadline) == std::cv_status::timeout && r.held.count(key_)) {
        outcome_ = Outcome::Busy;
        return;
      }
      continue;
    }
    std::error_code ec;
    void* handle = hooks().try_lock(file_path(key_), ec);
    if (handle || ec == std::errc::not_supported) {
      r.held[key_] = {std::this_thread::get_id(), 1, handle};
      outcome_ = Outcome::Taken;
      return;
    }
    if (ec != std::errc::resource_unavailable_try_again) {
      error_ = ec.message();
      return;  // Failed
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome_ = Outcome::Busy;
      return;
    }
    r.released.wait_for(guard, kRetry);  // another program holds it: look again soon
  }
}

Folder_Lock::~Folder_Lock() {
  if (!taken()) return;
  Registry& r = registry();
  const std::lock_guard guard(r.mutex);
  const auto it = r.held.find(key_);
  if (it == r.held.end() || --it->second.depth > 0) return;
  if (it->second.handle) hooks().unlock(it->second.handle);
  r.held.erase(it);
  r.released.notify_all();
}

}  // namespace mosaicor
