// BACnet_Master_Access.xml as edited by hand or cut short by a crash: the document, the
// window's tables, their validation and the compiler's BACnet pass must all take it, and
// the tables the window saves must load back the same.
#include <memory>

#include "core/compiler/compile_state.h"
#include "core/compiler/passes.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/bacnet_validation.h"
#include "fuzz/fuzz_support.h"
#include "core/project/bacnet_access_document.h"

using namespace mosaicor;

namespace {

bool same_rows(const BACnetAccessTables& a, const BACnetAccessTables& b) {
  return read_rows_to_save(a) == read_rows_to_save(b) && write_rows_to_save(a) == write_rows_to_save(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const auto doc = BACnetAccessDocument::load_text(text);
  if (!doc) {
    FUZZ_CHECK(!doc.error().empty());
    return 0;
  }
  const int bacnet_type = static_cast<int>(size % 3);
  FUZZ_CHECK(rows_in_use(doc->read_rows(), bacnet_type) <= std::size_t{kBACnetTableRows});
  FUZZ_CHECK(rows_in_use(doc->write_rows(), bacnet_type) <= std::size_t{kBACnetTableRows});

  // The window: load, validate, save, load again gives the same rows.
  BACnetAccessTables tables;
  tables.bacnet_type = bacnet_type;
  load_bacnet_tables(*doc, tables);
  (void)Controllo_dati(tables);
  const auto saved = BACnetAccessDocument::load_text(
      bacnet_access_xml(read_rows_to_save(tables), write_rows_to_save(tables)));
  FUZZ_CHECK(saved.ok());
  BACnetAccessTables reopened;
  reopened.bacnet_type = bacnet_type;
  load_bacnet_tables(*saved, reopened);
  FUZZ_CHECK(same_rows(tables, reopened));

  // The compiler's pass over the same document.
  const std::string path = fuzz::write_scratch_file("BACnet_Master_Access.xml", text);
  const auto state = std::make_unique<Compile_State>();
  state->Bank_Type = bacnet_type;
  Clear_BACnet_Records(*state);
  FUZZ_CHECK(Load_BACnet_Records(*state, path).ok());
  FUZZ_CHECK(state->BACnet_Record_Count <= std::uint32_t{kMaxBACnetRecords});
  FUZZ_CHECK(Write_BACnet_Records(*state, 0) ==
             static_cast<std::int32_t>(state->BACnet_Record_Count * kRecordSize));
  return 0;
}
