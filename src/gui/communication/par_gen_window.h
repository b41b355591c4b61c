#pragma once
#include <QDialog>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/app/workspace.h"
#include "core/editors/communication_form.h"
#include "core/editors/communication_layout.h"
#include "gui/common/localized_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace mosaicor::gui {

class TypedEdit;

// "Set Communication": the BACnet type, the BACnet/IP or BACnet MS/TP parameters and the
// SNMP agent of ParGen.xml. Created once; the controls and the collapse flags keep their
// state between showings.
class TFParGen : public QDialog, public LocalizedWindow {
  Q_OBJECT
 public:
  explicit TFParGen(Workspace& ws, QWidget* parent = nullptr);

  void Set_Lang() override;
  // Loads ParGen.xml of the active project, lays out and clears Is_Change. A document that
  // is not well-formed XML: the reader's message, and false (the opening stops).
  bool FormShow();
  // The step's opening: FormShow, then the window modally unless loading failed.
  int Show_Modal();
  void Move_GroupBoxs();
  // The client height the screen leaves for the window (its frame taken off); a taller
  // layout scrolls.
  int available_client_height() const;
  void Btn_OKClick();
  void Btn_CancelClick();

  // What the controls hold, and putting a form into them.
  Communication_Form form() const;
  void show_form(const Communication_Form& f);

  Group_Flags flags;  // GB_..._Visible: true while the group is expanded
  bool Is_Change = false;

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A group box with its Collapse and Expand buttons, the controls its collapse hides and
  // the flag that says it is expanded.
  struct Collapsible {
    QGroupBox* box = nullptr;
    QToolButton* collapse = nullptr;
    QToolButton* expand = nullptr;
    std::vector<QWidget*> first_row;
    bool Group_Flags::*flag = nullptr;
  };

  void create_bacnet_type_group();
  void create_bacnet_ip_group();
  void create_bacnet_serial_group();
  void create_snmp_group();
  QLabel* add_label(QWidget* parent, const char* name, int left, int top, int text);
  QCheckBox* add_check(QWidget* parent, const char* name, int left, int top, int width, int text);
  std::array<TypedEdit*, 4> add_octets(QWidget* parent, const char* prefix, int top);
  Collapsible& add_collapsible(const char* group, const char* collapse, const char* expand,
                               bool Group_Flags::*flag);
  void Collapse_Expand_Creation();
  void Btn_GB_Collapse(Collapsible& group, bool collapse);
  void bind_controls();
  void connect_changes();
  void On_Change();
  void keep_inside_screen();
  void Show_SNMP_Objects(const SNMP_Rows& rows);

  Workspace& ws_;
  bool pass_phrases_confirmed(const Communication_Form& f);
  Communication_Form shown_form_;  // as FormShow filled the controls: which pass phrase changed
  std::optional<File_Stamp> par_gen_read_;  // ParGen.xml as FormShow read it, for OK's check
  std::vector<Collapsible> groups_;

  QLabel* L_SW_Desc_ = nullptr;
  // Everything above OK and Cancel; it scrolls when the window would be taller than the
  // screen, while the buttons stay in the window's bottom row.
  QScrollArea* SA_Content_ = nullptr;
  QWidget* content_ = nullptr;
  QPushButton* Btn_OK_ = nullptr;
  QPushButton* Btn_Cancel_ = nullptr;
  // Every label and check box with the index of its caption.
  std::vector<std::pair<QWidget*, int>> captions_;

  QGroupBox* GB_BACnet_Type_ = nullptr;
  QComboBox* CB_BACnet_Type_ = nullptr;

  QGroupBox* GB_BACnet_ = nullptr;
  std::array<TypedEdit*, 4> E_IP_{};
  std::array<TypedEdit*, 4> E_SM_{};
  QCheckBox* CB_EN_GAT_ = nullptr;
  std::array<TypedEdit*, 4> E_GAT_{};
  TypedEdit* E_PORT_ = nullptr;
  TypedEdit* E_BACnet_Name_Station_ = nullptr;
  TypedEdit* E_BACnet_Dev_Ide_ = nullptr;
  TypedEdit* E_BACnet_TO_Poll_ = nullptr;

  QGroupBox* GB_BACnet_Serial_ = nullptr;
  QComboBox* CB_BACnet_Ser_Baud_ = nullptr;
  QComboBox* CB_BACnet_Ser_Parity_ = nullptr;
  TypedEdit* E_BACnet_Ser_Name_Station_ = nullptr;
  TypedEdit* E_BACnet_Ser_ID_ = nullptr;
  TypedEdit* E_BACnet_Ser_MaxMaster_ = nullptr;
  TypedEdit* E_BACnet_Ser_MaxInfoFrames_ = nullptr;
  TypedEdit* E_BACnetSer_Dev_Ide_ = nullptr;

  QGroupBox* GB_SNMP_ = nullptr;
  std::array<TypedEdit*, 4> E_SNMP_IP_{};
  std::array<TypedEdit*, 4> E_SNMP_SM_{};
  QCheckBox* CB_SNMP_En_Gat_ = nullptr;
  std::array<TypedEdit*, 4> E_SNMP_GAT_{};
  TypedEdit* E_SNMP_Name_Of_Station_ = nullptr;
  TypedEdit* E_SNMP_Contact_ = nullptr;
  TypedEdit* E_SNMP_Location_ = nullptr;
  QComboBox* CB_SNMP_Map_Type_ = nullptr;
  QComboBox* CB_SNMP_Version_ = nullptr;
  TypedEdit* E_SNMP_User_ = nullptr;
  QComboBox* CB_SNMP_Secure_Lev_ = nullptr;
  TypedEdit* E_SNMP_Auth_Pass_ = nullptr;
  QComboBox* CB_SNMP_Auth_Mode_ = nullptr;
  QCheckBox* CB_SNMP_Priv_Pass_Hex_ = nullptr;
  TypedEdit* E_SNMP_Priv_Pass_ = nullptr;
  QComboBox* CB_SNMP_Priv_Mode_ = nullptr;
  // The SNMP rows that Show_SNMP_Objects shows or hides: label and control.
  std::vector<QWidget*> version_row_, user_row_, security_level_row_, authentication_rows_, privacy_rows_;

  // Each control with the form field it shows.
  struct Bindings {
    std::vector<std::pair<QComboBox*, int Communication_Form::*>> lists;
    std::vector<std::pair<const std::array<TypedEdit*, 4>*, Octet_Texts Communication_Form::*>> octets;
    std::vector<std::pair<TypedEdit*, std::string Communication_Form::*>> texts;
    std::vector<std::pair<QCheckBox*, bool Communication_Form::*>> checks;
  };
  Bindings bindings_;

  // The BACnet/IP address, mask and gateway boxes in the order "." moves along.
  std::array<TypedEdit*, 12> bacnet_address_boxes_{};
  std::array<TypedEdit*, 12> snmp_address_boxes_{};
};

}  // namespace mosaicor::gui
