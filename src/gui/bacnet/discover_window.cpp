#include "gui/bacnet/discover_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/bacnet/foreign_device.h"
#include "core/bacnet/network_route.h"
#include "core/editors/bacnet_table_names.h"
#include "core/common/integer_text.h"
#include "gui/bacnet/network_job.h"
#include "gui/common/qt_text.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

namespace own = texts::own;

namespace {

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
  layout->addLayout(address_row);
  layout->addLayout(range_row);
  layout->addLayout(bbmd_row);
  layout->addWidget(TW_Devices_, 1);
  layout->addWidget(PB_Progress_);
  layout->addWidget(L_Status_);
  layout->addLayout(buttons);

  connect(Btn_WhoIs_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_WhoIsClick);
  connect(Btn_Clear_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_ClearClick);
  // Remembered as typed or ticked, whether or not a Who-Is follows.
  connect(E_Address_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.address = to_std(t); });
  connect(CB_Broadcast_, &QCheckBox::toggled, this, [this](bool on) { remembered_.broadcast = on; });
  connect(E_Low_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.low = to_std(t); });
  connect(E_High_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.high = to_std(t); });
  connect(E_BBMD_, &QLineEdit::textChanged, this, [this](const QString& t) { remembered_.bbmd = to_std(t); });
  connect(Btn_Read_Objects_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_Read_ObjectsClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_CancelClick);
  connect(Btn_Close_, &QPushButton::clicked, this, &TFDiscoverBACnet::reject);
  connect(TW_Devices_, &QTableWidget::itemSelectionChanged, this, [this] { set_busy(busy()); });
  set_busy(false);
}

TFDiscoverBACnet::~TFDiscoverBACnet() = default;

bool TFDiscoverBACnet::busy() const { return job_->running(); }

void TFDiscoverBACnet::set_busy(bool busy) {
  Btn_WhoIs_->setEnabled(!busy);
  Btn_Clear_->setEnabled(!busy && !devices_.empty());
  Btn_Read_Objects_->setEnabled(!busy && TW_Devices_->currentRow() >= 0 && !devices_.empty());
  Btn_Cancel_->setEnabled(busy);
  E_Address_->setEnabled(!busy);
  CB_Broadcast_->setEnabled(!busy);
  E_Port_->setEnabled(!busy);
  E_Low_->setEnabled(!busy);
  E_High_->setEnabled(!busy);
  E_BBMD_->setEnabled(!busy);
}

