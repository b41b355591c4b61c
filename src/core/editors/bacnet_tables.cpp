/*
 * Builds the read and write tables of the BACnet access window and moves rows between them and the
 * documents. Show_BACnet_Tables empties the tables, takes the BACnet type, map type, port and line
 * from the project documents, adjusts headers and hidden columns to them, then loads the rows.
 * Loading and saving walk the same attribute lists, which tie each document attribute to a table
 * column. The BACnet type also decides the key column and with it how many rows are saved, so it
 * must be set before the rows are counted.
 */
#include "core/editors/bacnet_tables.h"

#include <filesystem>

#include "core/project/document_saving.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/project/par_gen.h"
#include "core/texts/text_table.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

template <std::size_t N>
std::vector<std::string> items_of(const std::array<std::string_view, N>& list) {
  return {list.begin(), list.end()};
}

std::vector<std::string> numbers_from_0(int count) {
  std::vector<std::string> items;
  items.reserve(count);
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(i));
  return items;
}

ColumnDef text_column() { return {}; }
ColumnDef check_column(bool hidden = false) {
  ColumnDef c;
  c.kind = ColumnKind::CheckBox;
  c.hidden = hidden;
  return c;
}
// A row's Enable: the one rule of validation and the compiler.
ColumnDef enable_column() {
  ColumnDef c = check_column();
  c.says_yes = is_enabled_text;
  return c;
}
ColumnDef list_column(ColumnKind kind, std::vector<std::string> items) {
  ColumnDef c;
  c.kind = kind;
  c.items = std::move(items);
  return c;
}

// Header text index of each column, row-number column first; the address column is
// handled by type.
constexpr int kReadHeaders[read_col::Count] = {608, 690, 609, 611, 612, 613, 614, 662, 663, 664,
                                               665, 615, 616, 617, 618, 660, 680, 694, 695, 619};
constexpr int kWriteHeaders[write_col::Count] = {620, 691, 621, 623, 624, 625, 626, 627,
                                                 628, 666, 667, 668, 669, 629, 630, 631,
                                                 632, 633, 634, 661, 681, 696, 697, 635};

// headers needs one entry per column, the row-number column included. Column 2 is the address in
// both tables and takes address_header in place of its own entry.
void apply_headers(CellTable& t, const int* headers, int address_header) {
  t.set_cell(0, 0, texts::tr(headers[0]));
  for (int c = 1; c < t.column_count(); ++c)
    t.set_header(c, texts::tr(c == 2 ? address_header : headers[c]));
}

// Fills one table row from a document row: each present attribute's text unchanged,
// each absent one the window default.
template <std::size_t N>
void fill_row(CellTable& t, int r, const DocumentRow<N>& row,
              const std::array<RowAttribute, N>& attributes) {
  // An attribute that is present but empty leaves the cell empty; the default stands in only for a
  // missing one.
  for (std::size_t i = 0; i < N; ++i)
    t.set_cell(r, attributes[i].column,
               std::string(row[i] ? *row[i] : attributes[i].window_default));
}

template <std::size_t N>
int fill_table(CellTable& t, const std::vector<DocumentRow<N>>& rows,
               const std::array<RowAttribute, N>& attributes) {
  // Document row 0 goes to table row 1, since row 0 holds the headers. With 600 document rows and
  // 512 data rows, 512 are filled and 88 is returned.
  const int fitting = std::min<int>(static_cast<int>(rows.size()), t.data_row_count());
  for (int k = 0; k < fitting; ++k) fill_row(t, k + 1, rows[k], attributes);
  return static_cast<int>(rows.size()) - fitting;
}

template <std::size_t N>
std::vector<std::array<std::string, N>> rows_to_save(const CellTable& t, int bacnet_type,
                                                     const std::array<RowAttribute, N>& attributes) {
  std::vector<std::array<std::string, N>> rows;
  // Rows after the first blank key cell are left out here, even when they hold text.
  const int length = table_length(t, bacnet_type);
  rows.reserve(length);
  for (int r = 1; r <= length; ++r) {
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i) texts[i] = t.cell(r, attributes[i].column);
    rows.push_back(std::move(texts));
  }
  return rows;
}

