// ParGen.xml as edited by hand or cut short by a crash: every reader of it (the document,
// the map type rules, the communication window, the compiler's settings pass) must give
// values or the XML reader's message, and what the window saves must load back the same.
#include <memory>

#include "core/compiler/compile_state.h"
#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"
#include "core/editors/communication_form.h"
#include "core/editors/communication_validation.h"
#include "fuzz/fuzz_support.h"
#include "core/project/par_gen.h"

using namespace mosaicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch_file("ParGen.xml", fuzz::as_text(data, size));
  const auto doc = ParGen_Document::load(path);
  if (!doc) {
    FUZZ_CHECK(!doc.error().empty());
    return 0;
  }
  for (std::size_t k = 0; k < kParGenKeyCount; ++k) (void)doc->key(static_cast<ParGen_Key>(k));
  FUZZ_CHECK(Select_Type_Map_Type(path).ok());
  FUZZ_CHECK(Get_Map_Type_164(path).ok());

  const auto state = std::make_unique<Compile_State>();
  FUZZ_CHECK(Read_ParGen(*state, path).ok());
  FUZZ_CHECK(Put_Settings_Block(*state, 0) == static_cast<std::int32_t>(kSettingsBlockSize));

  // The window: load, save, load again gives the same controls.
  Communication_Form form;
  FUZZ_CHECK(load_communication_form(form, path).ok());
  if (const Status refused = Controllo_Dati(form); !refused) FUZZ_CHECK(!refused.error().empty());
  const ParGen_Values shown = communication_form_values(form);
  FUZZ_CHECK(save_communication_form(form, path).ok());
  Communication_Form reopened;
  FUZZ_CHECK(load_communication_form(reopened, path).ok());
  FUZZ_CHECK(communication_form_values(reopened) == shown);
  return 0;
}
