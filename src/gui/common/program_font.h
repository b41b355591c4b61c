#pragma once
#include <QFont>

namespace mosaicor::gui {

// Verdana 8 pt, or the system's sans-serif face where Verdana is not installed.
QFont program_font();

// Makes program_font() the default of every widget.
void apply_program_font();

}  // namespace mosaicor::gui
