/*
 * Defines the SNMP read and write grids and carries their rows between the project documents and
 * the cells. Building an SnmpTables sets up the columns, headers and hints; Show_SNMP_Tables then
 * resets the rows, adapts the columns to the map type, loads the document and numbers the enabled
 * rows. Saving goes the other way, from the cells to a document, and uses the stamp kept at
 * loading. Column order is the shared contract: column definitions, header texts and attribute
 * lists are matched by place. The two copy flags tell which grid the copied row came from.
 */
#include "core/editors/snmp_tables.h"

#include <algorithm>

#include "core/project/document_saving.h"
#include "core/common/strings.h"
#include "core/project/par_gen.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

// The customary read-only and read-write community names of SNMP agents.
const std::vector<std::string> kCommunityNames = {"Public", "Private"};
const std::vector<std::string> kTypes = {"Int", "String"};
const std::vector<std::string> kConversions = {"None", "Float", "Float * 10", "Float * 100"};
constexpr int kNameLength = 15;

// The list starts at 0, so numbers(8) offers "0" to "7" and numbers(1024) ends at "1023".
std::vector<std::string> numbers(int count) {
  std::vector<std::string> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) list.push_back(std::to_string(i));
  return list;
}

ColumnDef column(ColumnKind kind, int max_length = 0, std::vector<std::string> items = {}) {
  ColumnDef def;
  def.kind = kind;
  def.max_length = max_length;
  def.items = std::move(items);
  return def;
}
ColumnDef text_column(int max_length = 0) { return column(ColumnKind::Text, max_length); }
// The box uses the same test for yes as Index_Row_Build, so ticks and row numbers agree on what a
// cell text means.
ColumnDef check_column() {
  ColumnDef def = column(ColumnKind::CheckBox);
  def.says_yes = is_snmp_yes;
  return def;
}
ColumnDef list_column(std::vector<std::string> items) { return column(ColumnKind::List, 0, std::move(items)); }
ColumnDef community_column() { return column(ColumnKind::Combo, kNameLength, kCommunityNames); }

// The first definition belongs to grid column 1. The order must match kReadHeaders, which also
// counts column 0, and kSnmpReadAttrs, which load_rows and saved_rows map to column k + 1.
std::vector<ColumnDef> read_columns() {
  return {check_column(),        community_column(),    list_column(kTypes), check_column(),
          check_column(),        check_column(),        text_column(),       list_column(numbers(1024)),
          list_column(numbers(8)), text_column(),       text_column(kNameLength), text_column(),
          list_column(kConversions), text_column()};
}

std::vector<ColumnDef> write_columns() {
  return {check_column(), community_column(), list_column(kTypes), list_column(numbers(1024)),
          list_column(numbers(8)), text_column(), text_column(kNameLength), list_column(kConversions),
          text_column()};
}

// Header texts of columns 0.. of each grid.
constexpr int kReadHeaders[] = {2516, 2517, 2518, 2519, 2520, 2521, 2522, 2523,
                                2524, 2525, 2526, 2527, 2528, 2581, 2529};
// The text numbers do not run on: 2582 stands before the last entry, as 2581 does for the read
// grid, because the conversion column comes before the last one. A header text cannot be computed
// from its column number.
constexpr int kWriteHeaders[] = {2530, 2531, 2532, 2533, 2534, 2535, 2536, 2537, 2582, 2538};

std::vector<std::string> text_range(int first, int last) {
  std::vector<std::string> list;
  for (int i = first; i <= last; ++i) list.push_back(texts::tr(i));
  return list;
}

// Both lists are assigned afresh, so the function can be called repeatedly. The conversion hint
// goes in before the last one, as its column does: the read list has 13 entries without it and 14
// with it, the write list 8 and 9. Column visibility must be set beforehand, as the hints are
// placed by shown column.
void fill_hints(SnmpTables& t, bool with_conversion) {
  t.Hint_SNMP_Read = text_range(2539, 2550);
  t.Hint_SNMP_Write = text_range(2552, 2558);
  if (with_conversion) {
    t.Hint_SNMP_Read.push_back(texts::tr(2583));
    t.Hint_SNMP_Write.push_back(texts::tr(2584));
  }
  t.Hint_SNMP_Read.push_back(texts::tr(2551));
  t.Hint_SNMP_Write.push_back(texts::tr(2559));
  // The grids show the k-th entry on the k-th shown column after N.
  for (SnmpTable which : {SnmpTable::Read, SnmpTable::Write}) {
    CellTable& grid = t.table(which);
    const auto& hints = which == SnmpTable::Read ? t.Hint_SNMP_Read : t.Hint_SNMP_Write;
    const std::vector<int> shown = grid.shown_columns();
    for (std::size_t k = 0; k < shown.size(); ++k)
      grid.column(shown[k]).hint = k < hints.size() ? hints[k] : std::string();
  }
}

