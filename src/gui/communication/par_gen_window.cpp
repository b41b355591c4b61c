#include "gui/communication/par_gen_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "core/editors/communication_validation.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/communication/confirm_pass_phrase.h"
#include "gui/communication/octet_boxes.h"
#include "gui/communication/typed_edit.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"
#include "gui/communication/window_style.h"
#include "gui/common/message_box.h"

namespace mosaicor::gui {

namespace {

constexpr int kButtonWidth = 112;
constexpr int kOKLeft = 71;
constexpr int kCancelLeft = 192;

void set_rows_visible(const std::vector<QWidget*>& row, bool visible) {
  for (QWidget* w : row) w->setVisible(visible);
}

// A caption whose translation runs into the control on its right moves that control's left
// edge just past it, its right edge staying where the layout put it; a shorter caption
// gives the control its place back. The layout's own left and right edges are kept on the
// control the first time.
void make_room_beside(QLabel* label) {
  constexpr int kGap = 4;
  const QRect text = label->geometry();
  for (QObject* child : label->parentWidget()->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control == label || qobject_cast<QLabel*>(control)) continue;
    if (!control->property("layout_left").isValid()) {
      control->setProperty("layout_left", control->x());
      control->setProperty("layout_right", control->geometry().right());
    }
    const int left = control->property("layout_left").toInt();
    const int right = control->property("layout_right").toInt();
    const bool same_row = control->y() <= text.bottom() && control->geometry().bottom() >= text.top();
    if (!same_row || left <= text.left()) continue;
    const int moved = std::max(left, text.right() + 1 + kGap);
    control->setGeometry(moved, control->y(), right - moved + 1, control->height());
  }
}

// A list whose longest entry (a translation) does not fit its field grows to the right.
void fit_entries(QComboBox* list) {
  QStyleOptionComboBox option;
  option.initFrom(list);
  const int field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
  int widest = 0;
  for (int i = 0; i < list->count(); ++i) widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
  if (widest > field) list->resize(list->width() + widest - field, list->height());
}

}  // namespace

TFParGen::TFParGen(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setObjectName(QStringLiteral("TFParGen"));
  make_fixed_window(this, kCommunicationClientWidth, kFirstGroupTop);
  QPalette background = palette();
  background.setColor(QPalette::Window, QColor(248, 247, 237));
  setPalette(background);
  setAutoFillBackground(true);
  SA_Content_ = new QScrollArea(this);
  SA_Content_->setObjectName(QStringLiteral("SA_Content"));
  SA_Content_->setFrameShape(QFrame::NoFrame);
  SA_Content_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("W_Content"));
  content_->setAutoFillBackground(true);
  SA_Content_->setWidget(content_);
  L_SW_Desc_ = make_title_panel(content_, kCommunicationClientWidth).L_SW_Desc;

  groups_.reserve(4);
  create_bacnet_type_group();
  create_bacnet_ip_group();
  create_bacnet_serial_group();
  create_snmp_group();
  apply_group_box_look(this);
  QStyle* list_style = wide_text_list_style(this);
  for (QComboBox* list : findChildren<QComboBox*>()) list->setStyle(list_style);
  Btn_OK_ = place_button(this, "Btn_OK", kOKLeft, 0, kButtonWidth, kDialogButtonHeight);
  Btn_OK_->setDefault(true);  // Enter in a field is OK, as in the other dialogs
  Btn_Cancel_ = place_button(this, "Btn_Cancel", kCancelLeft, 0, kButtonWidth, kDialogButtonHeight);
  connect(Btn_OK_, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

  bind_controls();
  show_form(Communication_Form{});  // the creation defaults
  connect_changes();
  for (TypedEdit* box : bacnet_address_boxes_) box->installEventFilter(this);
  // Digits only, three at most, a pasted address spread over its row: in both groups.
  for (const auto* row : {&E_IP_, &E_SM_, &E_GAT_, &E_SNMP_IP_, &E_SNMP_SM_, &E_SNMP_GAT_})
    new OctetBoxes({(*row)[0], (*row)[1], (*row)[2], (*row)[3]}, this);
  for (TypedEdit* box : snmp_address_boxes_) box->installEventFilter(this);
  Collapse_Expand_Creation();
  Move_GroupBoxs();
  Set_Lang();
}

