#include "gui/bacnet/bacnet_access_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>

#include "core/editors/bacnet_row_read.h"
#include "core/editors/bacnet_table_names.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/connect/connect_project.h"
#include "core/project/heartbeat_mark.h"
#include "core/connect/free_bytes.h"
#include "core/editors/bacnet_validation.h"
#include "core/editors/ede_import.h"
#include "core/editors/table_maps.h"
#include "core/mstp/mstp_port.h"
#include "core/project/ede_reader.h"
#include "core/project/discovered_objects.h"
#include "core/texts/own_texts.h"
#include "gui/bacnet/discover_window.h"
#include "gui/bacnet/live_read.h"
#include "gui/common/qt_text.h"
#include "gui/connect/connect_dialog.h"
#include "gui/common/window_layout.h"
#include "gui/ede/ede_import_window.h"
#include "gui/grid/cell_grid.h"
#include "gui/common/message_box.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

namespace {

// The line of Read now, between the tables and the buttons.
constexpr int kReadNowLineHeight = 18;

// The window is as wide as the screen allows: 1000 on screens narrower than 1271 pixels.
int client_width() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->geometry().width() >= 1271 ? 1420 : 1000;
}

// Widths of the data columns 1.., wide enough for their headers and longest items. The
// Convertion columns take theirs from Check_Map_type; hidden columns keep any width.
constexpr int kReadWidths[read_col::Count - 1] = {50, 110, 150, 80, 140, 50, 56, 56, 50,
                                                  110, 70, 60, 64, 64, 50, 345, 70, 70, 250};
constexpr int kWriteWidths[write_col::Count - 1] = {50, 110, 150, 110, 80, 130, 56, 50, 56, 56, 50, 110,
                                                    56, 50, 70, 60, 64, 64, 50, 104, 70, 70, 250};

void set_widths(CellTable& table, const int* widths) {
  for (int c = 1; c < table.column_count(); ++c) table.column(c).width = widths[c - 1];
}

const TableDialog::Names kNames{"TFBACnetAccess", "PageControl1", {"TS_BACnet_Read", "TS_BACnet_Write"}, {"ACG1", "ACG2"}};

}  // namespace

TFBACnetAccess::TFBACnetAccess(Workspace& ws, TFImportEDEFile& import_window, QWidget* parent)
    : TableDialog(kNames, client_width(), parent), ws_(ws), import_window_(import_window) {
  set_widths(tables_.read, kReadWidths);
  set_widths(tables_.write, kWriteWidths);
  Check_Map_type(tables_, 0);  // Convertion shown, 345 and 104 wide, until a Show decides
  set_tables(tables_.read, tables_.write);
  keep_place_in(ws_.window_places);
  setAcceptDrops(true);
  // Over the NByte cell of a read row: the byte count its object type and property expect.
  read_grid().set_cell_hint([this](int row, int col) { return qstr(Str_Hint_Read(tables_.read, row, col)); });

  Btn_Import_CSV_ = add_row_button("Btn_Import_CSV");
  Btn_Discover_ = add_row_button("Btn_Discover");
  Btn_Read_Now_ = add_row_button("Btn_Read_Now");
  Btn_Connect_ = add_row_button("Btn_Connect");
  L_Read_Now_ = new QLabel(this);
  L_Read_Now_->setObjectName(QStringLiteral("L_Read_Now"));
  L_Read_Now_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L_Read_Now_->setTextFormat(Qt::PlainText);  // values come from devices: never markup
  add_line_above_buttons(L_Read_Now_, kReadNowLineHeight);
  live_read_ = new Live_Read(L_Read_Now_, this);
  connect(Btn_Import_CSV_, &QPushButton::clicked, this, &TFBACnetAccess::Btn_Import_CSVClick);
  connect(Btn_Discover_, &QPushButton::clicked, this, &TFBACnetAccess::Btn_DiscoverClick);
  connect(Btn_Read_Now_, &QPushButton::clicked, this, &TFBACnetAccess::Btn_Read_NowClick);
  connect(Btn_Connect_, &QPushButton::clicked, this, &TFBACnetAccess::Btn_ConnectClick);
  Set_Lang();
}

