#include "gui/bacnet/discover_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/bacnet/network_route.h"
#include "core/editors/bacnet_table_names.h"
#include "core/common/integer_text.h"
#include "core/mstp/mstp_port.h"
#include "core/project/par_gen.h"
#include "gui/bacnet/network_job.h"
#include "gui/bacnet/trunk_link.h"
#include "gui/common/qt_text.h"
#include "core/texts/own_texts.h"
#include "platform/mstp_link.h"

namespace mosaicor::gui {

namespace own = texts::own;

namespace {

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in the address or range
// field would then click one of them.
QPushButton* button(QWidget* parent, const char* name, int text) {
  auto* b = new QPushButton(qtr(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFDiscoverBACnet::TFDiscoverBACnet(int bacnet_port, Discover_Choices& remembered, QWidget* parent)
    : QDialog(parent), remembered_(remembered), job_(new Network_Job(this)) {
  setObjectName(QStringLiteral("TFDiscoverBACnet"));
  setWindowTitle(qtr(own::kDiscoverTitle));
  resize(720, 420);

  make_controls(bacnet_port);
  lay_out();
  connect_controls();
  set_busy(false);
}

void TFDiscoverBACnet::make_controls(int bacnet_port) {
  E_Address_ = new QLineEdit(qstr(remembered_.address), this);
  E_Address_->setObjectName(QStringLiteral("E_Address"));
  CB_Broadcast_ = new QCheckBox(qtr(own::kDiscoverBroadcast), this);
  CB_Broadcast_->setObjectName(QStringLiteral("CB_Broadcast"));
  CB_Broadcast_->setChecked(remembered_.broadcast);
  E_Port_ = new QLineEdit(QString::number(bacnet_port), this);
  E_Port_->setObjectName(QStringLiteral("E_Port"));
  E_Port_->setMaximumWidth(70);
  E_Low_ = new QLineEdit(qstr(remembered_.low), this);
  E_Low_->setObjectName(QStringLiteral("E_Low"));
  E_Low_->setMaximumWidth(90);
  E_High_ = new QLineEdit(qstr(remembered_.high), this);
  E_High_->setObjectName(QStringLiteral("E_High"));
  E_High_->setMaximumWidth(90);
  E_BBMD_ = new QLineEdit(qstr(remembered_.bbmd), this);
  E_BBMD_->setObjectName(QStringLiteral("E_BBMD"));
  E_BBMD_->setToolTip(qtr(own::kDiscoverBbmdHint));
  RB_Ip_ = new QRadioButton(qtr(own::kDiscoverLinkIp), this);
  RB_Ip_->setObjectName(QStringLiteral("RB_Ip"));
  RB_Mstp_ = new QRadioButton(qtr(own::kDiscoverLinkMstp), this);
  RB_Mstp_->setObjectName(QStringLiteral("RB_Mstp"));
  auto* link_group = new QButtonGroup(this);
  link_group->addButton(RB_Ip_);
  link_group->addButton(RB_Mstp_);
  (remembered_.mstp ? RB_Mstp_ : RB_Ip_)->setChecked(true);
  CB_Serial_Port_ = new QComboBox(this);
  CB_Serial_Port_->setObjectName(QStringLiteral("CB_Serial_Port"));
  CB_Serial_Port_->setEditable(true);  // a port the system does not list can be typed
  for (const std::string& name : platform::serial_port_names()) CB_Serial_Port_->addItem(qstr(name));
  CB_Serial_Port_->setEditText(qstr(remembered_.serial_port));
  CB_Serial_Port_->setMinimumWidth(160);
  CB_Baud_ = new QComboBox(this);
  CB_Baud_->setObjectName(QStringLiteral("CB_Baud"));
  for (const char* baud : {"9600", "19200", "38400", "57600", "76800", "115200"}) CB_Baud_->addItem(QString::fromLatin1(baud));
  CB_Baud_->setCurrentText(qstr(remembered_.baud));
  E_Own_Mac_ = new QLineEdit(qstr(remembered_.own_mac), this);
  E_Own_Mac_->setObjectName(QStringLiteral("E_Own_Mac"));
  E_Own_Mac_->setToolTip(qtr(own::kDiscoverOwnMacHint));
  E_Own_Mac_->setMaximumWidth(60);
  Btn_WhoIs_ = button(this, "Btn_WhoIs", own::kDiscoverWhoIs);
  Btn_Clear_ = button(this, "Btn_Clear", own::kDiscoverClear);

  TW_Devices_ = new QTableWidget(0, 6, this);
  TW_Devices_->setObjectName(QStringLiteral("TW_Devices"));
  TW_Devices_->setHorizontalHeaderLabels({qtr(own::kDiscoverColumnAddress), qtr(own::kDiscoverColumnDevice),
                                          qtr(own::kDiscoverColumnVendor), qtr(own::kDiscoverColumnMaxApdu),
                                          qtr(own::kDiscoverColumnSegmentation), qtr(own::kDiscoverColumnName)});
  TW_Devices_->setSelectionBehavior(QAbstractItemView::SelectRows);
  TW_Devices_->setSelectionMode(QAbstractItemView::SingleSelection);
  TW_Devices_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TW_Devices_->horizontalHeader()->setStretchLastSection(true);
  TW_Devices_->verticalHeader()->hide();

  PB_Progress_ = new QProgressBar(this);
  PB_Progress_->setObjectName(QStringLiteral("PB_Progress"));
  PB_Progress_->setRange(0, 1);
  PB_Progress_->setValue(0);
  L_Status_ = new QLabel(this);
  L_Status_->setObjectName(QStringLiteral("L_Status"));
  L_Status_->setTextFormat(Qt::PlainText);
  Btn_Read_Objects_ = button(this, "Btn_Read_Objects", own::kDiscoverReadObjects);
  Btn_Cancel_ = button(this, "Btn_Cancel", own::kDiscoverCancel);
  Btn_Close_ = button(this, "Btn_Close", own::kDiscoverClose);
}

void TFDiscoverBACnet::lay_out() {
  auto* link_row = new QHBoxLayout;
  link_row->addWidget(RB_Ip_);
  link_row->addWidget(RB_Mstp_);
  link_row->addWidget(new QLabel(qtr(own::kDiscoverSerialPort), this));
  link_row->addWidget(CB_Serial_Port_, 1);
  link_row->addWidget(new QLabel(qtr(own::kDiscoverBaud), this));
  link_row->addWidget(CB_Baud_);
  auto* own_mac_label = new QLabel(qtr(own::kDiscoverOwnMac), this);
  own_mac_label->setToolTip(qtr(own::kDiscoverOwnMacHint));
  link_row->addWidget(own_mac_label);
  link_row->addWidget(E_Own_Mac_);
  auto* address_row = new QHBoxLayout;
  auto* address_label = new QLabel(qtr(own::kDiscoverAddress), this);
  address_row->addWidget(address_label);
  address_row->addWidget(E_Address_, 1);
  address_row->addWidget(CB_Broadcast_);
  address_row->addWidget(new QLabel(qtr(own::kDiscoverPort), this));
  address_row->addWidget(E_Port_);
  address_row->addWidget(Btn_WhoIs_);
  address_row->addWidget(Btn_Clear_);
  auto* range_row = new QHBoxLayout;
  range_row->addWidget(new QLabel(qtr(own::kDiscoverInstances), this));
  range_row->addWidget(E_Low_);
  range_row->addWidget(new QLabel(qtr(own::kDiscoverInstancesTo), this));
  range_row->addWidget(E_High_);
  range_row->addStretch(1);
  auto* bbmd_row = new QHBoxLayout;
  auto* bbmd_label = new QLabel(qtr(own::kDiscoverBbmd), this);
  bbmd_label->setToolTip(qtr(own::kDiscoverBbmdHint));
  bbmd_row->addWidget(bbmd_label);
  bbmd_row->addWidget(E_BBMD_, 1);
  bbmd_row->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Btn_Read_Objects_);
  buttons->addWidget(Btn_Cancel_);
  buttons->addStretch(1);
  buttons->addWidget(Btn_Close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(link_row);
  layout->addLayout(address_row);
  layout->addLayout(range_row);
  layout->addLayout(bbmd_row);
  layout->addWidget(TW_Devices_, 1);
  layout->addWidget(PB_Progress_);
  layout->addWidget(L_Status_);
  layout->addLayout(buttons);
}

void TFDiscoverBACnet::connect_controls() {
  connect(Btn_WhoIs_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_WhoIsClick);
  connect(Btn_Clear_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_ClearClick);
  // Remembered as typed or ticked, whether or not a Who-Is follows.
  connect(E_Address_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.address = to_std(t); });
  connect(CB_Broadcast_, &QCheckBox::toggled, this, [this](bool on) { remembered_.broadcast = on; });
  connect(E_Low_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.low = to_std(t); });
  connect(E_High_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.high = to_std(t); });
  connect(E_BBMD_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.bbmd = to_std(t); });
  connect(RB_Mstp_, &QRadioButton::toggled, this, [this](bool on) {
    remembered_.mstp = on;
    set_busy(busy());
  });
  connect(CB_Serial_Port_, &QComboBox::editTextChanged, this, [this](const QString& t) { remembered_.serial_port = to_std(t); });
  connect(CB_Baud_, &QComboBox::currentTextChanged, this, [this](const QString& t) { remembered_.baud = to_std(t); });
  connect(E_Own_Mac_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.own_mac = to_std(t); });
  connect(Btn_Read_Objects_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_Read_ObjectsClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_CancelClick);
  connect(Btn_Close_, &QPushButton::clicked, this, &TFDiscoverBACnet::reject);
  connect(TW_Devices_, &QTableWidget::itemSelectionChanged, this, [this] { set_busy(busy()); });
}