void TFParGen::Set_Lang() {
  setWindowTitle(qtr(400));
  L_SW_Desc_->setText(qtr(401));
  fit_label(L_SW_Desc_);
  Btn_OK_->setText(qtr(402));
  Btn_Cancel_->setText(qtr(403));
  for (QAction* show : findChildren<QAction*>(QStringLiteral("A_Show_Pass"))) show->setToolTip(qtr(texts::own::kShowPassPhrase));
  GB_BACnet_Type_->setTitle(qtr(404));
  GB_BACnet_->setTitle(qtr(406));
  GB_BACnet_Serial_->setTitle(qtr(413));
  GB_SNMP_->setTitle(qtr(558));
  CB_SNMP_Map_Type_->setItemText(0, qtr(texts::own::kMapTypeFixed));
  CB_SNMP_Map_Type_->setItemText(1, qtr(texts::own::kMapTypeDynamic));
  for (const auto& [control, index] : captions_) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
      label->setText(qtr(index));
      fit_label(label);
      make_room_beside(label);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->setText(qtr(index));
      // A longer translation widens the box rather than cutting its caption.
      box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    }
  }
  fit_entries(CB_SNMP_Map_Type_);
  for (const Collapsible& g : groups_) {
    g.collapse->setToolTip(qtr(445));
    g.expand->setToolTip(qtr(446));
  }
}

void TFParGen::connect_changes() {
  for (TypedEdit* edit : findChildren<TypedEdit*>())
    connect(edit, &QLineEdit::textChanged, this, &TFParGen::On_Change);
  // `activated` comes from the user alone: setting an index from code raises no change.
  const std::array layout_lists{CB_BACnet_Type_, CB_SNMP_Map_Type_, CB_SNMP_Version_, CB_SNMP_Secure_Lev_,
                                CB_SNMP_Priv_Mode_};
  for (QComboBox* list : findChildren<QComboBox*>()) {
    const bool lays_out = std::find(layout_lists.begin(), layout_lists.end(), list) != layout_lists.end();
    connect(list, &QComboBox::activated, this, [this, lays_out] {
      On_Change();
      if (lays_out) Move_GroupBoxs();
    });
  }
  for (QCheckBox* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::clicked, this, &TFParGen::On_Change);
}

void TFParGen::On_Change() { Is_Change = true; }

void TFParGen::bind_controls() {
  using F = Communication_Form;
  bindings_.lists = {{CB_BACnet_Type_, &F::CB_BACnet_Type},         {CB_BACnet_Ser_Baud_, &F::CB_BACnet_Ser_Baud},
                     {CB_BACnet_Ser_Parity_, &F::CB_BACnet_Ser_Parity}, {CB_SNMP_Map_Type_, &F::CB_SNMP_Map_Type},
                     {CB_SNMP_Version_, &F::CB_SNMP_Version},       {CB_SNMP_Secure_Lev_, &F::CB_SNMP_Secure_Lev},
                     {CB_SNMP_Auth_Mode_, &F::CB_SNMP_Auth_Mode},   {CB_SNMP_Priv_Mode_, &F::CB_SNMP_Priv_Mode}};
  bindings_.octets = {{&E_IP_, &F::E_IP},           {&E_SM_, &F::E_SM},           {&E_GAT_, &F::E_GAT},
                      {&E_SNMP_IP_, &F::E_SNMP_IP}, {&E_SNMP_SM_, &F::E_SNMP_SM}, {&E_SNMP_GAT_, &F::E_SNMP_GAT}};
  bindings_.texts = {{E_PORT_, &F::E_PORT},
                     {E_BACnet_Name_Station_, &F::E_BACnet_Name_Station},
                     {E_BACnet_Dev_Ide_, &F::E_BACnet_Dev_Ide},
                     {E_BACnet_TO_Poll_, &F::E_BACnet_TO_Poll},
                     {E_BACnet_Ser_Name_Station_, &F::E_BACnet_Ser_Name_Station},
                     {E_BACnet_Ser_ID_, &F::E_BACnet_Ser_ID},
                     {E_BACnet_Ser_MaxMaster_, &F::E_BACnet_Ser_MaxMaster},
                     {E_BACnet_Ser_MaxInfoFrames_, &F::E_BACnet_Ser_MaxInfoFrames},
                     {E_BACnetSer_Dev_Ide_, &F::E_BACnetSer_Dev_Ide},
                     {E_SNMP_Name_Of_Station_, &F::E_SNMP_Name_Of_Station},
                     {E_SNMP_Contact_, &F::E_SNMP_Contact},
                     {E_SNMP_Location_, &F::E_SNMP_Location},
                     {E_SNMP_User_, &F::E_SNMP_User},
                     {E_SNMP_Auth_Pass_, &F::E_SNMP_Auth_Pass},
                     {E_SNMP_Priv_Pass_, &F::E_SNMP_Priv_Pass}};
  bindings_.checks = {{CB_EN_GAT_, &F::CB_EN_GAT},
                      {CB_SNMP_En_Gat_, &F::CB_SNMP_En_Gat},
                      {CB_SNMP_Priv_Pass_Hex_, &F::CB_SNMP_Priv_Pass_Hex}};
}