// Window defaults for attributes the document leaves out.
std::optional<std::string> missing_default(SnmpAttr a) {
  switch (a) {
    case SnmpAttr::Enable: return "Y";
    case SnmpAttr::On_Change:
    case SnmpAttr::On_Command:
    case SnmpAttr::On_Timer: return "N";
    case SnmpAttr::Conversion: return "None";
    default: return std::nullopt;
  }
}

// Column 0 gets the plain row number only until Index_Row_Build replaces it. Enable starts as "Y"
// in rows the document does not fill too; they are not saved while their community name is blank.
void initial_rows(CellTable& grid) {
  for (int r = 1; r < grid.row_count(); ++r) {
    grid.clear_row(r);
    grid.set_cell(r, 0, std::to_string(r));
    grid.set_cell(r, 1, "Y");
  }
}

void load_rows(CellTable& grid, const std::vector<SnmpDocRow>& rows, std::span<const SnmpAttr> attrs) {
  // Rows beyond the grid have no place in it; a later save drops them.
  const int count = std::min<int>(static_cast<int>(rows.size()), grid.data_row_count());
  for (int i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < attrs.size(); ++k) {
      const std::optional<std::string>& value = rows[i].get(attrs[k]);
      const int col = static_cast<int>(k) + 1;
      // The default applies only to an attribute that is absent. One that is present with an empty
      // text keeps that empty text.
      if (value) grid.set_cell(i + 1, col, *value);
      else if (auto d = missing_default(attrs[k])) grid.set_cell(i + 1, col, *d);
    }
  }
}

std::vector<SnmpDocRow> saved_rows(const CellTable& grid, std::span<const SnmpAttr> attrs) {
  std::vector<SnmpDocRow> rows;
  for (int r = 1; r < grid.row_count(); ++r) {
    // The first blank community name ends the table: with names in rows 1, 2 and 4 only two rows
    // are saved. A name of spaces counts as blank.
    if (trim(grid.cell(r, snmp_read_col::Community_Name)).empty()) break;
    SnmpDocRow& row = rows.emplace_back();
    // Each attribute in the list is set from its cell, so defaults that load_rows filled in become
    // part of the saved row.
    for (std::size_t k = 0; k < attrs.size(); ++k) row.set(attrs[k], grid.cell(r, static_cast<int>(k) + 1));
  }
  return rows;
}

}  // namespace

SnmpTables::SnmpTables() : read(kSnmpRows, read_columns()), write(kSnmpRows, write_columns()) {
  Set_Lang(*this);
}

void Set_Lang(SnmpTables& t) {
  for (int c = 0; c < t.read.column_count(); ++c) {
    if (c == 0) t.read.set_cell(0, 0, texts::tr(kReadHeaders[0]));
    else t.read.set_header(c, texts::tr(kReadHeaders[c]));
  }
  for (int c = 0; c < t.write.column_count(); ++c) {
    if (c == 0) t.write.set_cell(0, 0, texts::tr(kWriteHeaders[0]));
    else t.write.set_header(c, texts::tr(kWriteHeaders[c]));
  }
  // These hints leave out the conversion column; Hide_Columns builds them again to suit the map
  // type.
  fill_hints(t, false);
}

void Hide_Columns(SnmpTables& t, int map_type) {
  // Map type 1 alone shows the Conversion columns. Otherwise they are hidden and the Mnemonic
  // columns become 100 wider.
  const bool dynamic = map_type == 1;
  t.read.set_hidden(snmp_read_col::Conversion, !dynamic);
  t.write.set_hidden(snmp_write_col::Conversion, !dynamic);
  t.read.column(snmp_read_col::Mnemonic).width = dynamic ? 130 : 230;
  t.write.column(snmp_write_col::Mnemonic).width = dynamic ? 500 : 600;
  // This must come after set_hidden, because fill_hints reads which columns are shown.
  fill_hints(t, dynamic);
}