TFDiscoverBACnet::~TFDiscoverBACnet() = default;

bool TFDiscoverBACnet::busy() const { return job_->running(); }

void TFDiscoverBACnet::set_busy(bool busy) {
  Btn_WhoIs_->setEnabled(!busy);
  Btn_Clear_->setEnabled(!busy && !devices_.empty());
  Btn_Read_Objects_->setEnabled(!busy && TW_Devices_->currentRow() >= 0 && !devices_.empty());
  Btn_Cancel_->setEnabled(busy);
  const bool mstp = RB_Mstp_->isChecked();
  RB_Ip_->setEnabled(!busy);
  RB_Mstp_->setEnabled(!busy);
  CB_Serial_Port_->setEnabled(!busy && mstp);
  CB_Baud_->setEnabled(!busy && mstp);
  E_Own_Mac_->setEnabled(!busy && mstp);
  E_Address_->setEnabled(!busy && !mstp);
  CB_Broadcast_->setEnabled(!busy && !mstp);
  E_Port_->setEnabled(!busy && !mstp);
  E_Low_->setEnabled(!busy);
  E_High_->setEnabled(!busy);
  E_BBMD_->setEnabled(!busy && !mstp);
}

std::optional<Mstp_Link_Choice> TFDiscoverBACnet::mstp_choice() {
  Discover_Choices shown = remembered_;  // what the controls hold now
  shown.serial_port = to_std(CB_Serial_Port_->currentText());
  shown.baud = to_std(CB_Baud_->currentText());
  shown.own_mac = to_std(E_Own_Mac_->text());
  const std::optional<Mstp_Link_Choice> link = mstp_link_of(shown);
  if (!link) L_Status_->setText(qtr(own::kDiscoverBadMstp));
  return link;
}

