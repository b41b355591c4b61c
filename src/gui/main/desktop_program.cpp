#include "gui/main/desktop_program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "gui/common/program_font.h"
#include "gui/common/services.h"
#include "gui/common/web_text.h"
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

  int code = 0;
  {
    Application windows(platform::workspace_place(), default_services());
    if (before_show) before_show(windows.main_window());
    windows.main_window().show();
    code = app.exec();
  }
  // The windows are gone and the settings saved. A version check cut off by the exit may
  // leave Qt looking up its host name, and QApplication's end waits for that lookup as long
  // as the name server takes (seconds with no window on screen): end the process now.
  if (unanswered_web_requests() > 0) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

}  // namespace mosaicor::gui
