/*
 * Turns the chosen variables of an EDE list into new rows of the BACnet read and write tables and
 * words the messages about the result. import_ede_variables walks the variables once, with one
 * RowCursor per table that hands out the next free row and byte position, and a fill function
 * writes the cells. What was added, left out or disabled is collected in an EdeImportOutcome. The
 * later lookups and notices work from that outcome, so they need the same variable list and the
 * tables as the import left them. The remaining functions serve the variable grid: its texts,
 * check boxes and address check.
 */
#include "core/editors/ede_import.h"

#include <algorithm>

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/editors/route_cells.h"
#include "core/editors/table_maps.h"
#include "core/mapping/bit_array.h"
#include "core/mapping/own_side.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

std::string yes_no(bool b) { return b ? "Y" : "N"; }

// The next free byte of a table: the largest Position + NByte over the filled rows whose
// Position and NByte are both numbers of 0 or more; 0 when there is none.
std::int64_t next_free_position(const CellTable& t, int key, int position_col, int nbyte_col) {
  std::int64_t next = 0;
  for (int r = 1; r < t.row_count(); ++r) {
    // A blank key cell skips the row but does not end the search: rows below a gap keep their
    // bytes, because RowCursor steps over them and leaves them in place.
    if (is_blank(t.cell(r, key))) continue;
    const auto position = read_integer(t.cell(r, position_col));
    const auto nbyte = read_integer(t.cell(r, nbyte_col));
    // Rows at Position 10 with NByte 4 and Position 2 with NByte 2 give 14. Gaps between rows are
    // not reused. The sum is taken in 64 bits, so large numbers typed into the cells cannot
    // overflow it.
    if (position && nbyte && *position >= 0 && *nbyte >= 0)
      next = std::max<std::int64_t>(next, std::int64_t{*position} + *nbyte);
  }
  return next;
}

// Where a table's new rows go: from the first row with a blank key cell, skipping the
// filled rows below it.
class RowCursor {
 public:
  // The start position is taken once, from the table as it is before any row is added; from then
  // on filled() keeps count. The constructor ends on the first free row, or on row_count() when
  // the table is full.
  RowCursor(CellTable& t, int key, int position_col, int nbyte_col)
      : table_(t), key_(key), next_position_(next_free_position(t, key, position_col, nbyte_col)) {
    advance();
  }
  bool has_room() const { return row_ < table_.row_count(); }
  int row() const { return row_; }
  std::int64_t position() const { return next_position_; }
  // To be called once the row is written: it takes the row's bytes and moves to the next row with
  // a blank key cell. Position and row advance independently, so filled rows that are skipped do
  // not change the position.
  void filled(int nbyte) {
    next_position_ += nbyte;
    ++row_;
    advance();
  }

 private:
  void advance() {
    while (row_ < table_.row_count() && !is_blank(table_.cell(row_, key_))) ++row_;
  }
  CellTable& table_;
  int key_;
  int row_ = 1;
  std::int64_t next_position_;
};

// A row of `nbyte` bytes from `position` ends inside the shared array (NByte 0 covers one
// bit of its byte).
bool fits_array(std::int64_t position, int nbyte) {
  // With byte 1023 as the last one, a row of 4 bytes fits at 1020 (1024 in all) but not at 1021. A
  // row of NByte 0 counts as one byte, so it is refused at 1024.
  return position + std::max(nbyte, 1) <= kSharedArrayBytes;
}

std::string mnemonic_of(const TBACnet_Var& v) {
  std::string mnemonic(v.object_name);
  mnemonic += " - ";
  mnemonic += v.description;
  return mnemonic;
}

// En Dest and the destination cells: "N" and blank for a device reached directly.
void fill_destination(CellTable& t, int r, int en_dest, const std::optional<bacnet::Network_Address>& route) {
  t.set_cell(r, en_dest, route ? "Y" : "N");
  if (!route) return;
  const Route_Cells cells = route_cells(*route);
  t.set_cell(r, en_dest + 1, cells.network);
  t.set_cell(r, en_dest + 2, cells.length);
  t.set_cell(r, en_dest + 3, cells.address);
}
// fill_destination reaches the destination cells by their distance from En Dest, in both tables.
// These checks stop the build if a change of the column order breaks that distance.
static_assert(read_col::DNet == read_col::EnDest + 1 && read_col::DAdd == read_col::EnDest + 3);
static_assert(write_col::DNet == write_col::EnDest + 1 && write_col::DAdd == write_col::EnDest + 3);

