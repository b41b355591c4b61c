#include "gui/grid/cell_delegate.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "gui/common/qt_text.h"
#include "gui/grid/cell_table_model.h"

namespace mosaicor::gui {

namespace {

constexpr int kVisibleItems = 16;

bool is_block(const QString& text) {
  return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Watches an editor, or its typing field, for Ctrl+V with a block on the clipboard. A combo
// box is watched itself: it has the focus and hands its keys to its line edit through
// event(), past any filter of the line edit.
class BlockPasteFilter : public QObject {
 public:
  BlockPasteFilter(QWidget* editor, QWidget* watched, const CellDelegate* delegate, const QModelIndex& cell)
      : QObject(watched), editor_(editor), delegate_(delegate), row_(CellTableModel::table_row(cell)),
        col_(CellTableModel::table_col(cell)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
    if (!is_block(QApplication::clipboard()->text())) return false;
    event->accept();
    if (event->type() == QEvent::KeyPress) {
      // Closing the editor from inside its own key handling would delete it under Qt's feet.
      QPointer<QWidget> editor = editor_;
      auto* delegate = const_cast<CellDelegate*>(delegate_);
      QMetaObject::invokeMethod(delegate, [delegate, editor, row = row_, col = col_] {
        if (editor) emit delegate->block_paste_requested(editor, row, col);
      }, Qt::QueuedConnection);
    }
    return true;
  }

 private:
  QWidget* editor_;
  const CellDelegate* delegate_;
  // The editor's own cell: the block's top-left corner, whatever else is selected.
  int row_;
  int col_;
};

QStringList item_texts(const ColumnDef& def) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(def.items.size()));
  for (const std::string& item : def.items) items.append(qstr(item));
  return items;
}

// Typing into a drop-down list spells an item: each key adds to the text, and the first item
// that is that text (or, failing that, starts with it) is picked without storing it; Enter,
// Tab or leaving the cell stores it. (The list's own search would store every key at once,
// so "20" became 2, then 0.)
class TypedItemFilter : public QObject {
 public:
  explicit TypedItemFilter(QComboBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) {
      typed_.chop(1);
    } else {
      const QString text = key->text();
      if (text.isEmpty() || !text.at(0).isLetterOrNumber() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
      typed_ += text;
    }
    int index = box_->findText(typed_, Qt::MatchFixedString);
    if (index < 0) index = box_->findText(typed_, Qt::MatchStartsWith);
    if (index >= 0) box_->setCurrentIndex(index);
    else typed_.chop(1);  // nothing starts so: the key is dropped
    return true;
  }

 private:
  QComboBox* box_;
  QString typed_;
};

}  // namespace

CellDelegate::CellDelegate(const CellTableModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const ColumnDef& def = model_->table().column(CellTableModel::table_col(index));
  switch (def.kind) {
    case ColumnKind::CheckBox:
      return nullptr;
    case ColumnKind::Text: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      if (def.max_length > 0) edit->setMaxLength(def.max_length);
      new BlockPasteFilter(edit, edit, this, index);
      return edit;
    }
    case ColumnKind::List:
    case ColumnKind::Combo: {
      auto* box = new QComboBox(parent);
      box->setMaxVisibleItems(kVisibleItems);
      box->addItems(item_texts(def));
      if (def.kind == ColumnKind::Combo) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        if (def.max_length > 0) box->lineEdit()->setMaxLength(def.max_length);
        new BlockPasteFilter(box, box->lineEdit(), this, index);
        new BlockPasteFilter(box, box, this, index);
      } else {
        new BlockPasteFilter(box, box, this, index);
        new TypedItemFilter(box);
        // Picking an item of a drop-down list with the mouse is the whole edit.
        connect(box, &QComboBox::activated, this, [this, box] {
          auto* self = const_cast<CellDelegate*>(this);
          emit self->commitData(box);
          emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
        });
      }
      return box;
    }
  }
  return nullptr;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setCurrentIndex(box->findText(text));
    if (box->isEditable()) box->setEditText(text);
  }
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    model->setData(index, edit->text(), Qt::EditRole);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // A list left without a choice keeps the cell as it was (it may hold a text that is
    // not among the items, e.g. from the document).
    if (box->isEditable()) model->setData(index, box->currentText(), Qt::EditRole);
    else if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
  }
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

QRect CellDelegate::check_rect(const QRect& cell, const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
  const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
  QRect box(0, 0, w, h);
  box.moveCenter(cell.center());
  return box;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant state = index.data(Qt::CheckStateRole);
  if (!state.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // The cell's background and selection, then the box alone, centred.
  opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  opt.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  QStyleOptionViewItem box = option;
  box.rect = check_rect(option.rect, widget);
  box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus);
  box.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
  // Per cell, not the view's: the Windows style animates a box from what it last drew for
  // its style object, and a shared one would draw every cell from its neighbour's state.
  box.styleObject = nullptr;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
  if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = view;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style elides a text wider than its rectangle less the margins on both sides.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).width() - 2 * margin;
    if (!opt.text.isEmpty() && opt.fontMetrics.horizontalAdvance(opt.text) > room) {
      QToolTip::showText(event->globalPos(), opt.text, view, view->visualRect(index));
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace mosaicor::gui
