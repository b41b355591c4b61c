/*
 * Cuts a fuzz input into parts, keeps its files in a folder of the process, and aborts on a broken
 * property. The file helpers build their paths on scratch_folder(), whose first call creates the
 * folder. A file stays there from one input to the next until it is rewritten or removed.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace mosaicor::fuzz {

std::vector<std::string_view> split_parts(std::string_view input, char separator, std::size_t count) {
  std::vector<std::string_view> parts;
  // Makes at most count - 1 cuts: "a,b,c,d" at ',' with count 3 gives "a", "b" and "c,d".
  while (parts.size() + 1 < count) {
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  parts.push_back(input);
  parts.resize(count);
  return parts;
}

namespace {

// The folder lives as long as the process and goes with it.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_((std::filesystem::temp_directory_path() / ("mosaicor-fuzz-" + std::to_string(::getpid()))).string()) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& scratch_folder() {
  static const ScratchFolder folder;
  return folder.path();
}

std::string write_scratch_file(const std::string& name, std::string_view bytes) {
  const std::string path = scratch_folder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Buffered bytes may fail to reach the disk only at fclose, so its result counts too.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

void remove_scratch_file(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(scratch_folder() + "/" + name, ec);
}

void property_failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
  // abort() runs no static destructors, so the scratch folder stays behind.
  std::abort();
}

}  // namespace mosaicor::fuzz