void fill_read_row(CellTable& t, int r, const TBACnet_Var& v, std::string_view address,
                   const std::optional<bacnet::Network_Address>& route, std::int64_t position, int nbyte) {
  using namespace read_col;
  // A row counts as free by its key cell alone, so its other cells may still hold texts. Clearing
  // comes first so that none of them survives in a column that is not set below.
  t.clear_row(r);
  t.set_cell(r, Enable, "Y");
  t.set_cell(r, Address, std::string(address));
  t.set_cell(r, ObjectType, Get_ObjType_EDE(v.object_type));
  t.set_cell(r, Instance, std::to_string(v.object_instance));
  t.set_cell(r, Property, "Present Value (85)");
  t.set_cell(r, NByte, std::to_string(nbyte));
  fill_destination(t, r, EnDest, route);
  t.set_cell(r, PollTime, "1000");
  t.set_cell(r, MaxErr, "0");
  t.set_cell(r, Position, std::to_string(position));
  t.set_cell(r, StartBit, "0");
  t.set_cell(r, Swap, yes_no(v.Swap_Read));
  t.set_cell(r, FloatToInt, "N");
  t.set_cell(r, Mnemonic, mnemonic_of(v));
}

void fill_write_row(CellTable& t, int r, const TBACnet_Var& v, std::string_view address,
                    const std::optional<bacnet::Network_Address>& route, std::int64_t position, int nbyte) {
  using namespace write_col;
  t.clear_row(r);
  t.set_cell(r, Enable, "Y");
  t.set_cell(r, Address, std::string(address));
  t.set_cell(r, ObjectType, Get_ObjType_EDE(v.object_type));
  t.set_cell(r, DataType, Get_DataType_EDE(v.object_type));
  t.set_cell(r, Instance, std::to_string(v.object_instance));
  t.set_cell(r, Property, "Present Value (85)");
  t.set_cell(r, Priority, "0");
  t.set_cell(r, NByte, std::to_string(nbyte));
  fill_destination(t, r, EnDest, route);
  t.set_cell(r, OnChange, "N");
  t.set_cell(r, OnTimer, "N");
  t.set_cell(r, PollTime, "1000");
  t.set_cell(r, MaxErr, "0");
  t.set_cell(r, Position, std::to_string(position));
  t.set_cell(r, StartBit, "0");
  t.set_cell(r, Swap, yes_no(v.Swap_Write));
  t.set_cell(r, IntToFloat, "N");
  t.set_cell(r, Mnemonic, mnemonic_of(v));
}

}  // namespace

// The order must follow ede_col: entry k is the text of grid column k + 1. A missing entry would
// still compile and leave the last text empty, so a new column needs its text here at the same
// place.
std::array<std::string, ede_col::Count - 1> ede_grid_cells(const TBACnet_Var& v) {
  return {yes_no(v.import), yes_no(v.read), yes_no(v.write), std::string(v.object_name),
          std::to_string(v.object_type), std::to_string(v.object_instance), std::string(v.description),
          yes_no(v.commandable), yes_no(v.Swap_Read), yes_no(v.Swap_Write)};
}

Status set_variable_check(std::vector<TBACnet_Var>& vars, int row, int column, bool ticked) {
  // Row 0 is the header. A click there or below the last variable counts as success and changes
  // nothing.
  if (row < 1 || row > static_cast<int>(vars.size())) return {};
  TBACnet_Var& v = vars[row - 1];
  switch (column) {
    case ede_col::Import: v.import = ticked; break;
    case ede_col::Read: v.read = ticked; break;
    case ede_col::Write:
      if (!v.commandable)
        return Status::failure(texts::tr(713) + std::to_string(row) + texts::tr(714), Error_Kind::Refused);
      v.write = ticked;
      break;
    case ede_col::ReadSwap: v.Swap_Read = ticked; break;
    case ede_col::WriteSwap: v.Swap_Write = ticked; break;
    default: break;
  }
  return {};
}

