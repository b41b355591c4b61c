// Step 6 of the main window: compile the project, write the banks, open the device update.
#include <memory>

#include "compiler/bank_files.h"
#include "compiler/compile_driver.h"
#include "gui/common/qt_text.h"
#include "gui/main/main_window.h"
#include "gui/message_box.h"

namespace mosaicor::gui {

void TFMosaicoreFirmWare::Update_Device() {
  // Heap: the state holds both bank buffers and every record of one compilation.
  auto state = std::make_unique<Compile_State>();
  const Result<std::int32_t> bank_type = Compile_Banks(*state, ws_.project_folder);
  if (!bank_type) {
    message_boxes().error(this, qstr(bank_type.error()));
    return;
  }
  Bank_Type = *bank_type;
  // Banks that could not be written must not reach the device.
  if (const Status written = Write_Banks(*state, ws_.project_folder); !written) {
    message_boxes().error(this, qstr(written.error()));
    return;
  }
  if (Bank_Type < 0 || Bank_Type > 2) {
    message_boxes().error(this, qtr(44));
    return;
  }
  if (steps_.device_update) {
    steps_.device_update(Bank_Type);
  } else {
    message_boxes().information(this, QStringLiteral("The banks were written to %1").arg(qstr(Bank_Folder(ws_.project_folder))));
  }
}

}  // namespace mosaicor::gui
