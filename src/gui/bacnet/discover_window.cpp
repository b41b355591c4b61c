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

#include "editors/bacnet_table_names.h"
#include "common/integer_text.h"
#include "gui/bacnet/network_job.h"
#include "gui/common/qt_text.h"
#include "project/bacnet_vocabulary.h"
#include "texts/own_texts.h"

namespace mosaicor::gui {

namespace own = texts::own;

namespace {

QPushButton* button(QWidget* parent, const char* name, int text) {
  auto* b = new QPushButton(qtr(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

QString segmentation_text(std::uint8_t s) {
  static const char* names[] = {"both", "transmit", "receive", "none"};
  return QString::fromLatin1(s < 4 ? names[s] : "?");
}

}  // namespace

TFDiscoverBACnet::TFDiscoverBACnet(int bacnet_port, QWidget* parent)
    : QDialog(parent), job_(new Network_Job(this)) {
  setObjectName(QStringLiteral("TFDiscoverBACnet"));
  setWindowTitle(qtr(own::kDiscoverTitle));
  resize(720, 420);

  E_Address_ = new QLineEdit(QStringLiteral("255.255.255.255"), this);
  E_Address_->setObjectName(QStringLiteral("E_Address"));
  CB_Broadcast_ = new QCheckBox(qtr(own::kDiscoverBroadcast), this);
  CB_Broadcast_->setObjectName(QStringLiteral("CB_Broadcast"));
  CB_Broadcast_->setChecked(true);
  E_Port_ = new QLineEdit(QString::number(bacnet_port), this);
  E_Port_->setObjectName(QStringLiteral("E_Port"));
  E_Port_->setMaximumWidth(70);
  Btn_WhoIs_ = button(this, "Btn_WhoIs", own::kDiscoverWhoIs);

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
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Btn_Read_Objects_);
  buttons->addWidget(Btn_Cancel_);
  buttons->addStretch(1);
  buttons->addWidget(Btn_Close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(address_row);
  layout->addWidget(TW_Devices_, 1);
  layout->addWidget(PB_Progress_);
  layout->addWidget(L_Status_);
  layout->addLayout(buttons);

  connect(Btn_WhoIs_, &QPushButton::clicked, this, &TFDiscoverBACnet::Btn_WhoIsClick);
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
  Btn_Read_Objects_->setEnabled(!busy && TW_Devices_->currentRow() >= 0 && !devices_.empty());
  Btn_Cancel_->setEnabled(busy);
  E_Address_->setEnabled(!busy);
  CB_Broadcast_->setEnabled(!busy);
  E_Port_->setEnabled(!busy);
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
  devices_.clear();
  TW_Devices_->setRowCount(0);
  L_Status_->setText(qtr(own::kDiscoverWaiting));
  PB_Progress_->setRange(0, 0);  // busy indicator while waiting for answers
  struct Outcome {
    std::string failure;
    std::vector<bacnet::Found_Device> devices;
    std::vector<std::string> names;
    bool cancelled = false;
  };
  auto out = std::make_shared<Outcome>();
  const bool broadcast = CB_Broadcast_->isChecked();
  const auto wait = answer_wait_;
  job_->start(
      [out, to = *to, broadcast, wait](const std::atomic<bool>& cancel) {
        auto port = open_bacnet_port();
        if (!port) return void(out->failure = port.error());
        bacnet::Client_Options options;
        options.retries = 0;
        bacnet::Client client(*port, options);
        client.set_cancel_flag(&cancel);
        if (Status s = client.send_who_is(to, broadcast); !s) return void(out->failure = s.error());
        out->devices = client.collect_i_ams(wait);
        for (const bacnet::Found_Device& d : out->devices) {
          const bacnet::Property_Read name = client.read_property(
              d.address, {{bacnet::kDeviceType, d.i_am.device_instance}, bacnet::property::kObjectName});
          out->names.push_back(name.ok() && !name.values.empty() ? bacnet::value_text(name.values[0]) : "");
        }
        out->cancelled = cancel;
      },
      [this, out] {
        PB_Progress_->setRange(0, 1);
        PB_Progress_->setValue(0);
        devices_ = out->devices;
        show_devices(out->names);
        if (!out->failure.empty()) L_Status_->setText(qtr(own::kBacnetPortFailed).arg(qstr(out->failure)));
        else if (out->cancelled) L_Status_->setText(qtr(own::kDiscoverCancelled));
        else if (devices_.empty()) L_Status_->setText(qtr(own::kDiscoverNoDevice));
        else L_Status_->setText(qtr(own::kDiscoverDevicesFound).arg(devices_.size()));
        set_busy(false);
      });
  set_busy(true);
}

void TFDiscoverBACnet::show_devices(const std::vector<std::string>& names) {
  TW_Devices_->setRowCount(static_cast<int>(devices_.size()));
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    const bacnet::Found_Device& d = devices_[i];
    const QString cells[] = {qstr(d.address.text()), QString::number(d.i_am.device_instance),
                             QString::number(d.i_am.vendor_id), QString::number(d.i_am.max_apdu),
                             segmentation_text(d.i_am.segmentation), i < names.size() ? qstr(names[i]) : QString()};
    for (int c = 0; c < 6; ++c) TW_Devices_->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
  }
  TW_Devices_->resizeColumnsToContents();
  if (!devices_.empty()) TW_Devices_->selectRow(0);
}

void TFDiscoverBACnet::Btn_Read_ObjectsClick() {
  const int row = TW_Devices_->currentRow();
  if (busy() || row < 0 || row >= static_cast<int>(devices_.size())) return;
  device_ = devices_[static_cast<std::size_t>(row)];
  objects_.clear();
  L_Status_->setText(qtr(own::kDiscoverReadingList).arg(device_.i_am.device_instance));
  PB_Progress_->setRange(0, 0);
  struct Outcome {
    std::string failure;
    bacnet::Object_List_Read list;
    std::vector<bacnet::Object_Info> objects;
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
        const std::uint32_t max_apdu = device.i_am.max_apdu;
        auto progress = [job, this](int text) {
          return [job, this, text](std::size_t done, std::size_t total) {
            job->post([this, text, done, total] {
              PB_Progress_->setRange(0, static_cast<int>(total));
              PB_Progress_->setValue(static_cast<int>(done));
              if (text == own::kDiscoverReadingObjects) L_Status_->setText(qtr(text).arg(done).arg(total));
            });
          };
        };
        out->list = bacnet::read_object_list(client, device.address, device.i_am.device_instance, max_apdu,
                                             progress(own::kDiscoverReadingList));
        if (out->list.outcome != bacnet::Outcome::Ack) return;
        out->objects = bacnet::read_object_details(client, device.address, out->list.objects, max_apdu,
                                                   progress(own::kDiscoverReadingObjects));
        if (cancel) out->list.outcome = bacnet::Outcome::Cancelled;
      },
      [this, out] {
        set_busy(false);
        PB_Progress_->setRange(0, 1);
        const bacnet::Object_List_Read& list = out->list;
        if (!out->failure.empty()) {
          L_Status_->setText(qtr(own::kBacnetPortFailed).arg(qstr(out->failure)));
        } else if (list.outcome == bacnet::Outcome::Cancelled) {
          L_Status_->setText(qtr(own::kDiscoverCancelled));
        } else if (list.outcome != bacnet::Outcome::Ack) {
          L_Status_->setText(qtr(own::kDiscoverListFailed)
                                 .arg(qstr(bacnet::outcome_text(list.outcome, list.error, list.reason))));
        } else if (std::none_of(out->objects.begin(), out->objects.end(),
                                [](const bacnet::Object_Info& o) { return is_known_ede_object_type(o.id.type); })) {
          L_Status_->setText(qtr(own::kDiscoverNoKnownObjects));
        } else {
          PB_Progress_->setValue(1);
          objects_ = std::move(out->objects);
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
