// The controls of TFParGen: the four group boxes with their names, places, list entries
// and typing limits.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "core/texts/own_texts.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/communication/collapse_button.h"
#include "gui/communication/par_gen_window.h"
#include "gui/communication/typed_edit.h"

namespace mosaicor::gui {

namespace {

namespace cc = communication_controls;

constexpr int kEditHeight = 21;
constexpr int kCheckHeight = 17;
constexpr int kNameLimit = 15;  // device and station names, pass phrases
// The step of 66 is a box of 60 plus a gap of 6 for the dot. The last box ends at 214 + 60 = 274,
// the same right edge as the fields at 82 with width 192.
constexpr std::array<int, 4> kOctetLefts{16, 82, 148, 214};
constexpr int kOctetWidth = 60;

TypedEdit* place_edit(QWidget* parent, const char* name, int left, int top, int width, int typing_limit = 0,
                      bool lower_case = false) {
  auto* edit = new TypedEdit(parent, typing_limit, lower_case);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(left, top, width, kEditHeight);
  return edit;
}

// An open eye, drawn: the "show" toggle of a masked pass phrase (no icon theme needed).
QIcon eye_icon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(80, 80, 80), 1.4));
  // Outline and pupil share the centre (8, 8) of the 16 x 16 picture.
  painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
  painter.setBrush(QColor(80, 80, 80));
  painter.drawEllipse(QRectF(5.5, 5.5, 5, 5));
  return QIcon(pixmap);
}

// Only left, top and width of `box` are used; the height is always kEditHeight, and the typing
// limit is always kNameLimit.
TypedEdit* place_masked_edit(QWidget* parent, const char* name, const Control_Box& box) {
  TypedEdit* edit = place_edit(parent, name, box.left, box.top, box.width, kNameLimit);
  edit->setEchoMode(QLineEdit::Password);
  // Masked by default; the eye at its end shows the phrase while it is ticked, to check it.
  QAction* show = edit->addAction(eye_icon(), QLineEdit::TrailingPosition);
  show->setObjectName(QStringLiteral("A_Show_Pass"));
  show->setCheckable(true);
  show->setToolTip(qtr(texts::own::kShowPassPhrase));
  // The edit is the connection's context, so the lambda cannot run after the edit it captures is
  // gone.
  QObject::connect(show, &QAction::toggled, edit,
                   [edit](bool shown) { edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
  return edit;
}

// A drop-down list without typing; its entries are fixed texts, never translated.
template <typename Entries>
QComboBox* place_list(QWidget* parent, const char* name, const Control_Box& box, const Entries& entries) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(box.left, box.top, box.width, box.height);
  // An entry's index in the list is its position in the array, so reordering an array changes what
  // a given index selects.
  for (const char* entry : entries) list->addItem(QString::fromLatin1(entry));
  return list;
}

}  // namespace

// The caption is not set here: the label and its text number are recorded in captions_, so a label
// made without this function has no entry there.
QLabel* TFParGen::add_label(QWidget* parent, const char* name, int left, int top, int text) {
  QLabel* label = place_label(parent, name, left, top);
  captions_.push_back({label, text});
  return label;
}

QCheckBox* TFParGen::add_check(QWidget* parent, const char* name, int left, int top, int width, int text) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(left, top, width, kCheckHeight);
  captions_.push_back({box, text});
  return box;
}

// Names count from 1 while the array counts from 0: the prefix "E_IP" gives E_IP1 to E_IP4, and
// E_IP4 is boxes[3].
std::array<TypedEdit*, 4> TFParGen::add_octets(QWidget* parent, const char* prefix, int top) {
  std::array<TypedEdit*, 4> boxes{};
  for (std::size_t i = 0; i < 4; ++i) {
    const QByteArray name = QByteArray(prefix) + QByteArray::number(static_cast<int>(i) + 1);
    boxes[i] = place_edit(parent, name.constData(), kOctetLefts[i], top, kOctetWidth);
    if (i > 0) {
      // The dot starts 5 pixels before its box: for the second box at 77, just after the first one
      // ends at 76. It is the same in every language, so it is not entered in captions_.
      QLabel* dot = place_label(parent, "", kOctetLefts[i] - 5, top + 3);
      dot->setText(QStringLiteral("."));
      dot->adjustSize();
    }
  }
  return boxes;
}

