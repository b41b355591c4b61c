#pragma once
#include <QLineEdit>

namespace mosaicor::gui {

// An edit box whose limits act on typing only: at most `typing_limit` characters can be
// typed (0: no limit) and typed letters can be turned to lower case, while a text shown
// from a document appears whole and as stored.
class TypedEdit : public QLineEdit {
  Q_OBJECT
 public:
  TypedEdit(QWidget* parent, int typing_limit, bool lower_case);

  // Shows a loaded text whole: a text longer than the limit takes no further characters
  // until it is shorter than the limit.
  void show_text(const QString& text);

 private:
  void after_edit();
  void fit_limit();

  int typing_limit_;
  bool lower_case_;
};

}  // namespace mosaicor::gui
