#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/monitoring/snmp_exporter_config.h"

class QWidget;

namespace mosaicor {
struct Workspace;
}

namespace mosaicor::gui {

// Asks where snmp.yml goes; an empty text means the user cancelled.
using MonitoringFileChooser = std::function<std::string(QWidget* parent, const Workspace& ws)>;

// The save-file dialog of "Monitoring...": snmp.yml in the project folder.
std::string choose_monitoring_file(QWidget* parent, const Workspace& ws);

// What the program asks before writing: the module name (also the metrics' prefix) and the
// exporter's layout. nullopt: the user cancelled.
struct Monitoring_Options {
  std::string module_name;
  Exporter_Layout layout = Exporter_Layout::V0_23;
};
using MonitoringOptionsAsker =
    std::function<std::optional<Monitoring_Options>(QWidget* parent, const Monitoring_Options& proposed)>;

// The dialog: a line for the module name (refused until it is an identifier) and a choice of
// the layouts, 0.23 and later or 0.21 (Debian 12's exporter).
std::optional<Monitoring_Options> ask_monitoring_options(QWidget* parent, const Monitoring_Options& proposed);

// "Monitoring...": choose the file, ask before overwriting (text 2405), ask the options, write the
// snmp_exporter modules there and the point list beside it (same name, .csv, with the list
// separator of the language loaded; the units from the EDE files in the project folder),
// then say so.
// A document that cannot be read or a file that cannot be written is shown in an error box.
void Save_Monitoring(QWidget* parent, const Workspace& ws, const MonitoringFileChooser& choose = choose_monitoring_file,
                     const MonitoringOptionsAsker& ask = ask_monitoring_options);

}  // namespace mosaicor::gui