// Column 1 is Enable in both tables, so rows start out enabled but with a blank key, which keeps
// them out of table_length.
void reset_table(CellTable& t) {
  t.clear();
  for (int r = 1; r < t.row_count(); ++r) t.set_cell(r, 1, "Y");
}

// Reads bacnet_type, so that has to be set first. The headers are redone as well because the
// address column is titled by type.
void show_address_column(BACnetAccessTables& tables) {
  const bool shown = tables.bacnet_type == 0 || tables.bacnet_type == 1;
  tables.read.set_hidden(read_col::Address, !shown);
  tables.write.set_hidden(write_col::Address, !shown);
  set_bacnet_headers(tables);
}

}  // namespace

CellTable make_bacnet_read_table() {
  using namespace read_col;
  // The definitions leave out the row-number column: there are 19 for the read table, and at()
  // shifts by one so that the read_col numbers can be used as they are.
  std::vector<ColumnDef> c(Count - 1);
  auto at = [&](int col) -> ColumnDef& { return c[col - 1]; };
  at(Enable) = enable_column();
  at(ObjectType) = list_column(ColumnKind::Combo, items_of(kReadObjectTypeItems));
  at(Property) = list_column(ColumnKind::Combo, items_of(kReadPropertyItems));
  at(EnDest) = check_column();
  at(DLen) = list_column(ColumnKind::List, items_of(kDestinationLengthItems));
  at(Position) = list_column(ColumnKind::List, numbers_from_0(1024));
  at(StartBit) = list_column(ColumnKind::List, numbers_from_0(8));
  at(Swap) = check_column(true);
  at(Conversion) = list_column(ColumnKind::List, items_of(kReadConversionItems));
  at(Conversion).width = 345;
  at(FloatToInt) = check_column(true);
  at(MoltFactor) = text_column();
  at(MoltFactor).hidden = true;
  CellTable t(kBACnetTableRows, std::move(c));
  apply_headers(t, kReadHeaders, 609);
  return t;
}

CellTable make_bacnet_write_table() {
  using namespace write_col;
  std::vector<ColumnDef> c(Count - 1);
  auto at = [&](int col) -> ColumnDef& { return c[col - 1]; };
  at(Enable) = enable_column();
  at(ObjectType) = list_column(ColumnKind::Combo, items_of(kWriteObjectTypeItems));
  at(DataType) = list_column(ColumnKind::List, items_of(kDataTypeItems));
  at(Property) = list_column(ColumnKind::Combo, items_of(kWritePropertyItems));
  at(EnDest) = check_column();
  at(DLen) = list_column(ColumnKind::List, items_of(kDestinationLengthItems));
  at(OnChange) = check_column();
  at(OnTimer) = check_column();
  at(Position) = list_column(ColumnKind::List, numbers_from_0(1024));
  at(StartBit) = list_column(ColumnKind::List, numbers_from_0(8));
  at(Swap) = check_column(true);
  at(Conversion) = list_column(ColumnKind::List, items_of(kWriteConversionItems));
  at(Conversion).width = 104;
  at(IntToFloat) = check_column(true);
  at(MoltFactor) = text_column();
  at(MoltFactor).hidden = true;
  CellTable t(kBACnetTableRows, std::move(c));
  apply_headers(t, kWriteHeaders, 621);
  return t;
}

void set_bacnet_headers(BACnetAccessTables& tables) {
  const bool slave_id = tables.bacnet_type == 1;
  apply_headers(tables.read, kReadHeaders, slave_id ? 610 : 609);
  apply_headers(tables.write, kWriteHeaders, slave_id ? 622 : 621);
}

// 2 is Address and 3 is ObjectType in both tables, so one number serves for either; any other type
// has its address column hidden and cannot be keyed by it.
int key_column(int bacnet_type) { return bacnet_type == 0 || bacnet_type == 1 ? 2 : 3; }

