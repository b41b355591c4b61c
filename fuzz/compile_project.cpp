// A whole project of three fuzzed documents (ParGen.xml, BACnet_Master_Access.xml and
// SNMP_Trap.xml, separated by zero bytes; an empty part leaves that document out) goes
// through Compile_Banks: it compiles or gives a reader's message, and what it compiles
// passes the checks of the bank dump. The other readers of a whole project (validate, the
// byte map) take the same folder.
#include <memory>
#include <span>

#include "core/compiler/bank_dump.h"
#include "core/compiler/compile_driver.h"
#include "tests/core/compiler/json_check.h"
#include "core/editors/project_validation.h"
#include "core/mapping/byte_map.h"
#include "core/mapping/byte_map_json.h"
#include "core/mapping/byte_map_text.h"
#include "core/mapping/map_rows.h"
#include "fuzz/fuzz_support.h"
#include "core/project/project_files.h"

using namespace mosaicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::split_parts(fuzz::as_text(data, size), '\0', 3);
  const char* names[] = {kParGenFile, kBACnetAccessFile, kSNMPTrapFile};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) fuzz::remove_scratch_file(names[i]);
    else fuzz::write_scratch_file(names[i], parts[i]);
  }

  const Project_Validation checked = validate_project(fuzz::scratch_folder());
  FUZZ_CHECK(checked.status || !checked.status.error().empty());
  if (const Result<ByteMap> map = load_byte_map(fuzz::scratch_folder())) {
    FUZZ_CHECK(test::Json_Check::well_formed(byte_map_json(*map)));
    (void)byte_map_listing(*map);
  }

  const auto state = std::make_unique<Compile_State>();
  const Result<std::int32_t> bank_type = Compile_Banks(*state, fuzz::scratch_folder());
  if (!bank_type) {
    FUZZ_CHECK(!bank_type.error().empty());
    return 0;
  }
  FUZZ_CHECK(state->Bank1_Length == static_cast<std::int32_t>(kBank1Size));
  FUZZ_CHECK(state->Bank2_Length == static_cast<std::int32_t>(state->BACnet_Record_Count * kRecordSize));

  const std::span<const std::uint8_t> bank1(state->Bank1.data(), static_cast<std::size_t>(state->Bank1_Length));
  const std::span<const std::uint8_t> bank2(state->Bank2.data(), static_cast<std::size_t>(state->Bank2_Length));
  const Bank_Dump dump = dump_banks(bank1, &bank2);
  FUZZ_CHECK(dump.sizes_ok);
  FUZZ_CHECK(dump.checksum_ok);
  FUZZ_CHECK(test::Json_Check::well_formed(dump.json));
  return 0;
}
