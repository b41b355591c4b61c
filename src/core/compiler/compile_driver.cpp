#include "core/compiler/compile_driver.h"

#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"
#include "core/project/project_files.h"

namespace mosaicor {

// The passes in their fixed order: later ones read what earlier ones set, and the settings
// block, which carries the record counts, is laid out after both record passes.
Result<std::int32_t> Compile_Banks(Compile_State& state, const Project_Documents& docs) {
  Default_Settings(state);
  Clear_BACnet_Records(state);
  Clear_SNMP_Records(state);
  state.Bank_Type = -1;
  if (!docs.par_gen_read) return Result<std::int32_t>::failure(docs.par_gen_read);
  Read_ParGen(state, docs.par_gen);
  state.Settings.BACnet_Table_Address = kBACnetTableAddress;
  if (!docs.bacnet_read) return Result<std::int32_t>::failure(docs.bacnet_read);
  Load_BACnet_Records(state, docs.bacnet ? &*docs.bacnet : nullptr);
  if (!docs.snmp_read) return Result<std::int32_t>::failure(docs.snmp_read);
  Read_SNMP_Trap(state, docs.snmp);

  state.Bank1_Length = 0;
  state.Bank2_Length = 0;
  state.Bank1_Length = Put_Settings_Block(state, 0);
  state.Bank1_Length = Put_SNMP_Records(state, state.Bank1_Length);
  state.Bank2_Length = Write_BACnet_Records(state, 0);
  return state.Bank_Type;
}

Result<std::int32_t> Compile_Banks(Compile_State& state, const std::string& project_folder) {
  return Compile_Banks(state, load_project_documents(project_folder));
}

}  // namespace mosaicor
