#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/snmp_tables.h"
#include "core/mapping/byte_map.h"
#include "core/mapping/map_rows.h"

namespace mosaicor {

// Connect: for chosen BACnet rows, the SNMP rows that serve them. A read row gets an SNMP
// read row on exactly its bytes; a write row is moved off bytes a BACnet read row fills,
// when it sits on such bytes, and gets an SNMP write row that fills exactly its bytes. The
// scale of analog objects goes to the side the map type gives the conversions.
enum class Connect_Scale { None, Times10, Times100 };

struct Connect_Options {
  Connect_Scale scale = Connect_Scale::None;
  std::string read_community = "Public";
  std::string write_community = "Private";
  std::string traps_to;  // empty: no traps; else On Change traps to this IPv4 address
  // The rows to connect (from 1). With `all_rows`, every enabled row not yet connected.
  bool all_rows = true;
  std::vector<int> read_rows;
  std::vector<int> write_rows;
  // Read rows (from 1) to mark as their devices' heartbeats (connect_project); chosen rows
  // to connect too when rows are chosen.
  std::vector<int> heartbeat_rows;
};

// The scale's names on the command line: "none", "10", "100".
Result<Connect_Scale> connect_scale_named(std::string_view text);
// A row list such as "r1-20,w3,W5-6": read rows after r, write rows after w.
Status parse_connect_rows(std::string_view text, Connect_Options& options);
// The communities must be names the SNMP table takes, the trap address an IPv4 address.
Status check_connect_options(const Connect_Options& options);

// Why a chosen row was not connected.
enum class Not_Connected {
  Not_A_Row,          // no enabled row of the table in use has that number
  Already_Connected,  // an SNMP row reads (read rows) or fills (write rows) its bytes
  Past_End,           // it runs past byte 1023
  Too_Long,           // more than 16 bytes: no SNMP object holds it
  No_Free_Bytes,      // a write row on filled bytes with no free bytes to move to
  Snmp_Table_Full,    // the SNMP table has no row left (256)
  Overlaps,           // its bits meet a row connected before it in the same run (`other`),
                      // whose SNMP row reads (or fills) them already
};

struct Write_Row_Move {
  int row = 0;  // write table row, from 1
  int from = 0;  // byte positions
  int to = 0;
  int bytes = 1;
};

struct Connected_Row {
  MapTable table = MapTable::Read;  // the BACnet table
  int row = 0;
  int snmp_row = 0;  // the SNMP row added, from 1
  std::string name;  // its Description
};

struct Row_Not_Connected {
  MapTable table = MapTable::Read;
  int row = 0;
  Not_Connected why = Not_Connected::Not_A_Row;
  int other = 0;  // Overlaps: the row of the same table it meets
};

struct Connect_Outcome {
  std::vector<Connected_Row> connected;  // read rows first, in table order
  std::vector<Write_Row_Move> moves;
  std::vector<Row_Not_Connected> left;   // chosen rows that were not connected
  int read_count() const;
  int write_count() const;
};

// Connects the chosen rows of the loaded tables: adds rows to `snmp`, moves write rows and
// sets conversions and On Change in `bacnet`. Rows already connected are left as they are.
Connect_Outcome Connect_To_SNMP(BACnetAccessTables& bacnet, SnmpTables& snmp, const Connect_Options& options);

// What Connect caused on the map, as text lines: an SNMP write row it added in a conflict, an
// SNMP read row it added or a write row it fed as an orphan read. Empty when every connected
// row meets its partner cleanly.
std::vector<std::string> connect_map_problems(const ByteMap& map, const Connect_Outcome& outcome);

// The summary shown after connecting (text table, one line each).
std::string connect_summary(const Connect_Outcome& outcome);

}  // namespace mosaicor