void Index_Row_Build(CellTable& grid) {
  // Only enabled rows are counted: "Y", "N", "Y" gives the numbers 1, blank, 2. Column 0 is
  // therefore not the table row.
  int counter = 1;
  for (int r = 1; r < grid.row_count(); ++r) {
    if (is_snmp_yes(grid.cell(r, 1))) grid.set_cell(r, 0, std::to_string(counter++));
    else grid.set_cell(r, 0, "");
  }
}

Status Show_SNMP_Tables(SnmpTables& t, const Project_Documents& docs) {
  initial_rows(t.read);
  initial_rows(t.write);
  t.document_read = docs.snmp_stamp;
  t.NByte_IN = 1024;
  t.NByte_OUT = 1024;
  Hide_Columns(t, docs.table_map_type());
  t.read.column(snmp_read_col::Position).items = numbers(t.NByte_IN);
  t.write.column(snmp_write_col::Position).items = numbers(t.NByte_OUT);

  // A failed read still leaves a usable state: the rows keep their initial values, are numbered
  // like loaded ones, and the failure is returned at the end.
  const Status status = docs.snmp_read;
  if (status) {
    load_rows(t.read, docs.snmp.read, kSnmpReadAttrs);
    load_rows(t.write, docs.snmp.write, kSnmpWriteAttrs);
  }
  Index_Row_Build(t.read);
  Index_Row_Build(t.write);
  // A row copied before loading can no longer be pasted; a new copy is needed first.
  t.Do_Copy_In_Read = false;
  t.Do_Copy_In_Write = false;
  return status;
}

Status Show_SNMP_Tables(SnmpTables& t, const std::string& par_gen_path, const std::string& snmp_trap_path) {
  return Show_SNMP_Tables(t, load_project_documents({par_gen_path, "", snmp_trap_path}));
}

SnmpTrapDocument snmp_tables_document(const SnmpTables& t) {
  // saved_rows looks for the community name in the read grid's column for both grids, which is
  // right only while the two columns have the same number.
  static_assert(int{snmp_read_col::Community_Name} == int{snmp_write_col::Community_Name});
  return SnmpTrapDocument{saved_rows(t.read, kSnmpReadAttrs), saved_rows(t.write, kSnmpWriteAttrs)};
}

Status Save_SNMP_Tables(SnmpTables& t, const std::string& snmp_trap_path) {
  return save_project_document(snmp_trap_path, t.document_read,
                               [&] { return write_snmp_trap_document(snmp_tables_document(t), snmp_trap_path); });
}

void snmp_check_box_clicked(SnmpTables& t, SnmpTable grid, int col) {
  // Enable, column 1, is the only box that affects the numbering.
  if (col == 1) Index_Row_Build(t.table(grid));
}

void snmp_copy_row(SnmpTables& t, SnmpTable visible, int r, CopiedRow& buffer) {
  Copy_Row(t.table(visible), r, buffer);
  // Setting both flags makes the latest copy the only valid one. Its row can be pasted only into
  // its own grid, as the two grids have different columns.
  t.Do_Copy_In_Read = visible == SnmpTable::Read;
  t.Do_Copy_In_Write = visible == SnmpTable::Write;
}

PasteOutcome snmp_paste_row(SnmpTables& t, SnmpTable visible, int r, const CopiedRow& buffer,
                            const std::function<bool()>& confirm_overwrite) {
  const bool copied = visible == SnmpTable::Read ? t.Do_Copy_In_Read : t.Do_Copy_In_Write;
  return Paste_Row(t.table(visible), r, copied, buffer, confirm_overwrite);
}

std::string snmp_delete_row_question(int r) { return texts::tr(2575) + std::to_string(r); }

std::string snmp_header_hint(const SnmpTables& t, SnmpTable grid, int row, int col) {
  if (row != 0 || col <= 0) return {};
  const CellTable& table = t.table(grid);
  const auto& hints = grid == SnmpTable::Read ? t.Hint_SNMP_Read : t.Hint_SNMP_Write;
  const std::vector<int> shown = table.shown_columns();
  // Hints are stored by place among the shown columns, not by column number. With read column 13
  // hidden, column 14 is the thirteenth shown, so k is 12 and finds text 2551.
  const auto it = std::find(shown.begin(), shown.end(), col);
  if (it == shown.end()) return {};
  const auto k = static_cast<std::size_t>(it - shown.begin());
  return k < hints.size() ? hints[k] : std::string();
}

}  // namespace mosaicor
