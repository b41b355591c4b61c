// Step 6 of the main window: compile the project, write the banks, open the device update.
#include "core/compiler/bank_files.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "gui/common/qt_text.h"
#include "gui/main/main_window.h"
#include "gui/common/message_box.h"

namespace mosaicor::gui {

void TFMosaicoreFirmWare::Update_Device() {
  const Written_Banks banks = Compile_And_Write_Banks(ws_.project_folder);
  if (banks.bank_type) Bank_Type = *banks.bank_type;
  if (!banks.status) {
    message_boxes().error(this, qstr(banks.status.error()));
    return;
  }
  if (steps_.device_update) {
    steps_.device_update(Bank_Type);
  } else {
    message_boxes().information(
        this, qstr(texts::tr_filled(texts::own::kBanksWrittenTo, {Bank_Folder(ws_.project_folder)})));
  }
}

}  // namespace mosaicor::gui
