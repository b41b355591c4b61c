#pragma once
#include <functional>

class QWidget;

namespace mosaicor::gui {

// The desktop program from start to end: allocator settings, the Qt application, the
// program font, every window over the program folder, the main window shown, the event
// loop. `before_show` sees the main window first (the start-up benchmark hooks in there).
int run_desktop_program(int argc, char** argv, const std::function<void(QWidget& main_window)>& before_show = {});

}  // namespace mosaicor::gui
