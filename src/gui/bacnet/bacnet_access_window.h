#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/app/workspace.h"
#include "core/editors/bacnet_tables.h"
#include "core/editors/ede_import.h"
#include "gui/bacnet/discover_window.h"
#include "gui/grid/table_dialog.h"
#include "gui/ede/ede_file_dialog.h"

class QLabel;
class QPushButton;

namespace mosaicor::gui {

class CellGrid;
class Live_Read;
class TFDiscoverBACnet;
class TFImportEDEFile;

// "Set BACnet Access": the read and write tables of BACnet_Master_Access.xml on two tabs.
// Loading, the address and conversion columns, validation and saving are the core's
// BACnetAccessTables; this window shows them in two grids, runs the row buttons on the
// table in front and imports EDE files through the import window.
class TFBACnetAccess : public TableDialog {
  Q_OBJECT
 public:
  // `import_window` is the program's EDE import window, created beside this one.
  TFBACnetAccess(Workspace& ws, TFImportEDEFile& import_window, QWidget* parent = nullptr);

  void Set_Lang() override;
  void FormShow() override;
  void Btn_Import_CSVClick();
  // Discover... reads a device's objects into the import window; Read now reads the current
  // row's property into the line under the table. BACnet/IP and MS/TP projects: an MS/TP
  // project's line is where Discover starts, and Read now goes over the trunk Discover names.
  void Btn_DiscoverClick();
  void Btn_Read_NowClick();
  // Connect to SNMP: the SNMP rows for the selected rows of both tables (every row not yet
  // connected without a selection); both documents are saved, then a summary is shown.
  void Btn_ConnectClick();
  // Shows the window modally with the given row (from 1) of the read or write table current.
  int Show_Row(bool write_table, int row);

  // The open-file dialog of Import EDE (tests answer it themselves).
  void set_file_chooser(EdeFileChooser chooser) { choose_file_ = std::move(chooser); }
  // Runs each discovery window before it is shown (tests shorten its waits).
  void set_discover_setup(std::function<void(TFDiscoverBACnet&)> setup) { discover_setup_ = std::move(setup); }

  BACnetAccessTables& tables() { return tables_; }
  CellGrid& read_grid() { return grid_of(0); }
  CellGrid& write_grid() { return grid_of(1); }
  // The grid of the tab in front.
  CellGrid& active_grid() { return front_grid(); }

 protected:
  Status validate(CellPlace& where) override;
  int key_column(int tab) const override;
  std::string rows_past_end(CellPlace& where) const override;
  std::string own_side_rows(CellPlace& where) const override;
  // Asked before replacing a document this showing could not show whole.
  QString save_question() const override;
  Status save() override;
  std::string delete_question(int row) const override;
  // An EDE file dropped on the window opens the import with it, as Import EDE does.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Import EDE after the file is chosen (or dropped).
  void import_ede_path(const std::string& file);
  // The import window over an EDE file (or the objects handed to it), its chosen objects
  // appended to the tables; nothing when it is cancelled.
  std::optional<EdeImportOutcome> import_ede_file(const std::string& file, const std::string& device_address,
                                                  const std::optional<bacnet::Network_Address>& route = std::nullopt);

  Workspace& ws_;
  TFImportEDEFile& import_window_;
  EdeFileChooser choose_file_ = choose_ede_file;
  BACnetAccessTables tables_;
  BACnetShowOutcome shown_;  // what the last Show found in the documents
  // The tab and row the next showing opens on (Show_Row); tab -1 for the read table's top.
  int pending_tab_ = -1;
  int pending_row_ = 1;

  QPushButton* Btn_Import_CSV_;
  QPushButton* Btn_Discover_;
  QPushButton* Btn_Read_Now_;
  QPushButton* Btn_Connect_;
  QLabel* L_Read_Now_;
  Live_Read* live_read_;
  std::function<void(TFDiscoverBACnet&)> discover_setup_;
  Discover_Choices discover_choices_;
  // The devices discovery listed while the program runs, by device instance: an EDE file of
  // one of them starts the import window with its address.
  std::map<int, bacnet::Device_Address> discovered_;
};

}  // namespace mosaicor::gui
