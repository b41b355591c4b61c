/*
 * Asks before the main window exists, hence no parent, and shows the folder with the system's own
 * separators; the user's answer is the return value.
 */
#include "gui/main/temporary_start_question.h"

#include <QDir>

#include "core/texts/own_texts.h"
#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"

namespace mosaicor::gui {

bool start_in_temporary_folder_anyway(const std::string& program_folder) {
  return message_boxes().question(
      nullptr, qtr(texts::own::kStartedFromTemporaryFolder).arg(QDir::toNativeSeparators(qstr(program_folder))));
}

}  // namespace mosaicor::gui
