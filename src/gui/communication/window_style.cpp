/*
 * Gives group boxes their frame through a style sheet and widens the text area of drop-down lists
 * through a proxy style. The sheet set on the window also reaches the group boxes inside it,
 * whereas the returned style acts only on widgets the caller sets it on.
 */
#include "gui/communication/window_style.h"

#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QWidget>

namespace mosaicor::gui {

namespace {

class WideTextListStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control == CC_ComboBox && sub == SC_ComboBoxEditField) {
      // From just inside the frame to the arrow's own margin.
      const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
      // With the list starting at 0 and the arrow at 100, the text runs from 2 to 104.
      rect.setLeft(option->rect.left() + 2);
      rect.setRight(arrow.left() + 4);
    }
    return rect;
  }
};

}  // namespace

void apply_group_box_look(QWidget* window) {
  window->setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid #c4c2b6; border-radius: 2px; margin-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; }"));
}

// QWidget::setStyle takes no ownership, so the owner deletes the style and must outlive the lists
// using it.
QStyle* wide_text_list_style(QObject* owner) {
  auto* style = new WideTextListStyle;
  style->setParent(owner);
  return style;
}

}  // namespace mosaicor::gui
