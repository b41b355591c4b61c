#pragma once
// Helpers shared by the fuzz targets: turning the input into texts and files, and
// stopping on a broken property so libFuzzer (or the replay program) reports the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mosaicor::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Splits the input at `separator` into exactly `count` parts: missing parts are empty,
// the last part keeps any further separators.
std::vector<std::string_view> split_parts(std::string_view input, char separator, std::size_t count);

// A folder of this process under the temporary folder, removed at exit. Readers that take
// a path read their input from here.
const std::string& scratch_folder();
// Writes `bytes` to scratch_folder()/name and returns the path.
std::string write_scratch_file(const std::string& name, std::string_view bytes);
// Removes scratch_folder()/name when it is there.
void remove_scratch_file(const std::string& name);

// A property of the code under test does not hold: prints it and aborts.
[[noreturn]] void property_failed(const char* what, const char* file, int line);

}  // namespace mosaicor::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::mosaicor::fuzz::property_failed(#condition, __FILE__, __LINE__))
