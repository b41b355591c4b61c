#pragma once

class QToolButton;
class QWidget;

namespace mosaicor::gui {

// The 11 x 11 picture button in a group box's top right corner (left 280, top 10) that
// collapses the group (a minus) or expands it again (a plus).
QToolButton* place_collapse_button(QWidget* group, const char* name, bool expand);

}  // namespace mosaicor::gui