// Creates the frame that the create functions fill. The returned reference points into groups_, so
// use it only until the next group is added.
TFParGen::Collapsible& TFParGen::add_collapsible(const char* group, const char* collapse, const char* expand,
                                                 bool Group_Flags::*flag) {
  Collapsible g;
  g.box = new QGroupBox(content_);
  g.box->setObjectName(QString::fromLatin1(group));
  // Each group starts at the same place and at collapsed height, so groups overlap until they are
  // laid out.
  g.box->setGeometry(kGroupLeft, kFirstGroupTop, kGroupWidth, kCollapsedGroupHeight);
  g.box->hide();  // the layout shows the groups this product uses
  g.collapse = place_collapse_button(g.box, collapse, false);
  g.expand = place_collapse_button(g.box, expand, true);
  // A pointer to member: it names the bool of Group_Flags that belongs to this group, so shared
  // code can reach it without a case per group.
  g.flag = flag;
  // groups_ stores a copy, so later changes such as first_row must go through the returned
  // reference, not through g.
  groups_.push_back(g);
  return groups_.back();
}

void TFParGen::create_bacnet_type_group() {
  Collapsible& g = add_collapsible("GB_BACnet_Type", "Btn_BACnet_Type_Collapse", "Btn_BACnet_Type_Expande",
                                   &Group_Flags::GB_BACnet_Type_Visible);
  GB_BACnet_Type_ = g.box;
  QLabel* type = add_label(g.box, "L_BACnet_Type", 16, 24, 405);
  CB_BACnet_Type_ = place_list(g.box, "CB_BACnet_Type", {82, 21, 192, 22}, kBACnetTypeNames);
  g.first_row = {type, CB_BACnet_Type_};
}

void TFParGen::create_bacnet_ip_group() {
  Collapsible& g =
      add_collapsible("GB_BACnet", "Btn_BACnet_IP_Collapse", "Btn_BACnet_IP_Expande", &Group_Flags::GB_BACnet_IP_Visible);
  QWidget* gb = GB_BACnet_ = g.box;
  // Holds the caption alone; the address boxes stand on the line below, at 43, and are not part of
  // it.
  g.first_row = {add_label(gb, "L_BACnet_IP", 16, 24, 407)};
  E_IP_ = add_octets(gb, "E_IP", 43);
  add_label(gb, "L_BACnet_SM", 16, 79, 408);
  E_SM_ = add_octets(gb, "E_SM", 98);
  CB_EN_GAT_ = add_check(gb, "CB_EN_GAT", 16, 134, 97, 409);
  E_GAT_ = add_octets(gb, "E_GAT", 154);  // editable whatever CB_EN_GAT says
  add_label(gb, "L_BACnet_Port", 16, 191, 410);
  E_PORT_ = place_edit(gb, "E_PORT", 82, 188, 192);
  add_label(gb, "L_BACnet_Dev_Name", 16, 223, 411);
  E_BACnet_Name_Station_ = place_edit(gb, "E_BACnet_Name_Station", 16, 242, 258, kNameLimit, true);
  add_label(gb, "L_BACnet_DevInst", 16, 279, 412);
  E_BACnet_Dev_Ide_ = place_edit(gb, "E_BACnet_Dev_Ide", 148, 276, 126);
  add_label(gb, "L_BACnet_TO_Poll", 16, 313, 575);
  E_BACnet_TO_Poll_ = place_edit(gb, "E_BACnet_TO_Poll", 148, 310, 126);

  // One flat list of twelve boxes in reading order: address at 0 to 3, mask at 4 to 7, gateway at
  // 8 to 11, so E_GAT_[1] is entry 9. It copies pointers, so it has to follow the three add_octets
  // calls.
  for (std::size_t i = 0; i < 4; ++i) {
    bacnet_address_boxes_[i] = E_IP_[i];
    bacnet_address_boxes_[4 + i] = E_SM_[i];
    bacnet_address_boxes_[8 + i] = E_GAT_[i];
  }
}

