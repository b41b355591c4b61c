#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/editors/row_operations.h"
#include "core/app/workspace.h"
#include "gui/common/localized_window.h"
#include "gui/common/services.h"
#include "gui/main/step_windows.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace mosaicor::gui {

class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;

// The dialogs of the application shell, each built the first time it is asked for.
struct ShellDialogs {
  std::function<TFNew_Project&()> new_project;
  std::function<TFOpenConf&()> open_conf;
  std::function<TFAbout&()> about;
  std::function<TFSoftOptions&()> options;
};

// The main window: the numbered steps, the active configuration, the version check timer.
// It owns the workspace state and the text table for the whole run.
class TFMosaicoreFirmWare : public QWidget, public LocalizedWindow {
  Q_OBJECT
 public:
  static constexpr int kFirstCheckMs = 60000;
  static constexpr int kLaterChecksMs = 7200000;

  // Runs FormCreate: the start sequence over the given program folder.
  TFMosaicoreFirmWare(const Workspace_Place& place, Services services, QWidget* parent = nullptr);

  Workspace& workspace() { return ws_; }
  CopiedRow& copied_row() { return copied_row_; }  // shared by the table windows
  int Bank_Type = 0;                               // of the last compilation

  void attach(ShellDialogs dialogs) { dialogs_ = std::move(dialogs); }
  void set_step_windows(StepWindows steps) { steps_ = std::move(steps); }
  // The byte map window, opened by the button beside the steps while a configuration is active.
  void set_byte_map_window(std::function<void()> open) { open_byte_map_ = std::move(open); }
  // The as-built report, written by the button beside "SNMP MIB" while a configuration is active.
  void set_report_action(std::function<void()> write) { write_report_ = std::move(write); }
  // The monitoring side's files, written by the button after the report's.
  void set_monitoring_action(std::function<void()> write) { write_monitoring_ = std::move(write); }
  void set_checkout_action(std::function<void()> open) { open_checkout_ = std::move(open); }
  // Windows that Change_Language refreshes after the main window, in this order.
  void register_localized(LocalizedWindow* window) { localized_.push_back(window); }

  void Set_Lang() override;
  void Change_Language();
  int Select_Type();
  void Btn_Click(QObject* button);
  void Update_Device();
  void Timer_UpdateTimer();
  void Create_New_Project();
  void Open_Project();
  // Enables or disables the version-check timer (a restart when it was off).
  void enable_update_timer(bool on);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(const Workspace_Place& place);
  void create_controls();
  void FormClose();
  void show_active_configuration();
  void explain_snmp_steps();
  void open_link(const QString& url);

  Workspace ws_;
  Services services_;
  StepWindows steps_;
  std::function<void()> open_byte_map_;
  std::function<void()> write_report_;
  std::function<void()> write_monitoring_;
  std::function<void()> open_checkout_;
  ShellDialogs dialogs_;
  std::vector<LocalizedWindow*> localized_;
  CopiedRow copied_row_;

  QLabel* L_SW_Code_ = nullptr;
  QLabel* L_SW_Desc_ = nullptr;
  QLabel* L_Begin_ = nullptr;
  QLabel* L_Name_Conf_ = nullptr;
  QLabel* L_Name_Conf_L2_ = nullptr;
  QLabel* LL_Update_ = nullptr;
  QLabel* L_Velmora_ = nullptr;
  std::vector<QLabel*> L_Step_;  // L_Step_1 ... L_Step_8
  QToolButton* Btn_Info_ = nullptr;
  QToolButton* Btn_Opz_ = nullptr;
  QToolButton* Btn_Close_ = nullptr;
  QPushButton* Btn_New_ = nullptr;
  QPushButton* Btn_Open_ = nullptr;
  QPushButton* Btn_Prm_Gen_ = nullptr;
  QPushButton* Btn_Set_BACnet_Access_ = nullptr;
  QPushButton* Btn_SNMP_Trap_ = nullptr;
  QPushButton* Btn_SNMP_MIB_ = nullptr;
  QPushButton* Btn_CreateBin_ = nullptr;
  QPushButton* Btn_Byte_Map_ = nullptr;
  QPushButton* Btn_Report_ = nullptr;
  QPushButton* Btn_Monitoring_ = nullptr;
  QPushButton* Btn_Checkout_ = nullptr;
  QTimer* Timer_Update_ = nullptr;
};

}  // namespace mosaicor::gui
