#pragma once
#include <functional>
#include <string>

class QWidget;

namespace mosaicor {
struct Workspace;
}

namespace mosaicor::gui {

// Asks where snmp.yml goes; an empty text means the user cancelled.
using MonitoringFileChooser = std::function<std::string(QWidget* parent, const Workspace& ws)>;

// The save-file dialog of "Monitoring...": snmp.yml in the project folder.
std::string choose_monitoring_file(QWidget* parent, const Workspace& ws);

// "Monitoring...": choose the file, ask before overwriting (text 2405), write the
// snmp_exporter modules there and the point list beside it (same name, .csv, with the list
// separator of the language loaded; the units from the EDE files in the project folder),
// then say so.
// A document that cannot be read or a file that cannot be written is shown in an error box.
void Save_Monitoring(QWidget* parent, const Workspace& ws, const MonitoringFileChooser& choose = choose_monitoring_file);

}  // namespace mosaicor::gui