Communication_Form TFParGen::form() const {
  Communication_Form f;
  for (const auto& [list, field] : bindings_.lists) f.*field = list->currentIndex();
  for (const auto& [boxes, field] : bindings_.octets)
    for (std::size_t i = 0; i < 4; ++i) (f.*field)[i] = to_std((*boxes)[i]->text());
  for (const auto& [edit, field] : bindings_.texts) f.*field = to_std(edit->text());
  for (const auto& [box, field] : bindings_.checks) f.*field = box->isChecked();
  return f;
}

void TFParGen::show_form(const Communication_Form& f) {
  // An index outside a list (-1 included) leaves the list without a selected entry.
  for (const auto& [list, field] : bindings_.lists) list->setCurrentIndex(f.*field < list->count() ? f.*field : -1);
  for (const auto& [boxes, field] : bindings_.octets)
    for (std::size_t i = 0; i < 4; ++i) (*boxes)[i]->show_text(qstr((f.*field)[i]));
  for (const auto& [edit, field] : bindings_.texts) edit->show_text(qstr(f.*field));
  for (const auto& [box, field] : bindings_.checks) box->setChecked(f.*field);
}

bool TFParGen::FormShow() {
  // Starting from what the controls hold: without a document the SNMP controls keep it.
  Communication_Form f = form();
  par_gen_read_ = stamp_of_file(ws_.paths.par_gen);
  if (const Status loaded = load_communication_form(f, ws_.paths.par_gen); !loaded) {
    message_boxes().error(parentWidget(), qstr(loaded.error()));
    return false;
  }
  show_form(f);
  shown_form_ = f;
  Move_GroupBoxs();
  Is_Change = false;  // filling the edit boxes raised their change events
  return true;
}

int TFParGen::Show_Modal() {
  if (!FormShow()) return QDialog::Rejected;
  return exec();
}

void TFParGen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  center_on_screen(this);  // the height follows the layout, so centre at every showing
  keep_inside_screen();
}

bool TFParGen::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) keep_inside_screen();
  return QDialog::event(event);
}

void TFParGen::keep_inside_screen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The frame as it is after the last resize (the window system may not have reported it yet).
  const QRect frame = frameGeometry();
  const int frame_height = frame.height() - geometry().height() + height();
  int top = frame.top();
  if (top + frame_height > room.bottom() + 1) top = room.bottom() + 1 - frame_height;
  // A window taller than the screen keeps its caption bar reachable.
  top = std::max(top, room.top());
  if (top != frame.top()) move(x(), y() + top - frame.top());
}