void TFDiscoverBACnet::Btn_WhoIsClick() {
  if (busy()) return;
  std::optional<Mstp_Link_Choice> mstp;
  if (RB_Mstp_->isChecked() && !(mstp = mstp_choice())) return;
  const std::optional<std::int32_t> port = read_integer(to_std(E_Port_->text().trimmed()));
  const auto to = mstp ? Result<bacnet::Ip_Endpoint>(mstp::mac_endpoint(mstp::kBroadcastMac))
                       : platform::parse_endpoint(to_std(E_Address_->text().trimmed()),
                                                  static_cast<std::uint16_t>(bacnet_network_port(port.value_or(0))));
  if (!to) {
    L_Status_->setText(qtr(own::kDiscoverBadAddress).arg(E_Address_->text()));
    return;
  }
  const std::optional<bacnet::Who_Is> range = bacnet::who_is_range(to_std(E_Low_->text()), to_std(E_High_->text()));
  if (!range) {
    L_Status_->setText(qtr(own::kDiscoverBadRange));
    return;
  }
  std::optional<bacnet::Ip_Endpoint> bbmd;
  if (const QString text = E_BBMD_->text().trimmed(); !mstp && !text.isEmpty()) {
    const auto parsed = platform::parse_endpoint(to_std(text), bacnet::kDefaultPort);
    if (!parsed) {
      L_Status_->setText(qtr(own::kDiscoverBadBbmd).arg(text));
      return;
    }
    bbmd = *parsed;
  }
  L_Status_->setText(mstp   ? qtr(own::kDiscoverJoining).arg(qstr(mstp->port))
                     : bbmd ? qtr(own::kDiscoverRegistering).arg(qstr(bbmd->text()))
                            : qtr(own::kDiscoverWaiting));
  mstp_ = mstp;
  PB_Progress_->setRange(0, 0);  // busy indicator while waiting for answers
  auto out = std::make_shared<Who_Is_Outcome>();
  if (bbmd) out->bbmd = bbmd->text();
  auto found = std::make_shared<bacnet::Discovery>();
  auto serial = std::make_shared<Serial_Outcome>();
  // Over the trunk the Who-Is goes to every station (MAC 255).
  const bacnet::Who_Is_Target target{*to, mstp || CB_Broadcast_->isChecked(), *range};
  job_->start(
      [out, found, serial, target, bbmd, mstp, wait = answer_wait_, this](const std::atomic<bool>& cancel) {
        std::unique_ptr<platform::Mstp_Serial_Link> trunk;
        if (mstp) {
          trunk = join_trunk(*mstp, cancel, *serial);
          if (!trunk) return void(out->cancelled = cancel.load());
          job_->post([this] { L_Status_->setText(qtr(own::kDiscoverWaiting)); });
        }
        who_is(target, bbmd, wait, cancel, *out, *found, trunk ? &trunk->port() : nullptr);
      },
      [this, out, found, serial, mstp] {
        PB_Progress_->setRange(0, 1);
        PB_Progress_->setValue(0);
        add_devices(found->devices);
        out->devices = devices_.size();
        out->names_unread = found->names_unread;
        if (const QString text = mstp ? serial_status(*serial, *mstp) : QString(); !text.isEmpty())
          L_Status_->setText(text);
        else
          show_status(who_is_status(*out));
        set_busy(false);
      });
  set_busy(true);
}

