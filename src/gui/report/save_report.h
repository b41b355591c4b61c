#pragma once
#include <functional>
#include <string>

#include "gui/common/open_link.h"

class QWidget;

namespace mosaicor {
struct Workspace;
}

namespace mosaicor::gui {

// Asks where the report goes; an empty text means the user cancelled.
using ReportFileChooser = std::function<std::string(QWidget* parent, const Workspace& ws)>;

// The save-file dialog of the "Report" button: the project folder, a page named after the
// configuration, *.html.
std::string choose_report_file(QWidget* parent, const Workspace& ws);

// The "Report" button: choose the file, ask before overwriting (text 2405), write the
// as-built report of the active configuration, then offer to open it with `open_url` (a failed open is shown).
// A document that cannot be read or a file that cannot be written is shown in an error box.
void Save_Report(QWidget* parent, const Workspace& ws, const UrlOpener& open_url,
                 const ReportFileChooser& choose = choose_report_file);

}  // namespace mosaicor::gui
