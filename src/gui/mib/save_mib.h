#pragma once
#include <functional>
#include <string>

class QWidget;

namespace mosaicor {
struct Workspace;
}

namespace mosaicor::gui {

// Asks where the module goes; an empty text means the user cancelled.
using MibFileChooser = std::function<std::string(QWidget* parent, const std::string& project_folder)>;

// The save-file dialog of the "SNMP MIB" step: project folder, *.mib filter.
std::string choose_mib_file(QWidget* parent, const std::string& project_folder);

// The "SNMP MIB" step: choose the file, ask before overwriting (text 2405), gather the
// enabled rows of SNMP_Trap.xml and write the module. A document that cannot be read or a
// file that cannot be written is shown in an error box.
void Save_MIB(QWidget* parent, const Workspace& ws, const MibFileChooser& choose = choose_mib_file);

}  // namespace mosaicor::gui
