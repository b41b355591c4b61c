#include "gui/main/desktop_program.h"

#include <QApplication>

#include "gui/common/program_font.h"
#include "gui/common/services.h"
#include "gui/main/application.h"
#include "gui/main/main_window.h"
#include "gui/main/temporary_start_question.h"
#include "platform/file_saving.h"
#include "platform/heap_tuning.h"
#include "platform/program_folder.h"
#include "platform/program_start.h"

namespace mosaicor::gui {

int run_desktop_program(int argc, char** argv, const std::function<void(QWidget& main_window)>& before_show) {
  // On Windows saved files replace old ones through the system's own move (Qt reads the
  // arguments in UTF-16 itself).
  const platform::Program_Start start(argc, argv);
  platform::keep_freed_memory();
  platform::use_system_file_saving();
  QApplication app(argc, argv);
  apply_program_font();
  // A zip opened in place runs from a temporary copy: projects kept there would be lost.
  if (platform::started_from_temporary_folder() && !start_in_temporary_folder_anyway(platform::program_folder()))
    return 0;

  Application windows(platform::workspace_place(), default_services());
  if (before_show) before_show(windows.main_window());
  windows.main_window().show();
  return app.exec();
}

}  // namespace mosaicor::gui
