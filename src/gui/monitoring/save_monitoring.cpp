/*
 * Collects a target path and two options from the user and hands them, with the project's own
 * data, to Write_Monitoring_Files as one request. Save_Monitoring drives the order: path,
 * overwrite question, options, then the write; stopping at one of the first three means nothing is
 * written. Both dialogs come in as callables, so other code can answer in their place.
 */
#include "gui/monitoring/save_monitoring.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <filesystem>

#include "core/app/workspace.h"
#include "core/common/paths.h"
#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"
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
  // A name typed without a suffix gets .yml here, so Save_Monitoring checks for the file under its
  // final name.
  dialog.setDefaultSuffix(QStringLiteral("yml"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the program's own question (2405)
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // With the system's separators: messages show this path as the user knows it.
  return to_std(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::optional<Monitoring_Options> ask_monitoring_options(QWidget* parent, const Monitoring_Options& proposed) {
  // The dialog lives on the stack and owns the widgets made with new below, so their values must
  // be copied out before the function returns.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("MonitoringOptions"));
  dialog.setWindowTitle(qtr(own::kMonitoringOptionsTitle));
  auto* form = new QFormLayout(&dialog);
  auto* module = new QLineEdit(qstr(proposed.module_name), &dialog);
  module->setObjectName(QStringLiteral("ModuleName"));
  // The validator blocks input that cannot lead to a match, such as a leading digit, but an
  // emptied line still passes as unfinished; the textChanged handler below therefore decides about
  // OK by is_module_name.
  module->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z][a-z0-9_]*")), module));
  form->addRow(qtr(own::kMonitoringModuleName), module);
  auto* layout = new QComboBox(&dialog);
  layout->setObjectName(QStringLiteral("ExporterLayout"));
  layout->addItem(qtr(own::kMonitoringLayoutNewer));
  layout->addItem(qtr(own::kMonitoringLayoutDebian));
  // Index 0 is the newer layout and 1 is V0_21; the return statement maps the index back by the
  // same order, so a new or moved item must change both.
  layout->setCurrentIndex(proposed.layout == Exporter_Layout::V0_21 ? 1 : 0);
  form->addRow(qtr(own::kMonitoringLayout), layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(module, &QLineEdit::textChanged, &dialog, [module, buttons] {
    buttons->button(QDialogButtonBox::Ok)->setEnabled(is_module_name(to_std(module->text())));
  });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Monitoring_Options{to_std(module->text()),
                            layout->currentIndex() == 1 ? Exporter_Layout::V0_21 : Exporter_Layout::V0_23};
}

void Save_Monitoring(QWidget* parent, const Workspace& ws, const MonitoringFileChooser& choose,
                     const MonitoringOptionsAsker& ask) {
  const std::string file = choose(parent, ws);
  if (file.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(file_path(file), ec) && !message_boxes().question(parent, qtr(2405))) return;
  const auto options = ask(parent, {module_name_of_project(folder_name(ws.project_folder)), Exporter_Layout::V0_23});
  if (!options) return;
  Monitoring_Request request;
  request.module_name = options->module_name;
  request.layout = options->layout;
  request.project_folder = ws.project_folder;
  request.prometheus_file = file;
  // The extension is replaced on a temporary path, so file keeps its own: for out/snmp.yml the
  // list goes to out/snmp.csv.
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
