#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace mosaicor::twin {

// The images a gateway keeps, in a folder (gw48153-sim's store): the firmware image, and the
// configuration as a pair of banks that is replaced whole or not at all. Each pair lives in
// a generation folder "banks.N"; the file "banks.current" names the one in force, and saving
// a pair writes a new generation, then replaces that file (one rename) and removes the old
// generation. A save that fails or dies part way leaves the pair in force, and the next open
// removes the generation it left. The folder and everything in it are the owner's alone:
// bank1 holds the SNMPv3 pass phrases and the communities.
class Image_Store {
 public:
  struct Pair {
    std::string bank1, bank2;
  };

  // Creates the folder when missing and makes it the owner's alone; discards what a save
  // that did not finish left behind. A store of older versions (bank1.bin and bank2.bin in
  // the folder itself) becomes the first generation.
  static Result<Image_Store> open(const std::string& folder);

  const std::string& folder() const { return folder_; }
  std::optional<std::string> firmware() const;
  // The pair in force; a failure when none is stored or a bank cannot be read.
  Result<Pair> configuration() const;

  Status save_firmware(std::string_view bytes);
  Status save_configuration(std::string_view bank1, std::string_view bank2);

 private:
  explicit Image_Store(std::string folder) : folder_(std::move(folder)) {}
  std::optional<unsigned long> generation() const;

  std::string folder_;
};

// A folder readable, writable and searchable by its owner alone, created when missing.
Status make_owner_only_folder(const std::string& folder);

}  // namespace mosaicor::twin
