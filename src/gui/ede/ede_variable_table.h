#pragma once
#include <vector>

#include "core/editors/cell_table.h"
#include "core/project/ede_reader.h"

namespace mosaicor::gui {

// The variable grid of the EDE import window as a cell table: one row per variable (one
// empty row when there is none), columns Import, Read, Write, Name, Object Type, Instance,
// Description, Commandable, Read Swap and Write Swap. Headers come from the text table,
// except the two swap headers, which are fixed captions.
CellTable make_ede_variable_table(const std::vector<TBACnet_Var>& vars);

}  // namespace mosaicor::gui
