#pragma once
#include <functional>
#include <string>

class QWidget;

namespace mosaicor::gui {

// Asks for the EDE file to import, starting in `start_folder`; the chosen path, or an
// empty text when the engineer cancelled. Widget tests put their own choice in its place.
using EdeFileChooser = std::function<std::string(QWidget* parent, const std::string& start_folder)>;

// The open-file dialog with the filter "BACnet EDE File (*.csv)".
std::string choose_ede_file(QWidget* parent, const std::string& start_folder);

}  // namespace mosaicor::gui
