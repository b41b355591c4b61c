#pragma once
#include <QStyledItemDelegate>

namespace mosaicor::gui {

class CellTableModel;

// One editor per column kind, created only while a cell is edited (a grid of 512 x 24
// cells holds no widget per cell): a line edit with the column's maximum length, a
// drop-down list, or an editable combo box. Check-box cells take no editor; they are drawn
// as a centred box and toggled by the grid.
class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  CellDelegate(const CellTableModel* model, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A cell whose text is wider than the cell (a long Mnemonic) shows its whole text as a
  // tooltip; others show the model's hint, if any.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Where a check box is drawn inside its cell (also where a click toggles it).
  static QRect check_rect(const QRect& cell, const QWidget* widget);

 signals:
  // Ctrl+V in an open editor while the clipboard holds a block (a tab or a line break):
  // the grid pastes it over the cells from the editor's own cell (table row and column)
  // instead of into this one.
  void block_paste_requested(QWidget* editor, int row, int col);

 private:
  const CellTableModel* model_;
};

}  // namespace mosaicor::gui
