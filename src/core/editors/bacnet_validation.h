#pragma once
#include <string_view>

#include "core/editors/cell_place.h"
#include "core/common/result.h"
#include "core/editors/bacnet_tables.h"

namespace mosaicor {

// Controllo_dati: checks every enabled row of the read table, then of the write table,
// up to the first blank key cell. Fails with the message of the first failing rule:
// table prefix, row number and rule text, as the window shows it.
// A row is enabled when its Enable cell, trimmed and upper-cased, is "Y" — the rule the
// compiler uses, so no row reaches the device unchecked.
// `where`, when given, receives the table (0 read, 1 write), row and column of the failing
// rule, so the window can make that cell current.
Status Controllo_dati(const BACnetAccessTables& tables, CellPlace* where = nullptr);

// Check_Dest_Add: the destination address of an "M1" to "M8" length, `count` decimal
// bytes 0..255 separated by commas. Fails with the row's message when the list is wrong.
Status Check_Dest_Add(std::string_view values, int count, bool in_read_table, int row);

}  // namespace mosaicor
