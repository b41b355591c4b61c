/*
 * Turns the workspace's SNMP trap document into a MIB text file at a place the user picks.
 * Save_MIB runs straight from the chooser to the write, and an empty path, a declined overwrite or
 * a failed load ends it before anything is written. The path from the chooser serves the check,
 * the write and the closing message alike.
 */
#include "gui/mib/save_mib.h"

#include <QDir>
#include <QFileDialog>
#include <filesystem>

#include "core/app/workspace.h"
#include "core/common/paths.h"
#include "gui/common/message_box.h"
#include "core/mib/snmp_mib.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui {

std::string choose_mib_file(QWidget* parent, const std::string& project_folder) {
  QFileDialog dialog(parent, qtr(texts::own::kMibSaveTitle), qstr(project_folder),
                     QStringLiteral("Management Information Base (*.mib)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("mib"));
  // Proposed: the project's name (its folder's) in the project folder.
  std::filesystem::path folder = file_path(project_folder);
  // A folder given with a trailing separator has an empty filename, so projects/Plant/ is first
  // cut to projects/Plant and the proposal becomes Plant.mib; a bare root still has none and gets
  // no proposal.
  if (!folder.has_filename()) folder = folder.parent_path();
  if (!folder.filename().empty()) dialog.selectFile(qstr(path_text(folder.filename())) + QStringLiteral(".mib"));
  // The question before overwriting is the program's own (text 2405).
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // With the system's separators: messages show this path as the user knows it.
  return to_std(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

void Save_MIB(QWidget* parent, const Workspace& ws, const MibFileChooser& choose) {
  const std::string file = choose(parent, ws.project_folder);
  if (file.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(file_path(file), ec) &&
      !message_boxes().question(parent, QString::fromStdString(texts::tr(2405))))
    return;
  // Loading comes before the write, so a document that cannot be read leaves an existing file as
  // it was.
  auto objects = Load_MIB_Objects(ws.paths.snmp_trap);
  if (!objects) {
    message_boxes().error(parent, QString::fromStdString(objects.error()));
    return;
  }
  if (const Status written = Write_MIB_File(*objects, file); !written)
    message_boxes().error(parent, QString::fromStdString(written.error()));
  else
    message_boxes().information(parent, qtr(texts::own::kMibWritten).arg(qstr(file)));
}

}  // namespace mosaicor::gui
