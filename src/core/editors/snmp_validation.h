#pragma once
#include <string_view>

#include "core/editors/cell_place.h"
#include "core/common/result.h"
#include "core/editors/snmp_tables.h"

namespace mosaicor {

// True when a community name (Check_Type 0) or a description (Check_Type 1) is NOT
// acceptable: only ASCII letters and digits, and a description starts with a lower-case
// letter. The empty text is acceptable; the cell editors limit the length.
bool Check_Error_CommName_Desc(std::string_view text, int Check_Type);

// Validates the enabled rows of both tables up to each table's first empty Community Name.
// Gives the first failure's message: "Error row ", the row number and the rule's text, or
// text 2580 alone when two descriptions are equal. Conversion is checked only while its
// column is shown (map type 1). `where`, when given, receives the table (0 read, 1 write),
// row and column of a failing row rule.
Status Controllo_dati(const SnmpTables& t, CellPlace* where = nullptr);

}  // namespace mosaicor