void TFBACnetAccess::Set_Lang() {
  setWindowTitle(qtr(600));
  L_SW_Desc_->setText(qtr(601));
  fit_label(L_SW_Desc_);
  Btn_OK_->setText(qtr(602));
  Btn_Cancel_->setText(qtr(603));
  Btn_DelRow_->setText(qtr(604));
  Btn_InsRow_->setText(qtr(605));
  Btn_Import_CSV_->setText(qtr(659));
  Btn_Discover_->setText(qtr(texts::own::kDiscoverButton));
  Btn_Read_Now_->setText(qtr(texts::own::kReadNowButton));
  Btn_Connect_->setText(qtr(texts::own::kConnectButton));
  Btn_Connect_->setToolTip(qtr(texts::own::kConnectButtonHint));
  tabs()->setTabText(0, qtr(606));
  tabs()->setTabText(1, qtr(607));
  set_bacnet_headers(tables_);
  read_grid().refresh();
  write_grid().refresh();
}

void TFBACnetAccess::FormShow() {
  shown_ = Show_BACnet_Tables(tables_, ws_.paths.par_gen, ws_.paths.bacnet_access);
  // The network features speak BACnet/IP, and MS/TP on a serial port.
  Btn_Discover_->setVisible(tables_.bacnet_type == 0 || tables_.bacnet_type == 1);
  Btn_Read_Now_->setVisible(tables_.bacnet_type == 0 || tables_.bacnet_type == 1);
  L_Read_Now_->clear();
  set_current_tab(pending_tab_ == 1 ? 1 : 0);
  show_tables();
  // The option says "the tables": Enter moves on in these too, as in the SNMP window.
  for (CellGrid* grid : {&read_grid(), &write_grid()}) grid->set_jump_next_field(ws_.jump_next_field);
  if (pending_tab_ >= 0) {
    active_grid().set_current_cell(pending_row_, 1);
    pending_tab_ = -1;
  }
  for (const std::string& message : shown_.messages) message_boxes().error(this, qstr(message));
  if (shown_.rows_left_out > 0)
    message_boxes().information(
        this, qstr(texts::tr_filled(texts::own::kBACnetRowsLeftOut, {std::to_string(shown_.rows_left_out)})));
}

int TFBACnetAccess::Show_Row(bool write_table, int row) {
  pending_tab_ = write_table ? 1 : 0;
  pending_row_ = row;
  return exec();
}

QString TFBACnetAccess::save_question() const {
  if (!shown_.document)
    return qtr(texts::own::kReplaceUnreadableBACnet);
  if (shown_.rows_left_out > 0)
    return qstr(texts::tr_filled(texts::own::kSaveWithoutRowsLeftOut, {std::to_string(shown_.rows_left_out)}));
  return {};
}

Status TFBACnetAccess::validate(CellPlace& where) { return Controllo_dati(tables_, &where); }

int TFBACnetAccess::key_column(int) const { return mosaicor::key_column(tables_.bacnet_type); }

std::string TFBACnetAccess::own_side_rows(CellPlace& where) const {
  return own_side_rows_of(bacnet_tables_map(tables_), where, read_col::Position, write_col::Position);
}

std::string TFBACnetAccess::rows_past_end(CellPlace& where) const {
  return rows_past_end_of(bacnet_tables_map(tables_), where, read_col::Position, write_col::Position);
}

Status TFBACnetAccess::save() { return Save_BACnet_Tables(tables_, ws_.paths.bacnet_access); }

std::string TFBACnetAccess::delete_question(int row) const { return bacnet_delete_row_question(row); }

void TFBACnetAccess::Btn_Import_CSVClick() {
  const std::string file = choose_file_(this, ws_.ede_folder);
  if (file.empty()) return;
  import_ede_path(file);
}

void TFBACnetAccess::dragEnterEvent(QDragEnterEvent* event) {
  // One local file: an EDE export dropped from a file manager.
  const QList<QUrl> urls = event->mimeData()->urls();
  if (Btn_Import_CSV_->isEnabled() && urls.size() == 1 && urls.front().isLocalFile()) event->acceptProposedAction();
}

void TFBACnetAccess::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!Btn_Import_CSV_->isEnabled() || urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  // The import window is modal: it opens after the drop has ended.
  const std::string file = to_std(urls.front().toLocalFile());
  QMetaObject::invokeMethod(this, [this, file] { import_ede_path(file); }, Qt::QueuedConnection);
}