void TFParGen::keyPressEvent(QKeyEvent* event) {
  // Escape is Cancel, with its question, not a silent reject.
  if (event->key() == Qt::Key_Escape) {
    Btn_CancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFParGen::closeEvent(QCloseEvent* event) {
  // The title bar's close is Cancel too: it asks before edits are discarded.
  if (isVisible() && Is_Change && !message_boxes().question(this, qtr(443))) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
  // Only the 24 address boxes are watched. A "." never enters them; in the BACnet/IP boxes
  // it moves on to the next box (none after E_GAT4), in the SNMP boxes it does nothing.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
    const auto at = std::find(bacnet_address_boxes_.begin(), bacnet_address_boxes_.end(), watched);
    if (at != bacnet_address_boxes_.end() && std::next(at) != bacnet_address_boxes_.end()) {
      TypedEdit* next = *std::next(at);
      // Its text selected, so the next part replaces it as typed.
      if (next->isVisible() && next->isEnabled()) focus_and_select(next);
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFParGen::Collapse_Expand_Creation() {
  flags = Group_Flags{};
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    groups_[i].collapse->show();
    groups_[i].expand->hide();
    connect(groups_[i].collapse, &QToolButton::clicked, this, [this, i] { Btn_GB_Collapse(groups_[i], true); });
    connect(groups_[i].expand, &QToolButton::clicked, this, [this, i] { Btn_GB_Collapse(groups_[i], false); });
  }
}

void TFParGen::Btn_GB_Collapse(Collapsible& group, bool collapse) {
  set_rows_visible(group.first_row, !collapse);
  group.collapse->setVisible(!collapse);
  group.expand->setVisible(collapse);
  flags.*group.flag = !collapse;
  Move_GroupBoxs();  // the height: 26 while collapsed, the group's own when expanded
}

void TFParGen::Show_SNMP_Objects(const SNMP_Rows& rows) {
  set_rows_visible(version_row_, rows.version);
  set_rows_visible(user_row_, rows.user);
  set_rows_visible(security_level_row_, rows.security_level);
  set_rows_visible(authentication_rows_, rows.authentication);
  set_rows_visible(privacy_rows_, rows.privacy);
  CB_SNMP_Priv_Pass_Hex_->setVisible(rows.hex_box);
  const Control_Box& pass = rows.E_SNMP_Priv_Pass;
  QRect place(pass.left, pass.top, pass.width, pass.height);
  // A Hex box that its style or language widened pushes the pass phrase right, never under it.
  if (rows.hex_box) place.setLeft(std::max(place.left(), CB_SNMP_Priv_Pass_Hex_->geometry().right() + 1));
  E_SNMP_Priv_Pass_->setGeometry(place);
}

void TFParGen::Move_GroupBoxs() {
  const Communication_Layout l = mosaicor::Move_GroupBoxs(form(), flags);
  const auto place = [](QGroupBox* box, const Group_Place& at) {
    box->setGeometry(kGroupLeft, at.top, kGroupWidth, at.height);
    box->show();
  };
  place(GB_BACnet_Type_, l.GB_BACnet_Type);
  (l.bacnet_ip ? GB_BACnet_Serial_ : GB_BACnet_)->hide();
  place(l.bacnet_ip ? GB_BACnet_ : GB_BACnet_Serial_, l.bacnet);
  Show_SNMP_Objects(l.snmp);
  place(GB_SNMP_, l.GB_SNMP);
  content_->resize(kCommunicationClientWidth, l.buttons_top);
  const int button_row = l.client_height - l.buttons_top;
  const int room = available_client_height();
  int width = kCommunicationClientWidth;
  int buttons_top = l.buttons_top;
  if (l.client_height <= room) {
    SA_Content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    // Taller than the screen: the content scrolls above the buttons' row, which stays at
    // the bottom; the scroll bar widens the window rather than covering the fields.
    SA_Content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    buttons_top = room - button_row;
  }
  SA_Content_->setGeometry(0, 0, width, buttons_top);
  Btn_OK_->move(kOKLeft, buttons_top);
  Btn_Cancel_->move(kCancelLeft, buttons_top);
  setFixedSize(width, buttons_top + button_row);
  // A window that grew in place (Dynamic Map, a group expanded) would run below the screen
  // and cut the OK / Cancel row: it moves up as far as needed.
  if (isVisible()) keep_inside_screen();
}

int TFParGen::available_client_height() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return INT_MAX;
  // Before the first showing the frame is unknown: allow for a usual title bar and border.
  constexpr int kUsualFrame = 40;
  const int frame = isVisible() ? frameGeometry().height() - height() : 0;
  return screen->availableGeometry().height() - std::max(frame, kUsualFrame);
}

void TFParGen::Btn_OKClick() {
  const Communication_Form f = form();
  if (const Status valid = Controllo_Dati(f); !valid) {
    message_boxes().error(this, qstr(valid.error()));
    return;
  }
  if (const std::vector<std::string> warnings = communication_warnings(f); !warnings.empty()) {
    std::string text;
    for (const std::string& warning : warnings) text += warning + "\n";
    if (!message_boxes().question(this, qstr(text + "\n" + texts::tr(texts::own::kSaveAnyway)))) return;
  }
  if (!pass_phrases_confirmed(f)) return;
  // A failed save (another program's since the window opened included) keeps the window
  // open with every entry (and Is_Change) as it was.
  if (const Status saved = save_communication_form(f, ws_.paths.par_gen, par_gen_read_); !saved) {
    message_boxes().error(this, qstr(saved.error()));
    return;
  }
  accept();
}

bool TFParGen::pass_phrases_confirmed(const Communication_Form& f) {
  // The rows leave no free room beside or below the pass phrases, so a changed one that
  // shows is asked once more here, before anything is saved.
  const SNMP_Rows rows = mosaicor::Show_SNMP_Objects(f);
  if (rows.authentication && f.E_SNMP_Auth_Pass != shown_form_.E_SNMP_Auth_Pass &&
      !confirm_pass_phrase(this, qtr(2707), qstr(f.E_SNMP_Auth_Pass)))
    return false;
  return !(rows.privacy && f.E_SNMP_Priv_Pass != shown_form_.E_SNMP_Priv_Pass &&
           !confirm_pass_phrase(this, qtr(2709), qstr(f.E_SNMP_Priv_Pass)));
}

void TFParGen::Btn_CancelClick() {
  if (Is_Change && !message_boxes().question(this, qtr(443))) return;
  reject();
}

}  // namespace mosaicor::gui