// On the job's thread.
void TFDiscoverBACnet::who_is(const bacnet::Who_Is_Target& target, const std::optional<bacnet::Ip_Endpoint>& bbmd,
                              std::chrono::milliseconds wait, const std::atomic<bool>& cancel, Who_Is_Outcome& out,
                              bacnet::Discovery& found, bacnet::Datagram_Port* trunk) {
  platform::Bacnet_Session session;
  if (!trunk) {
    if (const auto failed = session.open(window_session(bbmd), &cancel)) {
      out.failure = failed->port;
      out.registration = failed->registration;
      return;
    }
  }
  Network_Job* job = job_;
  if (bbmd) job->post([this] { L_Status_->setText(qtr(own::kDiscoverWaiting)); });
  bacnet::Client client(trunk ? *trunk : session.link(), bacnet::discovery_options(client_options_over(trunk)));
  client.set_cancel_flag(&cancel);
  auto names = [job, this](std::size_t done, std::size_t total) {
    job->post([this, done, total] {
      PB_Progress_->setRange(0, static_cast<int>(total));
      PB_Progress_->setValue(static_cast<int>(done));
      L_Status_->setText(qtr(own::kDiscoverReadingNames).arg(done).arg(total));
    });
  };
  Result<bacnet::Discovery> read = bacnet::discover_devices(client, {target}, wait, names);
  if (!read) return void(out.failure = read.error());
  found = std::move(*read);
  out.cancelled = cancel;
  // A cancel sends the removal without waiting for its Result (the session's destructor).
  if (!cancel && session.registered()) (void)session.close();
}

void TFDiscoverBACnet::show_status(const Status_Text& status) {
  QString text = qtr(status.text);
  for (const std::string& a : status.args) text = text.arg(qstr(a));
  L_Status_->setText(text);
}

void TFDiscoverBACnet::Btn_ClearClick() {
  if (busy()) return;
  devices_.clear();
  // With devices_ empty this sets the table to zero rows and selects nothing.
  show_devices();
  L_Status_->clear();
  set_busy(false);
}

// Merges a round into the list by device instance, not by address: if instance 12 answers from a
// new address, its row takes that address over. New instances go to the end, so existing rows keep
// their index.
void TFDiscoverBACnet::add_devices(const std::vector<bacnet::Discovered_Device>& found) {
  for (const bacnet::Discovered_Device& d : found) {
    const auto same = std::find_if(devices_.begin(), devices_.end(), [&](const bacnet::Discovered_Device& known) {
      return known.found.i_am.device_instance == d.found.i_am.device_instance;
    });
    // A device that answers again keeps its row with what it said last (its name kept
    // when this time none was read).
    if (same == devices_.end()) {
      devices_.push_back(d);
    } else {
      // Copied before the assignment below, which overwrites the old name.
      const std::string name = d.name.empty() ? same->name : d.name;
      *same = d;
      same->name = name;
    }
  }
  show_devices();
}

