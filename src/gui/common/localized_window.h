#pragma once

namespace mosaicor::gui {

// A window that shows texts of the text table. Set_Lang copies them into its controls;
// the main window's Change_Language calls it on every registered window after a
// language switch.
class LocalizedWindow {
 public:
  virtual ~LocalizedWindow() = default;
  virtual void Set_Lang() = 0;
};

}  // namespace mosaicor::gui
