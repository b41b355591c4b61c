// Mosaicor.xml beside the program, possibly half-written by a crash: the start must read
// it (a broken file gives every default) and what it writes back must read back the same.
#include "core/app/workspace.h"
#include "fuzz/fuzz_support.h"

using namespace mosaicor;

namespace {

bool same(const AppSettings& a, const AppSettings& b) {
  return a.project_name == b.project_name && a.ip_address == b.ip_address &&
         a.language == b.language && a.enable_internet == b.enable_internet &&
         a.enable_update == b.enable_update && a.ede_folder == b.ede_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("Mosaicor.xml", fuzz::as_text(data, size));
  const AppSettings read = read_settings(path);
  FUZZ_CHECK(write_settings(path, read).ok());
  FUZZ_CHECK(same(read_settings(path), read));
  return 0;
}