void set_all_imports(std::vector<TBACnet_Var>& vars, bool import) {
  for (auto& v : vars) v.import = import;
}

void toggle_swap(std::vector<TBACnet_Var>& vars, int column) {
  // An empty list has no first variable to read the flag from, so it must return before front() is
  // called.
  if (vars.empty() || (column != ede_col::ReadSwap && column != ede_col::WriteSwap)) return;
  const bool read = column == ede_col::ReadSwap;
  // The first variable decides for the whole column: Y, N, N becomes N throughout, and N, Y, Y
  // becomes Y throughout. A mixed column is therefore uniform after one double click.
  const bool set = !(read ? vars.front().Swap_Read : vars.front().Swap_Write);
  for (auto& v : vars) (read ? v.Swap_Read : v.Swap_Write) = set;
}

Status check_import_address(std::string_view address, int bacnet_type) {
  // Each type has its own rule: type 0 needs an IP address, type 1 a whole number from 0 to 254.
  // For another type the address is accepted unchecked.
  if (bacnet_type == 0 && Check_IP_Text(address).error) return Status::failure(texts::tr(716), Error_Kind::Refused);
  if (bacnet_type == 1 && !is_integer_in(address, 0, 254)) return Status::failure(texts::tr(717), Error_Kind::Refused);
  return {};
}

EdeImportOutcome import_ede_variables(const std::vector<TBACnet_Var>& vars, std::string_view address,
                                      BACnetAccessTables& tables,
                                      const std::optional<bacnet::Network_Address>& route,
                                      Unsized_Objects unsized) {
  const int key = key_column(tables.bacnet_type);
  // Each table counts rows and positions for itself, so a new read row and a new write row may
  // cover the same bytes. import_map_notice reports such meetings.
  RowCursor read(tables.read, key, read_col::Position, read_col::NByte);
  RowCursor write(tables.write, key, write_col::Position, write_col::NByte);
  EdeImportOutcome outcome;
  // One row for variable `i` where the cursor stands, unless the table is full or the row
  // would run past the shared array.
  static_assert(int{read_col::Enable} == int{write_col::Enable});
  constexpr int enable_column = read_col::Enable;
  // Room is tested before the array's end, so a row that fails both tests is counted in left_out
  // only. A row past the end does not move the cursor: at position 1022 a variable of 4 bytes is
  // left out, and a later one of 1 byte still goes there.
  const auto place = [&](int table_index, RowCursor& cursor, CellTable& table, auto fill, std::size_t i, int& added,
                         int& left_out, int& past_end, std::vector<int>& rows, std::vector<std::size_t>& sources) {
    const TBACnet_Var& v = vars[i];
    const bool left_for_engineer =
        unsized == Unsized_Objects::Disabled_Size_0 && ede_size_is_engineers(v.object_type);
    // Size 0 takes no bytes, so the next row gets the same position as this one.
    const int nbyte = left_for_engineer ? 0 : Get_NumByte_EDE(v.object_type);
    if (!cursor.has_room()) {
      ++left_out;
    } else if (!fits_array(cursor.position(), nbyte)) {
      ++past_end;
    } else {
      // The row number and the variable's index are added as a pair. imported_variable_of relies
      // on both lists having the same length and order.
      rows.push_back(cursor.row());
      sources.push_back(i);
      if (left_for_engineer) outcome.rows_left.push_back({table_index, cursor.row(), i});
      fill(table, cursor.row(), v, address, route, cursor.position(), nbyte);
      // This must follow the fill, which sets Enable to "Y" on the rows it writes.
      if (left_for_engineer) table.set_cell(cursor.row(), enable_column, "N");
      // The cursor moves last, because the steps above all ask it for the current row and
      // position.
      cursor.filled(nbyte);
      ++added;
    }
  };
  for (std::size_t i = 0; i < vars.size(); ++i) {
    const TBACnet_Var& v = vars[i];
    if (!v.import) continue;
    // Read and Write are independent: a variable with both ticks gets a row in each table, and one
    // with neither adds nothing even when its Import box is ticked.
    if (v.read)
      place(0, read, tables.read, fill_read_row, i, outcome.read_rows, outcome.read_left_out, outcome.read_past_end,
            outcome.new_read_rows, outcome.new_read_variables);
    if (v.write)
      place(1, write, tables.write, fill_write_row, i, outcome.write_rows, outcome.write_left_out,
            outcome.write_past_end, outcome.new_write_rows, outcome.new_write_variables);
  }
  return outcome;
}

