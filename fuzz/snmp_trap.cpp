// SNMP_Trap.xml as edited by hand or cut short by a crash: the document, the window's
// tables, their validation and the compiler's SNMP pass must all take it, and what the
// writer rewrites must read back the same.
#include <memory>

#include "core/compiler/compile_state.h"
#include "core/compiler/passes.h"
#include "core/editors/snmp_tables.h"
#include "core/editors/snmp_validation.h"
#include "fuzz/fuzz_support.h"
#include "core/project/snmp_trap_document.h"

using namespace mosaicor;

namespace {

// Rows as the writer leaves them: every attribute of the table, a missing one empty.
std::vector<std::vector<std::string>> written_values(const std::vector<SnmpDocRow>& rows,
                                                     SnmpTable table) {
  std::vector<std::vector<std::string>> out;
  for (const SnmpDocRow& row : rows) {
    auto& values = out.emplace_back();
    for (SnmpAttr a : snmp_table_attrs(table)) values.push_back(row.get(a).value_or(""));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const auto doc = parse_snmp_trap_document(text);
  if (!doc) {
    FUZZ_CHECK(!doc.error().empty());
    return 0;
  }
  const auto rewritten = parse_snmp_trap_document(snmp_trap_document_text(*doc));
  FUZZ_CHECK(rewritten.ok());
  FUZZ_CHECK(written_values(rewritten->read, SnmpTable::Read) == written_values(doc->read, SnmpTable::Read));
  FUZZ_CHECK(written_values(rewritten->write, SnmpTable::Write) == written_values(doc->write, SnmpTable::Write));

  // The window shows the file and validates it; the compiler's pass reads it.
  const std::string path = fuzz::write_scratch_file("SNMP_Trap.xml", text);
  const std::string par_gen = fuzz::write_scratch_file(
      "ParGen.xml", "<Par_Gen><SNMP_MapType>" + std::to_string(size % 2) + "</SNMP_MapType></Par_Gen>");
  SnmpTables tables;
  FUZZ_CHECK(Show_SNMP_Tables(tables, par_gen, path).ok());
  (void)Controllo_dati(tables);

  const auto state = std::make_unique<Compile_State>();
  Clear_SNMP_Records(*state);
  FUZZ_CHECK(Read_SNMP_Trap(*state, path).ok());
  FUZZ_CHECK(state->SNMP_Read_Count <= std::uint32_t{kSNMPTableRecords} &&
             state->SNMP_Write_Count <= std::uint32_t{kSNMPTableRecords});
  return 0;
}