void TFDiscoverBACnet::Btn_WhoIsClick() {
  if (busy()) return;
  const auto port = read_integer(E_Port_->text().trimmed().toStdString());
  const auto to = platform::parse_endpoint(E_Address_->text().trimmed().toStdString(),
                                           static_cast<std::uint16_t>(port && *port > 0 && *port < 65536 ? *port : 47808));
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
  if (const QString text = E_BBMD_->text().trimmed(); !text.isEmpty()) {
    const auto parsed = platform::parse_endpoint(to_std(text), bacnet::kDefaultPort);
    if (!parsed) {
      L_Status_->setText(qtr(own::kDiscoverBadBbmd).arg(text));
      return;
    }
    bbmd = *parsed;
  }
  L_Status_->setText(bbmd ? qtr(own::kDiscoverRegistering).arg(qstr(bbmd->text())) : qtr(own::kDiscoverWaiting));
  PB_Progress_->setRange(0, 0);  // busy indicator while waiting for answers
  struct Outcome {
    std::string failure;
    std::optional<bacnet::Registration> registration;  // not made
    bacnet::Discovery found;
    bool cancelled = false;
  };
  auto out = std::make_shared<Outcome>();
  const bool broadcast = CB_Broadcast_->isChecked();
  const auto wait = answer_wait_;
  Network_Job* job = job_;
  job_->start(
      [out, to = *to, broadcast, range = *range, bbmd, wait, job, this](const std::atomic<bool>& cancel) {
        auto port = open_bacnet_port();
        if (!port) return void(out->failure = port.error());
        std::unique_ptr<bacnet::Foreign_Device_Port> foreign;
        if (bbmd) {
          const bacnet::Client_Options c;
          platform::Foreign_Registration r = platform::register_foreign_device(
              *port, *bbmd, bacnet::kDefaultForeignDeviceTtl, c.timeout, c.retries, &cancel);
          foreign = std::move(r.port);
          if (!foreign) {
            out->cancelled = r.outcome.outcome == bacnet::Registration::Outcome::Cancelled;
            return void(out->registration = std::move(r.outcome));
          }
          job->post([this] { L_Status_->setText(qtr(own::kDiscoverWaiting)); });
        }
        bacnet::Client client(foreign ? static_cast<bacnet::Datagram_Port&>(*foreign) : *port,
                              bacnet::discovery_options({}));
        client.set_cancel_flag(&cancel);
        auto names = [job, this](std::size_t done, std::size_t total) {
          job->post([this, done, total] {
            PB_Progress_->setRange(0, static_cast<int>(total));
            PB_Progress_->setValue(static_cast<int>(done));
            L_Status_->setText(qtr(own::kDiscoverReadingNames).arg(done).arg(total));
          });
        };
        Result<bacnet::Discovery> found = bacnet::discover_devices(client, std::vector<bacnet::Who_Is_Target>{{to, broadcast, range}}, wait, names);
        if (!found) return void(out->failure = found.error());
        out->found = std::move(*found);
        out->cancelled = cancel;
        // A cancel sends the removal without waiting for its Result (the port's destructor).
        if (foreign && !cancel) (void)foreign->unregister();
      },
      [this, out, bbmd] {
        PB_Progress_->setRange(0, 1);
        PB_Progress_->setValue(0);
        add_devices(out->found.devices);
        using R = bacnet::Registration::Outcome;
        const R registration = out->registration ? out->registration->outcome : R::Done;
        if (!out->failure.empty()) L_Status_->setText(qtr(own::kBacnetPortFailed).arg(qstr(out->failure)));
        else if (out->cancelled) L_Status_->setText(qtr(own::kDiscoverCancelled));
        else if (registration == R::Refused) L_Status_->setText(qtr(own::kDiscoverBbmdRefused).arg(qstr(bbmd->text())));
        else if (registration == R::No_Answer) L_Status_->setText(qtr(own::kDiscoverBbmdNoAnswer).arg(qstr(bbmd->text())));
        else if (registration != R::Done) L_Status_->setText(qtr(own::kBacnetPortFailed).arg(qstr(out->registration->message)));
        else if (devices_.empty()) L_Status_->setText(qtr(own::kDiscoverNoDevice));
        else if (out->found.names_unread > 0)
          L_Status_->setText(qtr(own::kDiscoverNamesUnread).arg(out->found.names_unread).arg(devices_.size()));
        else L_Status_->setText(qtr(own::kDiscoverDevicesFound).arg(devices_.size()));
        set_busy(false);
      });
  set_busy(true);
}

void TFDiscoverBACnet::Btn_ClearClick() {
  if (busy()) return;
  devices_.clear();
  show_devices();
  L_Status_->clear();
  set_busy(false);
}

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
    const QString cells[] = {qstr(d.address.text()), QString::number(d.i_am.device_instance),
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
  };
  auto out = std::make_shared<Outcome>();
  const bacnet::Found_Device device = device_;
  Network_Job* job = job_;
  job_->start(
      [out, device, job, this](const std::atomic<bool>& cancel) {
        auto port = open_bacnet_port();
        if (!port) return void(out->failure = port.error());
        bacnet::Client client(*port);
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
      [this, out] {
        set_busy(false);
        PB_Progress_->setRange(0, 1);
        const bacnet::Object_List_Read& list = out->read.list;
        if (!out->failure.empty()) {
          L_Status_->setText(qtr(own::kBacnetPortFailed).arg(qstr(out->failure)));
        } else if (list.outcome == bacnet::Outcome::Cancelled) {
          L_Status_->setText(qtr(own::kDiscoverCancelled));
        } else if (list.outcome != bacnet::Outcome::Ack) {
          L_Status_->setText(qtr(own::kDiscoverListFailed)
                                 .arg(qstr(bacnet::outcome_text(list.outcome, list.error, list.reason, list.message))));
        } else if (out->read.stopped) {
          L_Status_->setText(qtr(own::kDiscoverListFailed).arg(qstr(*out->read.stopped)));
        } else if (std::none_of(out->read.objects.begin(), out->read.objects.end(),
                                [](const bacnet::Object_Info& o) { return is_known_ede_object_type(o.id.type); })) {
          L_Status_->setText(qtr(own::kDiscoverNoKnownObjects));
        } else {
          PB_Progress_->setValue(1);
          objects_ = std::move(out->read.objects);
          accept();
        }
      });
  set_busy(true);
}

void TFDiscoverBACnet::Btn_CancelClick() { job_->cancel(); }

void TFDiscoverBACnet::reject() {
  job_->cancel();
  QDialog::reject();
}

}  // namespace mosaicor::gui