// The I-Am's segmentation in the language shown ("?" for a value the standard does not have).
static QString segmentation_caption(std::uint8_t segmentation) {
  static constexpr int captions[] = {own::kSegmentationBoth, own::kSegmentationTransmit, own::kSegmentationReceive,
                                     own::kSegmentationNone};
  return segmentation < 4 ? qtr(captions[segmentation]) : QStringLiteral("?");
}

void TFDiscoverBACnet::show_devices() {
  const int current = TW_Devices_->currentRow();
  TW_Devices_->setRowCount(static_cast<int>(devices_.size()));
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    const bacnet::Found_Device& d = devices_[i].found;
    const QString cells[] = {qstr(mstp::station_text(d.address)), QString::number(d.i_am.device_instance),
                             QString::number(d.i_am.vendor_id), QString::number(d.i_am.max_apdu),
                             segmentation_caption(d.i_am.segmentation),
                             qstr(devices_[i].name)};
    for (int c = 0; c < 6; ++c) TW_Devices_->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
  }
  TW_Devices_->resizeColumnsToContents();
  if (!devices_.empty()) TW_Devices_->selectRow(current >= 0 && current < TW_Devices_->rowCount() ? current : 0);
}

void TFDiscoverBACnet::Btn_Read_ObjectsClick() {
  const int row = TW_Devices_->currentRow();
  if (busy() || row < 0 || row >= static_cast<int>(devices_.size())) return;
  device_ = devices_[static_cast<std::size_t>(row)].found;
  objects_.clear();
  L_Status_->setText(qtr(own::kDiscoverReadingList).arg(device_.i_am.device_instance));
  PB_Progress_->setRange(0, 0);
  struct Outcome {
    std::string failure;
    bacnet::Device_Objects read;
    Serial_Outcome serial;
  };
  auto out = std::make_shared<Outcome>();
  const bacnet::Found_Device device = device_;
  // A device listed by MAC is read over the trunk it was found on.
  const std::optional<Mstp_Link_Choice> mstp = mstp::mac_of(device.address.ip) ? mstp_ : std::nullopt;
  Network_Job* job = job_;
  job_->start(
      [out, device, mstp, job, this](const std::atomic<bool>& cancel) {
        std::unique_ptr<platform::Mstp_Serial_Link> trunk;
        if (mstp) {
          trunk = join_trunk(*mstp, cancel, out->serial);
          if (!trunk) return void(out->read.list.outcome = bacnet::Outcome::Cancelled);
        }
        platform::Bacnet_Session session;
        if (!trunk)
          if (const auto failed = session.open(window_session())) return void(out->failure = failed->port);
        bacnet::Client client(trunk ? trunk->port() : session.link(), client_options_over(trunk ? &trunk->port() : nullptr));
        client.set_cancel_flag(&cancel);
        auto progress = [job, this](int text) {
          return [job, this, text](std::size_t done, std::size_t total) {
            job->post([this, text, done, total] {
              PB_Progress_->setRange(0, static_cast<int>(total));
              PB_Progress_->setValue(static_cast<int>(done));
              if (text == own::kDiscoverReadingObjects) L_Status_->setText(qtr(text).arg(done).arg(total));
            });
          };
        };
        out->read = bacnet::read_device_objects(client, device.address, device.i_am.device_instance,
                                                device.i_am.max_apdu, progress(own::kDiscoverReadingList),
                                                progress(own::kDiscoverReadingObjects));
        if (cancel) out->read.list.outcome = bacnet::Outcome::Cancelled;
      },
      [this, out, mstp] {
        set_busy(false);
        PB_Progress_->setRange(0, 1);
        if (const QString serial = mstp ? serial_status(out->serial, *mstp) : QString(); !serial.isEmpty())
          return L_Status_->setText(serial);
        if (const std::optional<Status_Text> failed = objects_status(out->failure, out->read)) return show_status(*failed);
        PB_Progress_->setValue(1);
        objects_ = std::move(out->read.objects);
        accept();
      });
  set_busy(true);
}

// Leaves buttons and status alone; the finishing lambda of the running step reports the cancel and
// unlocks them.
void TFDiscoverBACnet::Btn_CancelClick() { job_->cancel(); }

// Escape and the title bar's close button reach this as well as Close, so each way of dismissing
// the window cancels the job first.
void TFDiscoverBACnet::reject() {
  job_->cancel();
  QDialog::reject();
}

}  // namespace mosaicor::gui