// A gap ends the count: with rows 1, 2 and 4 filled and row 3 blank the length is 2, and row 4 is
// neither validated nor saved. A table without a blank key gives its full number of data rows.
int table_length(const CellTable& t, int bacnet_type) {
  const int key = key_column(bacnet_type);
  int r = 1;
  while (r < t.row_count() && !is_blank(t.cell(r, key))) ++r;
  return r - 1;
}

void Check_Map_type(BACnetAccessTables& tables, int map_type) {
  const bool hide = map_type == 1;
  tables.read.set_hidden(read_col::Conversion, hide);
  tables.write.set_hidden(write_col::Conversion, hide);
  // 345 and 104 are the widths the tables are built with, so showing the columns again restores
  // them.
  tables.read.column(read_col::Conversion).width = hide ? 460 : 345;
  tables.write.column(write_col::Conversion).width = hide ? 219 : 104;
}

BACnetShowOutcome Show_BACnet_Tables(BACnetAccessTables& tables, const Project_Documents& docs) {
  BACnetShowOutcome outcome;
  reset_table(tables.read);
  reset_table(tables.write);
  // Save_BACnet_Tables later hands this stamp on for its comparison, so it is set before the
  // document's own failure is looked at.
  tables.document_read = docs.bacnet_stamp;

  // No document, one that cannot be read and one without the key all give text 657.
  tables.bacnet_type = docs.bacnet_type();
  // The message is only queued: the tables are still set up with whatever type bacnet_type()
  // returned.
  if (!docs.par_gen_read || !docs.par_gen.key(par_gen::BACnet_Master_Type)) outcome.messages.push_back(texts::tr(657));
  tables.map_type = docs.table_map_type();
  // The port the network features reach devices on (the project's BACnet/IP port).
  tables.bacnet_port = docs.bacnet_port();
  tables.mstp_line = docs.mstp_line();
  show_address_column(tables);
  Check_Map_type(tables, tables.map_type);

  // Returning before the load leaves both tables blank apart from Enable, and the caller gets the
  // failure both as a message and as outcome.document.
  if (!docs.bacnet_read) {
    outcome.messages.push_back(docs.bacnet_read.error());
    outcome.document = docs.bacnet_read;
    return outcome;
  }
  if (docs.bacnet) outcome.rows_left_out = load_bacnet_tables(*docs.bacnet, tables);
  return outcome;
}

BACnetShowOutcome Show_BACnet_Tables(BACnetAccessTables& tables, const std::string& par_gen_path,
                                     const std::string& bacnet_access_path) {
  return Show_BACnet_Tables(tables, load_project_documents({par_gen_path, bacnet_access_path, ""}));
}

int load_bacnet_tables(const BACnetAccessDocument& doc, BACnetAccessTables& tables) {
  return fill_table(tables.read, doc.read_rows(), kReadRowAttributes) +
         fill_table(tables.write, doc.write_rows(), kWriteRowAttributes);
}

std::vector<ReadRowTexts> read_rows_to_save(const BACnetAccessTables& tables) {
  return rows_to_save(tables.read, tables.bacnet_type, kReadRowAttributes);
}

std::vector<WriteRowTexts> write_rows_to_save(const BACnetAccessTables& tables) {
  return rows_to_save(tables.write, tables.bacnet_type, kWriteRowAttributes);
}

Status Save_BACnet_Tables(BACnetAccessTables& tables, const std::string& bacnet_access_path) {
  // The rows are gathered inside the callback, so the tables are read only when
  // save_project_document runs it.
  return save_project_document(bacnet_access_path, tables.document_read, [&] {
    return save_bacnet_access(bacnet_access_path, read_rows_to_save(tables), write_rows_to_save(tables));
  });
}

std::string bacnet_delete_row_question(int row) { return texts::tr(636) + std::to_string(row); }

std::string Str_Hint_Read(const CellTable& read, int row, int col) {
  if (row < 1 || row >= read.row_count() || col != read_col::NByte) return {};
  // The property is classed with regard to the object type, so the type has to be worked out
  // first.
  const int kind = Check_Object_Type(read.cell(row, read_col::ObjectType), kReadTable);
  return Hint_NumByte(kind, Check_Property(read.cell(row, read_col::Property), kReadTable, kind));
}

}  // namespace mosaicor
