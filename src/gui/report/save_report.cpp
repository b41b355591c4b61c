/*
 * Writes the project's report as an HTML file and, if the user wants, shows it through the given
 * URL opener. Save_Report takes the path from the chooser, asks before replacing a file, and
 * offers to open the page only after a successful write; saying no then still leaves the report
 * saved.
 */
#include "gui/report/save_report.h"

#include <QDir>
#include <QFileDialog>
#include <QUrl>
#include <filesystem>

#include "core/app/workspace.h"
#include "core/common/paths.h"
#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"
#include "core/report/report_file.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui {

namespace own = texts::own;

std::string choose_report_file(QWidget* parent, const Workspace& ws) {
  const std::string suggested = join_path(ws.project_folder, ws.project_name + ".html");
  QFileDialog dialog(parent, qtr(own::kReportSaveTitle), qstr(suggested), qtr(own::kReportFileType) + " (*.html)");
  dialog.setObjectName(QStringLiteral("SaveReport"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  // The question before overwriting is the program's own (text 2405), as for the MIB.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // With the system's separators: messages show this path as the user knows it.
  return to_std(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

void Save_Report(QWidget* parent, const Workspace& ws, const UrlOpener& open_url,
                 const ReportFileChooser& choose) {
  const std::string file = choose(parent, ws);
  if (file.empty()) return;
  std::error_code ec;
  // With ec, exists does not throw; an error counts as no file, and the write that follows reports
  // its own failure.
  if (std::filesystem::exists(file_path(file), ec) && !message_boxes().question(parent, qtr(2405))) return;
  if (const Status written = write_report(ws.project_folder, file, ReportFormat::Html); !written) {
    message_boxes().error(parent, qstr(written.error()));
    return;
  }
  if (!message_boxes().question(parent, qtr(own::kReportOpenQuestion))) return;
  std::filesystem::path page = std::filesystem::absolute(file_path(file), ec);
  if (ec) page = file_path(file);
  open_or_say(parent, open_url, to_std(QUrl::fromLocalFile(qstr(path_text(page))).toString()));
}

}  // namespace mosaicor::gui
