// mosaicor-cli dump on banks of any size and content. The input: one flag byte (bit 0: a
// bank2 is given), bank1's length (2 bytes, little-endian), bank1, then bank2.
#include <algorithm>
#include <span>

#include "core/compiler/bank_dump.h"
#include "core/compiler/compile_state.h"
#include "tests/core/compiler/json_check.h"
#include "fuzz/fuzz_support.h"

using namespace mosaicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool with_bank2 = data[0] & 1;
  const std::size_t bank1_length = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  const std::span<const std::uint8_t> input(data + 3, size - 3);
  const auto bank1 = input.first(bank1_length);
  const auto bank2 = input.subspan(bank1_length);

  const Bank_Dump dump = dump_banks(bank1, with_bank2 ? &bank2 : nullptr);
  FUZZ_CHECK(test::Json_Check::well_formed(dump.json));
  if (bank1.size() != kBank1Size) FUZZ_CHECK(!dump.sizes_ok);
  return 0;
}
