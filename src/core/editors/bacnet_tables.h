#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/editors/cell_table.h"
#include "core/common/file_stamp.h"
#include "core/common/result.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/project_documents.h"

namespace mosaicor {

// The read and write tables of the BACnet access window, without the window: building
// them, loading them from BACnet_Master_Access.xml and saving them back.

// Column numbers of the read table (column 0 holds the row number).
namespace read_col {
enum : int { Enable = 1, Address, ObjectType, Instance, Property, NByte, EnDest, DNet, DLen, DAdd,
             PollTime, MaxErr, Position, StartBit, Swap, Conversion, FloatToInt, MoltFactor,
             Mnemonic, Count };
}
// Column numbers of the write table.
namespace write_col {
enum : int { Enable = 1, Address, ObjectType, DataType, Instance, Property, Priority, NByte, EnDest,
             DNet, DLen, DAdd, OnChange, OnTimer, PollTime, MaxErr, Position, StartBit, Swap,
             Conversion, IntToFloat, MoltFactor, Mnemonic, Count };
}

// 512 data rows; 20 and 24 columns with the row-number column. Headers come from the text
// table; Swap, Float To Int / Int To Float and Molt. Factor are hidden.
CellTable make_bacnet_read_table();
CellTable make_bacnet_write_table();

// The two tables and the facts of ParGen.xml the window needs.
struct BACnetAccessTables {
  CellTable read = make_bacnet_read_table();
  CellTable write = make_bacnet_write_table();
  int bacnet_type = 0;  // App_BACnet_Type: 0 BACnet/IP, 1 MS/TP, anything else hides the address
  int map_type = 1;     // SNMP_MapType
  int bacnet_port = 47808;  // BACnet_Master_Port: where Read now and Discover find devices
  Mstp_Line mstp_line;      // an MS/TP project's line: where Discover starts from
  // BACnet_Master_Access.xml as Show found it: Save refuses when the file is another since
  // (none: tables not shown from a document, nothing to compare).
  std::optional<File_Stamp> document_read;
};

// Set_Lang for the tables: every header from the text table, the address header by type.
void set_bacnet_headers(BACnetAccessTables& tables);

// The key cell of a row: the address for BACnet/IP and MS/TP, else the object type.
int key_column(int bacnet_type);
// Number of rows before the first row whose key cell is blank: the rows that are
// validated and saved.
int table_length(const CellTable& table, int bacnet_type);

// Check_Map_type: map type 1 hides both Convertion columns, any other shows them.
void Check_Map_type(BACnetAccessTables& tables, int map_type);

struct BACnetShowOutcome {
  std::vector<std::string> messages;  // error boxes to show, in order (the document's failure last)
  Status document;                    // a failure: the document exists but cannot be read (as Project_Documents says)
  int rows_left_out = 0;              // document rows beyond row 512 of a table
};
// Show: empties both tables (Enable "Y"), reads the BACnet type and the map type from
// ParGen.xml (text 657 when the type cannot be read), sets the address column, and
// loads BACnet_Master_Access.xml when it exists.
BACnetShowOutcome Show_BACnet_Tables(BACnetAccessTables& tables, const Project_Documents& docs);
BACnetShowOutcome Show_BACnet_Tables(BACnetAccessTables& tables, const std::string& par_gen_path,
                                     const std::string& bacnet_access_path);

// Show step 7: fills rows 1.. from the document; absent attributes take the window
// defaults. Returns how many document rows did not fit the 512 rows of their table.
int load_bacnet_tables(const BACnetAccessDocument& doc, BACnetAccessTables& tables);

// The rows Save writes: every row up to the first blank key cell, each cell unchanged.
std::vector<ReadRowTexts> read_rows_to_save(const BACnetAccessTables& tables);
std::vector<WriteRowTexts> write_rows_to_save(const BACnetAccessTables& tables);
// Save: rewrites BACnet_Master_Access.xml, under the project's lock and only while the file
// is the one Show read (project/document_saving.h).
Status Save_BACnet_Tables(BACnetAccessTables& tables, const std::string& bacnet_access_path);

// The question of Delete Row (text 636 and the row number).
std::string bacnet_delete_row_question(int row);

// Str_Hint_Read: over the NByte cell of a data row, the expected byte count of the
// row's object type and property; an empty text elsewhere.
std::string Str_Hint_Read(const CellTable& read, int row, int col);

}  // namespace mosaicor
