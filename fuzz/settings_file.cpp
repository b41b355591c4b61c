// Mosaicor.xml beside the program, possibly half-written by a crash: the start must read
// it (a broken file gives every default) and what it writes back must read back the same.
#include "app/workspace.h"
#include "fuzz_support.h"

using namespace mosaicor;

namespace {

// XML reads a line end written into element text (CR LF or a lone CR) as one LF, and the
// writer writes CR as it is: a value holding CR comes back with LF in its place.
std::string line_ends_as_read(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\r') {
      out += value[i];
      continue;
    }
    out += '\n';
    if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
  }
  return out;
}

bool same(const AppSettings& read_back, const AppSettings& written) {
  const auto eq = [](const std::string& back, const std::string& value) { return back == line_ends_as_read(value); };
  return eq(read_back.project_name, written.project_name) && eq(read_back.ip_address, written.ip_address) &&
         eq(read_back.language, written.language) && read_back.enable_internet == written.enable_internet &&
         read_back.enable_update == written.enable_update && eq(read_back.ede_folder, written.ede_folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("Mosaicor.xml", fuzz::as_text(data, size));
  const AppSettings read = read_settings(path);
  FUZZ_CHECK(write_settings(path, read).ok());
  FUZZ_CHECK(same(read_settings(path), read));
  return 0;
}
