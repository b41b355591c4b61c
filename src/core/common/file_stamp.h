#pragma once
#include <cstdint>
#include <string>

namespace mosaicor {

// What a file held when it was read, to tell later whether another program has replaced
// it since: missing, unreadable, or its size and a hash of its bytes (mtimes are too coarse
// on some file systems and are kept by copies).
struct File_Stamp {
  enum class State { Missing, Unreadable, Bytes };
  State state = State::Missing;
  std::uintmax_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const File_Stamp&) const = default;
};

// The stamp of the file at path now (an empty path: Missing).
File_Stamp stamp_of_file(const std::string& path);

}  // namespace mosaicor