void TFBACnetAccess::import_ede_path(const std::string& file) {
  // The next import starts in this file's folder, whether or not this one goes ahead.
  ws_.ede_folder = path_text(file_path(file).parent_path());
  std::error_code ec;
  if (!std::filesystem::exists(file_path(file), ec)) return;
  // A file without a "mandatory" line is no EDE export: say so instead of an empty list.
  const auto ede = Load_EDE_File(file);
  if (ede && !ede->mandatory_line_found) {
    message_boxes().error(this, qstr(not_an_ede_file_message(file)));
    return;
  }
  // The rows go to the file's device: its address where discovery listed it, else none (the
  // engineer types it), never the address of the device imported last.
  if (ede && !ede->variables.empty()) {
    if (const auto known = discovered_.find(ede->variables.front().device_obj_instance); known != discovered_.end()) {
      import_ede_file(file, mstp::row_address_of(known->second), known->second.routed);
      return;
    }
  }
  import_ede_file(file, {});
}

std::optional<EdeImportOutcome> TFBACnetAccess::import_ede_file(const std::string& file,
                                                               const std::string& device_address,
                                                               const std::optional<bacnet::Network_Address>& route) {
  import_window_.App_BACnet_Type = tables_.bacnet_type;
  import_window_.EDE_File = file;
  import_window_.set_device_address(device_address);
  if (import_window_.exec() != QDialog::Accepted) return std::nullopt;
  const EdeImportOutcome added =
      import_ede_variables(import_window_.variables(), import_window_.device_address(), tables_, route);
  if (added.read_rows + added.write_rows > 0) mark_changed();
  std::string notice = import_left_out_notice(added);
  // Each table counts its own positions: new write rows land on bytes read rows fill.
  if (const std::vector<int> on = write_rows_on_read_bytes(tables_, added.new_write_rows);
      !on.empty() &&
      message_boxes().question(this, qstr(texts::tr_filled(texts::own::kImportOnReadBytes, {std::to_string(on.size())})))) {
    SnmpTables snmp;  // their bytes are taken too, where the document can be read
    const bool snmp_read = static_cast<bool>(Show_SNMP_Tables(snmp, ws_.paths.par_gen, ws_.paths.snmp_trap));
    std::string placed = placement_notice(place_on_free_bytes(tables_, snmp_read ? &snmp : nullptr, on));
    placed.pop_back();
    notice += (notice.empty() ? "" : "\n") + placed;
  }
  read_grid().refresh();
  write_grid().refresh();
  if (const std::string map_notice = import_map_notice(added, tables_); !map_notice.empty())
    notice += (notice.empty() ? "" : "\n") + map_notice;
  if (!notice.empty()) message_boxes().information(this, qstr(notice));
  // Which device the new rows talk to, in the line under the tables.
  std::string device = import_window_.device_address();
  if (route) device = texts::tr_filled(texts::own::kImportRoutedDevice, {device, std::to_string(route->network),
                                                                         bacnet::Device_Address{{}, route}.mac_text()});
  L_Read_Now_->setText(qstr(texts::tr_filled(texts::own::kImportRowsAddedFor, {std::to_string(added.read_rows),
                                                                               std::to_string(added.write_rows), device})));
  return added;
}

void TFBACnetAccess::Btn_DiscoverClick() {
  if (tables_.bacnet_type == 1) apply_project_line(discover_choices_, tables_.mstp_line, ws_.paths.par_gen);
  TFDiscoverBACnet discover(tables_.bacnet_port, discover_choices_, this);
  if (discover_setup_) discover_setup_(discover);
  const int answer = discover.exec();
  for (const bacnet::Discovered_Device& d : discover.devices())
    discovered_[static_cast<int>(d.found.i_am.device_instance)] = d.found.address;
  if (answer != QDialog::Accepted) return;
  // The objects reach the tables as an EDE file's would: through the import window. A device
  // behind a router: its rows name the router's address and route through it; one on an
  // MS/TP trunk: its MAC.
  import_window_.set_objects(ede_variables_of(discover.device().i_am.device_instance, discover.objects()));
  const bacnet::Device_Address& at = discover.device().address;
  import_ede_file({}, mstp::row_address_of(at), at.routed);
}

