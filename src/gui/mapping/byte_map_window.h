#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "core/app/workspace.h"
#include "core/mapping/byte_map.h"
#include "core/mapping/byte_map_text.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace mosaicor::gui {

class ByteGridWidget;

// "Byte Map": the shared byte array of the active configuration as the saved documents
// fill it, with the list of findings. It edits nothing. Double-clicking a finding hands its
// row to the open_row callback (a table window opened on that row) and reads the map
// again afterwards.
class TFByteMap : public QDialog {
  Q_OBJECT
 public:
  using OpenRow = std::function<void(MapTable table, int row)>;

  explicit TFByteMap(Workspace& ws, QWidget* parent = nullptr);

  void set_open_row(OpenRow open_row) { open_row_ = std::move(open_row); }

  // Reads the map of the active project; a document that cannot be read shows its message
  // and gives false.
  bool Load_Map();
  // Load_Map, then the window, modally.
  void Show_Modal();

  const ByteMap& map() const { return map_; }
  ByteGridWidget& grid() { return *grid_; }
  QListWidget& findings_list() { return *LB_Findings_; }
  void open_finding(int index);

 private:
  void create_legend(int left, int top);
  void show_findings();

  Workspace& ws_;
  OpenRow open_row_;
  ByteMap map_;
  std::vector<MapFinding> findings_;

  QLabel* L_SW_Desc_;
  ByteGridWidget* grid_;
  QLabel* L_Summary_;
  QListWidget* LB_Findings_;
  QPushButton* Btn_Close_;
};

}  // namespace mosaicor::gui