const TBACnet_Var* imported_variable_of(const EdeImportOutcome& o, const std::vector<TBACnet_Var>& vars, int table,
                                        int row) {
  const std::vector<int>& rows = table == 0 ? o.new_read_rows : o.new_write_rows;
  const std::vector<std::size_t>& sources = table == 0 ? o.new_read_variables : o.new_write_variables;
  const auto at = std::find(rows.begin(), rows.end(), row);
  if (at == rows.end()) return nullptr;
  const std::size_t i = sources[static_cast<std::size_t>(at - rows.begin())];
  // The index dates from the import. The check covers a variable list that has become shorter
  // since then.
  return i < vars.size() ? &vars[i] : nullptr;
}

std::string ede_object_text(const TBACnet_Var& v) {
  std::string type = Get_ObjType_EDE(v.object_type);
  // A type without a text of its own is named by its number, for instance "object type 300", so
  // that the message still identifies the object.
  if (type.empty()) type = "object type " + std::to_string(v.object_type);
  return "EDE line " + std::to_string(v.line) + ", " + type + " " + std::to_string(v.object_instance) + " \"" +
         std::string(v.object_name) + "\"";
}

std::string import_left_out_notice(const EdeImportOutcome& o) {
  if (o.read_left_out == 0 && o.write_left_out == 0) return {};
  return texts::tr_filled(texts::own::kImportRowsLeftOut,
                          {std::to_string(o.read_left_out), std::to_string(o.write_left_out)});
}

std::string import_map_notice(const EdeImportOutcome& o, const BACnetAccessTables& tables) {
  std::string notice;
  if (o.read_past_end > 0 || o.write_past_end > 0)
    notice = texts::tr_filled(texts::own::kImportRowsPastEnd,
                              {std::to_string(o.read_past_end), std::to_string(o.write_past_end)});
  // Without new rows there is nothing to look for in the map, but the notice about rows past the
  // end must still be returned.
  if (o.new_read_rows.empty() && o.new_write_rows.empty()) return notice;
  const ByteMap map = bacnet_tables_map(tables);
  const auto is_new = [&](const MapRow& row) {
    const std::vector<int>& rows = row.table == MapTable::Read ? o.new_read_rows : o.new_write_rows;
    // The binary search needs ascending row numbers. They are, because the cursor only moves down
    // the table while it adds them.
    return std::binary_search(rows.begin(), rows.end(), row.row);
  };
  std::vector<int> meeting;  // indexes into map.rows of new rows that meet their own side
  for (const OwnSideMeeting& m : own_side_meetings(map))
    for (int i : {m.writer, m.reader})
      if (is_new(map.rows[i])) meeting.push_back(i);
  // One row can meet several others and is then listed repeatedly. Sorting brings equal indexes
  // together, which unique needs: 4, 7, 4 becomes 4, 7 and counts as two rows.
  std::sort(meeting.begin(), meeting.end());
  meeting.erase(std::unique(meeting.begin(), meeting.end()), meeting.end());
  if (!meeting.empty()) {
    if (!notice.empty()) notice += "\n";
    notice += texts::tr_filled(texts::own::kImportOwnSide, {std::to_string(meeting.size())});
  }
  return notice;
}

std::string not_an_ede_file_message(std::string_view file) {
  return std::string(file) + texts::tr(texts::own::kNotAnEdeFile);
}

}  // namespace mosaicor
