#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editors/cell_table.h"
#include "core/editors/row_operations.h"
#include "core/common/file_stamp.h"
#include "core/common/result.h"
#include "core/project/project_documents.h"
#include "core/project/snmp_trap_document.h"

namespace mosaicor {

// The SNMP access window's two tables and its fields, without the window: 256 data rows
// each, every cell text. Data column c of a grid holds attribute c of its table's list
// (kSnmpReadAttrs, kSnmpWriteAttrs); column 0 is N.
inline constexpr int kSnmpRows = 256;

namespace snmp_read_col {
enum : int {
  N = 0, Enable, Community_Name, Type, On_Change, On_Command, On_Timer, Time,
  Position, Bit, NumBits, Description, IP_Address, Conversion, Mnemonic,
};
}
namespace snmp_write_col {
enum : int { N = 0, Enable, Community_Name, Type, Position, Bit, NumBits, Description, Conversion, Mnemonic };
}

struct SnmpTables {
  SnmpTables();  // the grids with their editors and the texts of Set_Lang

  CellTable read;   // ACG_SNMP_Read: 15 columns
  CellTable write;  // ACG_SNMP_Write: 10 columns
  std::vector<std::string> Hint_SNMP_Read;
  std::vector<std::string> Hint_SNMP_Write;
  int NByte_IN = 1024;
  int NByte_OUT = 1024;
  bool Do_Copy_In_Read = false;
  bool Do_Copy_In_Write = false;
  // SNMP_Trap.xml as Show found it (none: not shown from a document), for Save's check.
  std::optional<File_Stamp> document_read;

  CellTable& table(SnmpTable t) { return t == SnmpTable::Read ? read : write; }
  const CellTable& table(SnmpTable t) const { return t == SnmpTable::Read ? read : write; }
  // True while the Conversion columns are shown (map type 1).
  bool conversion_shown() const { return !read.column(snmp_read_col::Conversion).hidden; }
};

// Headers, and hint lists without the Conversion hints.
void Set_Lang(SnmpTables& t);

// Map type 1 shows the Conversion columns with their hints; any other hides them (their
// cells keep their contents) and widens Mnemonic.
void Hide_Columns(SnmpTables& t, int map_type);

// Numbers the enabled rows 1, 2, ...; disabled rows get an empty N cell.
void Index_Row_Build(CellTable& grid);

// The window being shown: initial rows (N, Enable "Y"), Hide_Columns with the map type of
// ParGen.xml (table_window_map_type), then the document's first 256 rows of each table with
// the window's defaults for missing attributes, row numbers and cleared copy flags. A
// document that cannot be read leaves the initial rows and gives the message to show.
Status Show_SNMP_Tables(SnmpTables& t, const Project_Documents& docs);
Status Show_SNMP_Tables(SnmpTables& t, const std::string& par_gen_path, const std::string& snmp_trap_path);

// The rows that OK saves: each table from row 1 up to, not including, the first row whose
// Community Name is empty after trimming; the cell texts unchanged.
SnmpTrapDocument snmp_tables_document(const SnmpTables& t);
Status Save_SNMP_Tables(SnmpTables& t, const std::string& snmp_trap_path);

// A click on a check box: the Enable column renumbers the rows.
void snmp_check_box_clicked(SnmpTables& t, SnmpTable grid, int col);

// Copy Row on the visible table: fills the shared buffer and marks which table it came from.
void snmp_copy_row(SnmpTables& t, SnmpTable visible, int r, CopiedRow& buffer);
// Paste Row on the visible table, allowed only after a copy in the same table.
PasteOutcome snmp_paste_row(SnmpTables& t, SnmpTable visible, int r, const CopiedRow& buffer,
                            const std::function<bool()>& confirm_overwrite);
// The Delete Row question (text 2575 followed by the row number).
std::string snmp_delete_row_question(int r);

// Hint of a cell: the header cells after N show their entry of the hint list, others none.
std::string snmp_header_hint(const SnmpTables& t, SnmpTable grid, int row, int col);

}  // namespace mosaicor
