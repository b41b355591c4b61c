#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/bacnet/npdu.h"
#include "core/common/result.h"
#include "core/editors/bacnet_tables.h"
#include "core/project/ede_reader.h"

namespace mosaicor {

// The EDE import without its window: the variable grid's cells and check boxes, the
// device address check, and the row builder that appends the chosen objects to the
// BACnet tables.

// Columns of the variable grid.
namespace ede_col {
enum : int { Import = 1, Read, Write, Name, ObjectType, Instance, Description, Commandable,
             ReadSwap, WriteSwap, Count };
}

// The texts of grid columns 1 to 10 for one variable (check boxes "Y"/"N").
std::array<std::string, ede_col::Count - 1> ede_grid_cells(const TBACnet_Var& var);

// A click on a check box of grid row `row` (variable row - 1). A Write tick on a variable
// that is not commandable is refused with texts 713, the row and 714, and nothing changes.
Status set_variable_check(std::vector<TBACnet_Var>& vars, int row, int column, bool ticked);

// Select All / Unselect All.
void set_all_imports(std::vector<TBACnet_Var>& vars, bool import);

// Double click on the Read Swap or Write Swap header: when the first variable's flag is
// set, clears that flag of every variable, otherwise sets it.
void toggle_swap(std::vector<TBACnet_Var>& vars, int column);

// OK of the import window: the device address must suit the BACnet type (texts 716, 717).
Status check_import_address(std::string_view address, int bacnet_type);

// What the import does with an object whose size the engineer must enter (a BitString
// Value, ede_size_is_engineers): the window gives its rows NByte 999, which validation
// refuses until the engineer enters the size; the command line imports them as disabled
// rows of NByte 0 that take no bytes, and names them.
enum class Unsized_Objects { Size_999, Disabled_Size_0 };

// A row the import left disabled for the engineer to complete.
struct EdeRowLeft {
  int table = 0;            // 0 read, 1 write
  int row = 0;              // the table row
  std::size_t variable = 0; // index into the imported variables
};

struct EdeImportOutcome {
  int read_rows = 0;       // rows added to the read table
  int write_rows = 0;      // rows added to the write table
  int read_left_out = 0;   // chosen read rows for which no empty row was left
  int write_left_out = 0;
  int read_past_end = 0;   // chosen read rows that would have run past byte 1023
  int write_past_end = 0;
  std::vector<int> new_read_rows;   // the rows filled, in table order
  std::vector<int> new_write_rows;
  std::vector<std::size_t> new_read_variables;   // the variable of each new row (index)
  std::vector<std::size_t> new_write_variables;
  std::vector<EdeRowLeft> rows_left;  // Unsized_Objects::Disabled_Size_0: the rows disabled
};

// Appends one read row and/or one write row per chosen variable, from the first row with
// an empty key cell, with consecutive positions after the largest Position + NByte in use.
// Rows whose key cell is filled are never overwritten: the builder moves past them. A row
// that would run past byte 1023 of the shared array is left out (and counted). A device behind
// a router (`route`: its network and MAC) is reached through the router at `address`: its
// rows get the destination cells (En Dest "Y", route_cells).
EdeImportOutcome import_ede_variables(const std::vector<TBACnet_Var>& vars, std::string_view address,
                                      BACnetAccessTables& tables,
                                      const std::optional<bacnet::Network_Address>& route = std::nullopt,
                                      Unsized_Objects unsized = Unsized_Objects::Size_999);

// The variable and table a new row came from, or nullptr when `row` of `table` (0 read,
// 1 write) is no row of this import.
const TBACnet_Var* imported_variable_of(const EdeImportOutcome& outcome, const std::vector<TBACnet_Var>& vars,
                                        int table, int row);

// "EDE line 9, BitString Value 4 "Bits"": an object as a message names it for the user.
std::string ede_object_text(const TBACnet_Var& var);

// The message for a chosen file without a "mandatory" line: not an EDE file, no objects.
std::string not_an_ede_file_message(std::string_view file);

// The notice for rows that did not fit, or an empty text when all did.
std::string import_left_out_notice(const EdeImportOutcome& outcome);

// What the shared array says after an import: the rows left out because they would run
// past its end, and how many new rows meet a row of their own side (a read row feeding a
// write row, since each table counts its own positions); one line each, empty when neither.
std::string import_map_notice(const EdeImportOutcome& outcome, const BACnetAccessTables& tables);

}  // namespace mosaicor
