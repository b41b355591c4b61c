#pragma once
#include <QString>

class QWidget;

namespace mosaicor::gui {

// A changed pass phrase asked once more in a small dialog (masked): true when the second entry
// is the same. A cancelled dialog or a different entry says so and saves nothing; `label` is
// the pass phrase box's label, named in the dialog and in the message.
bool confirm_pass_phrase(QWidget* parent, const QString& label, const QString& entered);

}  // namespace mosaicor::gui
