#include "gui/monitoring/save_monitoring.h"

#include <QFileDialog>
#include <filesystem>

#include "core/app/workspace.h"
#include "core/common/paths.h"
#include "gui/common/qt_text.h"
#include "gui/message_box.h"
#include "core/monitoring/monitoring_files.h"
#include "core/monitoring/monitoring_points.h"
#include "core/texts/text_table.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

namespace own = texts::own;

std::string choose_monitoring_file(QWidget* parent, const Workspace& ws) {
  QFileDialog dialog(parent, qtr(own::kMonitoringSaveTitle), qstr(join_path(ws.project_folder, "snmp.yml")),
                     QStringLiteral("snmp_exporter (*.yml)"));
  dialog.setObjectName(QStringLiteral("SaveMonitoring"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("yml"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the program's own question (2405)
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return to_std(dialog.selectedFiles().front());
}

void Save_Monitoring(QWidget* parent, const Workspace& ws, const MonitoringFileChooser& choose) {
  const std::string file = choose(parent, ws);
  if (file.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(file_path(file), ec) && !message_boxes().question(parent, qtr(2405))) return;
  Monitoring_Request request;
  request.project_folder = ws.project_folder;
  request.prometheus_file = file;
  request.csv_file = path_text(file_path(file).replace_extension(".csv"));
  request.csv_separator = csv_separator_of(texts::tr(own::kCsvListSeparator));
  request.ede_files = project_ede_files(ws.project_folder);
  const auto written = Write_Monitoring_Files(request);
  if (!written) {
    message_boxes().error(parent, qstr(written.error()));
    return;
  }
  message_boxes().information(parent, qstr(texts::tr_filled(own::kMonitoringWritten, {file, request.csv_file})));
}

}  // namespace mosaicor::gui
