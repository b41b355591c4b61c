#include "compiler/compile_driver.h"

#include "compiler/passes.h"
#include "compiler/settings_block.h"
#include "project/project_files.h"

namespace mosaicor {

// The passes in their fixed order: later ones read what earlier ones set, and the settings
// block, which carries the record counts, is laid out after both record passes.
Result<std::int32_t> Compile_Banks(Compile_State& state, const std::string& project_folder) {
  Default_Settings(state);
  Clear_BACnet_Records(state);
  Clear_SNMP_Records(state);
  state.Bank_Type = -1;
  if (Status s = Read_ParGen(state, document_path(project_folder, kParGenFile)); !s)
    return Result<std::int32_t>::failure(s);
  state.Settings.BACnet_Table_Address = kBACnetTableAddress;
  if (Status s = Load_BACnet_Records(state, document_path(project_folder, kBACnetAccessFile)); !s)
    return Result<std::int32_t>::failure(s);
  if (Status s = Read_SNMP_Trap(state, document_path(project_folder, kSNMPTrapFile)); !s)
    return Result<std::int32_t>::failure(s);

  state.Bank1_Length = 0;
  state.Bank2_Length = 0;
  state.Bank1_Length = Put_Settings_Block(state, 0);
  state.Bank1_Length = Put_SNMP_Records(state, state.Bank1_Length);
  state.Bank2_Length = Write_BACnet_Records(state, 0);
  return state.Bank_Type;
}

}  // namespace mosaicor
