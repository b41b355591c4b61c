/*
 * Runs the modal open-file dialog and returns the chosen path with the platform's separators, or
 * an empty text on cancel, which callers must test for.
 */
#include "gui/ede/ede_file_dialog.h"

#include <QFileDialog>

#include "gui/common/qt_text.h"

namespace mosaicor::gui {

std::string choose_ede_file(QWidget* parent, const std::string& start_folder) {
  const QString file = QFileDialog::getOpenFileName(parent, qtr(659), qstr(start_folder),
                                                    QStringLiteral("BACnet EDE File (*.csv)"));
  return file.isEmpty() ? std::string() : to_std(QDir::toNativeSeparators(file));
}

}  // namespace mosaicor::gui