// Rows with the field beside its label are 34 pixels apart, the field 3 pixels higher than the
// label. The device name has its box underneath, so the next label comes 56 pixels later, at 148
// instead of 126.
void TFParGen::create_bacnet_serial_group() {
  Collapsible& g = add_collapsible("GB_BACnet_Serial", "Btn_BACnet_Ser_Collapse", "Btn_BACnet_Ser_Expande",
                                   &Group_Flags::GB_BACnet_Ser_Visible);
  QWidget* gb = GB_BACnet_Serial_ = g.box;
  QLabel* baud = add_label(gb, "L_BACnetSer_Baud", 16, 24, 414);
  CB_BACnet_Ser_Baud_ = place_list(gb, "CB_BACnet_Ser_Baud", {82, 21, 192, 22}, kBaudNames);
  g.first_row = {baud, CB_BACnet_Ser_Baud_};
  add_label(gb, "L_BACnetSer_Par", 16, 58, 415);
  CB_BACnet_Ser_Parity_ = place_list(gb, "CB_BACnet_Ser_Parity", {82, 55, 192, 22}, kParityNames);
  add_label(gb, "L_BACnetSer_DevName", 16, 92, 416);
  E_BACnet_Ser_Name_Station_ = place_edit(gb, "E_BACnet_Ser_Name_Station", 16, 111, 258, kNameLimit, true);
  add_label(gb, "L_BACnetSer_MACAdd", 16, 148, 417);
  E_BACnet_Ser_ID_ = place_edit(gb, "E_BACnet_Ser_ID", 148, 145, 126);
  add_label(gb, "L_BACnetSer_MaxMaster", 16, 182, 418);
  E_BACnet_Ser_MaxMaster_ = place_edit(gb, "E_BACnet_Ser_MaxMaster", 148, 179, 126);
  add_label(gb, "L_BACnetSer_MaxInfoFrames", 16, 216, 424);
  E_BACnet_Ser_MaxInfoFrames_ = place_edit(gb, "E_BACnet_Ser_MaxInfoFrames", 148, 213, 126);
  add_label(gb, "L_BACnetSer_DevInst", 16, 250, 556);
  // This place comes from the shared communication_controls constants, so move the box there and
  // keep its label at 250 in step.
  const Control_Box& inst = cc::E_BACnetSer_Dev_Ide;
  E_BACnetSer_Dev_Ide_ = place_edit(gb, "E_BACnetSer_Dev_Ide", inst.left, inst.top, inst.width);
}

