#pragma once
#include <filesystem>
#include <string>

#include "core/common/atomic_file.h"
#include "core/twin/image_store.h"

// What the store's tests share: how many file steps one save of a pair takes, and how many
// generation folders a store holds.
namespace mosaicor::test {

inline int steps_of_a_save(const std::string& scratch) {
  Result<twin::Image_Store> store = twin::Image_Store::open(scratch);
  if (!store) return 0;
  int steps = 0;
  set_write_fault_injector([&](WriteStep, const std::string&) { return ++steps, false; });
  const Status saved = store->save_configuration("a", "b");
  set_write_fault_injector(nullptr);
  return saved ? steps : 0;
}

inline int generation_folders(const std::string& store) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(store))
    if (e.is_directory() && e.path().filename().string().rfind("banks.", 0) == 0) ++n;
  return n;
}

}  // namespace mosaicor::test
