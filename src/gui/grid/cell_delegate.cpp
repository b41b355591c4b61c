#include "gui/grid/cell_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include "gui/common/qt_text.h"
#include "gui/grid/cell_table_model.h"

namespace mosaicor::gui {

namespace {

constexpr int kVisibleItems = 16;

QStringList item_texts(const ColumnDef& def) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(def.items.size()));
  for (const std::string& item : def.items) items.append(qstr(item));
  return items;
}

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
      } else {
        // Picking an item of a drop-down list is the whole edit.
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
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

}  // namespace mosaicor::gui