void TFBACnetAccess::Btn_Read_NowClick() {
  CellGrid& grid = active_grid();
  const bool write = &grid == &write_grid();
  const int row = grid.current_data_row();
  const bool mstp = tables_.bacnet_type == 1;
  const Result<bacnet::Row_Read> target =
      bacnet::row_read(grid.table(), row, write, static_cast<std::uint16_t>(tables_.bacnet_port), mstp);
  if (!target) {
    L_Read_Now_->setText(qtr(texts::own::kReadNowRowUnreadable).arg(qstr(target.error())));
    return;
  }
  // Over the trunk Discover names (the project's line until the engineer changes it there).
  std::optional<Mstp_Link_Choice> trunk;
  if (mstp) {
    apply_project_line(discover_choices_, tables_.mstp_line, ws_.paths.par_gen);
    if (!(trunk = mstp_link_of(discover_choices_))) return L_Read_Now_->setText(qtr(texts::own::kReadNowNoSerialPort));
  }
  const int property_col = write ? int{write_col::Property} : int{read_col::Property};
  const QString what = qstr(bacnet::object_type_text(target->ref.object.type) + " " +
                            std::to_string(target->ref.object.instance) + ", " +
                            std::string(trim(grid.table().cell(row, property_col))));
  live_read_->read(*target, what, trunk);
}

namespace {

// The data rows of a grid whose whole row is selected (a click on the row number).
std::vector<int> selected_rows(const CellGrid& grid) {
  std::vector<int> rows;
  for (const QModelIndex& index : grid.selectionModel()->selectedRows()) rows.push_back(index.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The enabled rows of a table in use: what "every row" means in the dialog's count.
int enabled_rows(const CellTable& t, int bacnet_type) {
  int n = 0;
  for (int r = 1; r <= table_length(t, bacnet_type); ++r) n += is_enabled_text(t.cell(r, 1));
  return n;
}

}  // namespace

void TFBACnetAccess::Btn_ConnectClick() {
  // The tables are saved with the new rows: they must pass as on OK.
  if (!check_tables()) return;
  if (const QString question = save_question(); !question.isEmpty() && !message_boxes().question(this, question))
    return;
  SnmpTables snmp;
  if (Status s = Show_SNMP_Tables(snmp, ws_.paths.par_gen, ws_.paths.snmp_trap); !s) {
    message_boxes().error(this, qstr(s.error()));
    return;
  }
  std::vector<int> reads = selected_rows(read_grid());
  std::vector<int> writes = selected_rows(write_grid());
  const bool all = reads.empty() && writes.empty();
  TFConnectSNMP dialog(all ? enabled_rows(tables_.read, tables_.bacnet_type) : static_cast<int>(reads.size()),
                       all ? enabled_rows(tables_.write, tables_.bacnet_type) : static_cast<int>(writes.size()), this);
  if (dialog.exec() != QDialog::Accepted) return;
  Connect_Options options = dialog.options();
  options.all_rows = all;
  options.read_rows = std::move(reads);
  options.write_rows = std::move(writes);

  const BACnetAccessTables before = tables_;
  const Connect_Outcome outcome = Connect_With_Heartbeats(tables_, snmp, options);
  std::vector<Heartbeat_Row> heartbeats;
  if (!options.heartbeat_rows.empty()) {
    auto found = heartbeat_rows(tables_, snmp, options.heartbeat_rows);
    if (!found) {
      tables_ = before;
      message_boxes().error(this, qstr(found.error()));
      return;
    }
    heartbeats = std::move(*found);
  }
  if (!outcome.connected.empty()) {
    Status done = check_connected_tables(tables_, snmp, outcome);
    if (done) done = save();
    if (!done) {
      tables_ = before;
      read_grid().refresh();
      write_grid().refresh();
      message_boxes().error(this, qstr(done.error()));
      return;
    }
    // The BACnet document holds the moved rows now; a failed SNMP save leaves them unfed only.
    if (Status s = Save_SNMP_Tables(snmp, ws_.paths.snmp_trap); !s) message_boxes().error(this, qstr(s.error()));
    shown_ = {};
    mark_saved();
  }
  if (!heartbeats.empty()) {
    std::vector<std::string> names;
    for (const Heartbeat_Row& h : heartbeats) names.push_back(h.name);
    if (Status s = write_heartbeat_mark(ws_.project_folder, names); !s) message_boxes().error(this, qstr(s.error()));
  }
  read_grid().refresh();
  write_grid().refresh();
  TFConnectSummary(outcome, heartbeats, this).exec();
}

}  // namespace mosaicor::gui
