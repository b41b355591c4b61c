#pragma once

class QObject;
class QStyle;
class QWidget;

namespace mosaicor::gui {

// Group boxes drawn as a thin frame whose top line runs through the caption, so a
// collapsed group (26 high) is a caption strip with its Expand button inside the frame.
void apply_group_box_look(QWidget* window);

// A style for drop-down lists that lets the entry text run up to the arrow, so the longest
// fixed entry ("Dynamic Map (Recommended)") shows whole at the list's designed width.
QStyle* wide_text_list_style(QObject* owner);

}  // namespace mosaicor::gui