void TFParGen::create_snmp_group() {
  Collapsible& g =
      add_collapsible("GB_SNMP", "Btn_SNMP_Collapse", "Btn_SNMP_Expande", &Group_Flags::GB_SNMP_Visible);
  QWidget* gb = GB_SNMP_ = g.box;
  add_label(gb, "L_SNMP_IP_Add", 16, 24, 2700);
  E_SNMP_IP_ = add_octets(gb, "E_SNMP_IP", 43);
  add_label(gb, "L_SNMP_SM_Add", 16, 79, 2701);
  E_SNMP_SM_ = add_octets(gb, "E_SNMP_SM", 98);
  CB_SNMP_En_Gat_ = add_check(gb, "CB_SNMP_En_Gat", 16, 134, 97, 2702);
  E_SNMP_GAT_ = add_octets(gb, "E_SNMP_GAT", 154);
  // Unlike in the other groups, this is not the topmost row: it is the station name's label at
  // 191, below the address, mask and gateway.
  g.first_row = {add_label(gb, "L_SNMP_Name_Of_Station", 16, 191, 559)};
  E_SNMP_Name_Of_Station_ = place_edit(gb, "E_SNMP_Name_Of_Station", 16, 210, 258, kNameLimit, true);
  add_label(gb, "L_SNMP_Contact", 16, 247, 577);
  // Contact and location take 16 characters, the user name 19, and the station name and pass
  // phrases kNameLimit, 15.
  E_SNMP_Contact_ = place_edit(gb, "E_SNMP_Contact", 82, 244, 192, 16);
  add_label(gb, "L_SNMP_Location", 16, 281, 578);
  E_SNMP_Location_ = place_edit(gb, "E_SNMP_Location", 82, 278, 192, 16);
  add_label(gb, "L_SNMP_Map_Type", 16, 315, 2703);
  CB_SNMP_Map_Type_ =
      place_list(gb, "CB_SNMP_Map_Type", cc::CB_SNMP_Map_Type, kMapTypeNames);

  // From here on each row's widgets are also kept together, so a row can be handled as a unit. A
  // braced list is evaluated left to right, so the widgets are created in the written order, which
  // is also Qt's default tab order; the assignments inside set the members on the way.
  version_row_ = {add_label(gb, "L_SNMP_Version", 16, 349, 2704),
                  CB_SNMP_Version_ = place_list(gb, "CB_SNMP_Version", cc::CB_SNMP_Version, kVersionNames)};
  user_row_ = {add_label(gb, "L_SNMP_User", 16, 383, 2705),
               E_SNMP_User_ = place_edit(gb, "E_SNMP_User", 82, 380, 192, 19)};
  security_level_row_ = {
      add_label(gb, "L_SNMP_Secure_Lev", 16, 417, 2706),
      CB_SNMP_Secure_Lev_ = place_list(gb, "CB_SNMP_Secure_Lev", cc::CB_SNMP_Secure_Lev, kSecurityLevelEntries)};
  // Two lines in one list: the pass phrase at 451 and the mode at 485.
  authentication_rows_ = {
      add_label(gb, "L_SNMP_Auth_Pass", 16, 451, 2707),
      E_SNMP_Auth_Pass_ = place_masked_edit(gb, "E_SNMP_Auth_Pass", {82, 448, 192, 21}),
      add_label(gb, "L_SNMP_Auth_Mode", 16, 485, 2708),
      CB_SNMP_Auth_Mode_ = place_list(gb, "CB_SNMP_Auth_Mode", cc::CB_SNMP_Auth_Mode, kAuthModeEntries)};
  QLabel* priv_pass = add_label(gb, "L_SNMP_Priv_Pass", 16, 519, 2709);
  // Created before the pass phrase box, so it comes first in the default tab order. It is not in
  // privacy_rows_: code that works on those rows has to treat this check box separately.
  CB_SNMP_Priv_Pass_Hex_ = add_check(gb, "CB_SNMP_Priv_Pass_Hex", 64, 518, 41, 2710);
  privacy_rows_ = {priv_pass, E_SNMP_Priv_Pass_ = place_masked_edit(gb, "E_SNMP_Priv_Pass", cc::E_SNMP_Priv_Pass_DES),
                   add_label(gb, "L_SNMP_Priv_Mode", 16, 553, 2711),
                   CB_SNMP_Priv_Mode_ = place_list(gb, "CB_SNMP_Priv_Mode", cc::CB_SNMP_Priv_Mode, kPrivModeEntries)};

  // Same order as bacnet_address_boxes_: address, mask, gateway, four boxes each.
  for (std::size_t i = 0; i < 4; ++i) {
    snmp_address_boxes_[i] = E_SNMP_IP_[i];
    snmp_address_boxes_[4 + i] = E_SNMP_SM_[i];
    snmp_address_boxes_[8 + i] = E_SNMP_GAT_[i];
  }
}

}  // namespace mosaicor::gui
