#pragma once
#include <QDialog>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/discovery.h"
#include "core/editors/discover_choices.h"
#include "core/editors/discover_status.h"
#include "gui/bacnet/network_job.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace mosaicor::gui {

// "Discover BACnet Devices": Who-Is to a device or a broadcast address (for a range of
// instances when one is given; through a BBMD, registered with as a foreign device for the
// Who-Is and the names, when one is given), the devices that answered (behind a router: with
// their network and MAC beside the router's address), then the chosen device's objects read
// with a progress bar. With "Serial (MS/TP)" the same over an MS/TP trunk on a serial port:
// each Who-Is and each object read joins the token ring first (as a master at the own MAC),
// and the devices are listed by MAC. Each Who-Is adds
// to the list (a device that answers again keeps its one row, by instance) until Clear.
// Accepted once the objects are read: the BACnet access window passes them to the EDE
// import window. The network work runs off the window's thread; Cancel stops it within a
// second.
class TFDiscoverBACnet : public QDialog {
  Q_OBJECT
 public:
  TFDiscoverBACnet(int bacnet_port, Discover_Choices& remembered, QWidget* parent = nullptr);
  ~TFDiscoverBACnet() override;

  void Btn_WhoIsClick();
  void Btn_ClearClick();
  void Btn_Read_ObjectsClick();
  void Btn_CancelClick();
  void reject() override;

  // How long Who-Is waits for answers (tests shorten it).
  void set_answer_wait(std::chrono::milliseconds wait) { answer_wait_ = wait; }
  const std::vector<bacnet::Discovered_Device>& devices() const { return devices_; }
  // The objects read, and the device they came from (after acceptance).
  const std::vector<bacnet::Object_Info>& objects() const { return objects_; }
  const bacnet::Found_Device& device() const { return device_; }
  bool busy() const;

 private:
  void make_controls(int bacnet_port);
  void lay_out();
  void connect_controls();
  void set_busy(bool busy);
  // The MS/TP link's settings as given, or nullopt after saying what is missing.
  std::optional<Mstp_Link_Choice> mstp_choice();
  std::optional<Mstp_Link_Choice> mstp_;  // the trunk of the last Who-Is, where its devices are read
  void add_devices(const std::vector<bacnet::Discovered_Device>& found);
  void show_devices();
  void who_is(const bacnet::Who_Is_Target& target, const std::optional<bacnet::Ip_Endpoint>& bbmd,
              std::chrono::milliseconds wait, const std::atomic<bool>& cancel, Who_Is_Outcome& out,
              bacnet::Discovery& found, bacnet::Datagram_Port* trunk);  // trunk: MS/TP in place of the session
  void show_status(const Status_Text& status);

  std::chrono::milliseconds answer_wait_ = kWindowWait;
  Discover_Choices& remembered_;
  std::vector<bacnet::Discovered_Device> devices_;
  bacnet::Found_Device device_;
  std::vector<bacnet::Object_Info> objects_;
  Network_Job* job_;

  QLineEdit* E_Address_;
  QCheckBox* CB_Broadcast_;
  QLineEdit* E_Port_;
  QLineEdit* E_Low_;
  QLineEdit* E_High_;
  QLineEdit* E_BBMD_;
  QRadioButton* RB_Ip_;
  QRadioButton* RB_Mstp_;
  QComboBox* CB_Serial_Port_;
  QComboBox* CB_Baud_;
  QLineEdit* E_Own_Mac_;
  QPushButton* Btn_WhoIs_;
  QPushButton* Btn_Clear_;
  QTableWidget* TW_Devices_;
  QProgressBar* PB_Progress_;
  QLabel* L_Status_;
  QPushButton* Btn_Read_Objects_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_Close_;
};

}  // namespace mosaicor::gui
