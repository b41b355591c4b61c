// EDE files come from dozens of tools: any bytes must give an EdeFile or a message, and the
// import of what was read must fill the BACnet tables without overrunning them.
#include "core/editors/bacnet_tables.h"
#include "core/editors/ede_import.h"
#include "fuzz/fuzz_support.h"
#include "core/project/ede_reader.h"

using namespace mosaicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("input.csv", fuzz::as_text(data, size));
  const Result<EdeFile> file = Load_EDE_File(path);
  if (!file) return 0;
  FUZZ_CHECK(file->variables.size() <= kMaxEdeVariables);
  FUZZ_CHECK(file->mandatory_line_found || file->variables.empty());
  FUZZ_CHECK(!file->separator.empty());
  if (file->variables.empty()) return 0;

  // The import window's OK, with a device address that suits the input's table type.
  BACnetAccessTables tables;
  tables.bacnet_type = static_cast<int>(size % 3);
  const std::string address = tables.bacnet_type == 0 ? "192.168.0.15" : "5";
  FUZZ_CHECK(check_import_address(address, tables.bacnet_type).ok());
  const EdeImportOutcome outcome = import_ede_variables(file->variables, address, tables);
  FUZZ_CHECK(outcome.read_rows >= 0 && outcome.read_rows <= kBACnetTableRows);
  FUZZ_CHECK(outcome.write_rows >= 0 && outcome.write_rows <= kBACnetTableRows);
  FUZZ_CHECK(table_length(tables.read, tables.bacnet_type) <= kBACnetTableRows);
  return 0;
}
