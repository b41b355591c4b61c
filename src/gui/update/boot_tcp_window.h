#pragma once
#include <QDialog>
#include <array>
#include <chrono>
#include <string>

#include "core/app/workspace.h"
#include "gui/common/localized_window.h"
#include "platform/icmp_echo.h"
#include "platform/process_start.h"
#include "core/update/updater_command_line.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace mosaicor::gui {

// "Update Firmware from Ethernet": page 1 asks for the gateway's address and pings it,
// page 2 chooses what to transfer and starts TCP_48153_Update with the nine fields.
// Created once; the address boxes and the four check boxes keep their state between
// showings, every showing starts on page 1 without a ping.
class TFBootTCP : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  explicit TFBootTCP(Workspace& ws, QWidget* parent = nullptr);

  void Set_Lang() override;
  void FormShow();
  void Btn_PingClick();
  void Btn_NextClick();
  void Btn_UpdateClick();
  // Cancel and Escape; refused while the updater runs.
  void reject() override;

  // The four boxes joined by dots, as typed.
  std::string typed_address() const;
  Update_Options options() const;
  bool on_options_page() const;
  bool updater_running() const { return updater_running_; }

  int Bank_Type_Update = 0;  // set by the main window before each showing
  int ping_ = 0;             // last echo: 0 none yet, 1 answered, 2 not answered
  bool Esegui_Ping = false;  // true once a ping found the device

  // The updater and the limits of the two waits; tests point and shorten them.
  std::string updater_program;
  std::chrono::milliseconds updater_wait_limit = platform::kUpdaterWaitLimit;
  platform::Ping_Limits ping_limits;
  platform::Echo_Function echo;  // empty: a real ICMP echo

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void create_address_page();
  void create_options_page();
  void show_page(int page);
  void show_ping_result(const QString& text, bool found);
  void place_ping_result();
  void set_updater_running(bool running);
  void show_output_pane(bool shown);
  void append_output(const QString& line);
  void fit_title();

 public:
  // The window's width: the layout's, or wider where the title bar needs it (see fit_title).
  int client_width() const { return client_width_; }
  // What the title bar needs for `title` in the application font: its text and room for the
  // frame's icon and buttons, which the window manager draws beside it.
  static int title_bar_width(const QString& title);

 private:
  int client_width_ = 0;  // set by the first fit_title

  Workspace& ws_;
  bool updater_running_ = false;

  QLabel* L_SW_Desc_;
  QLabel* L_IP_Address_;
  std::array<QLineEdit*, 4> E_IP_{};
  std::array<QLabel*, 3> L_Dot_{};
  QLabel* L_Ping_;
  QPushButton* Btn_Ping_;
  QLabel* LPing_;
  QLabel* L_Options_;
  QCheckBox* CB_Firmware_;
  QCheckBox* CB_Read_Firm_;
  QCheckBox* CB_Conf_;
  QCheckBox* CB_Read_Conf_;
  QWidget* P_Title_;
  QWidget* P_Bottom_;
  QFrame* bottom_line_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_Next_;
  QPushButton* Btn_Update_;
  QProgressBar* PB_Busy_;          // shown while the updater runs
  QPlainTextEdit* M_Output_;       // the updater's output, below the options once it ran
};

}  // namespace mosaicor::gui
