#include "gui/update/boot_tcp_window.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/common/message_box.h"
#include "gui/update/boot_tcp_layout.h"
#include "core/update/update_address.h"

namespace mosaicor::gui {

namespace {

// The gateway's hardware code, after text 2301 ("Insert the IP Address of ").
constexpr const char* kDeviceName = " GW48153";

QCheckBox* place_check_box(QWidget* parent, const char* name, int left, int top) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->move(left, top);
  box->setChecked(true);  // all four on at program start, then as the user leaves them
  return box;
}

}  // namespace

using namespace boot_tcp_layout;

TFBootTCP::TFBootTCP(Workspace& ws, QWidget* parent)
    : QDialog(parent), updater_program(updater_program_path(ws.program_folder)), ws_(ws) {
  setObjectName(QStringLiteral("TFBootTCP"));
  make_fixed_window(this, kClientWidth, kClientHeight);
  L_SW_Desc_ = make_title_panel(this, kClientWidth).L_SW_Desc;
  P_Title_ = L_SW_Desc_->parentWidget();

  P_Bottom_ = new QWidget(this);
  P_Bottom_->setObjectName(QStringLiteral("P_Bottom"));
  P_Bottom_->setGeometry(0, kClientHeight - kBottomHeight, kClientWidth, kBottomHeight);
  bottom_line_ = new QFrame(P_Bottom_);
  bottom_line_->setFrameShape(QFrame::HLine);
  bottom_line_->setFrameShadow(QFrame::Sunken);
  bottom_line_->setGeometry(0, 0, kClientWidth, 2);

  create_address_page();
  create_options_page();

  M_Output_ = new QPlainTextEdit(this);
  M_Output_->setObjectName(QStringLiteral("M_Output"));
  M_Output_->setReadOnly(true);
  M_Output_->setMaximumBlockCount(kOutputLines);
  M_Output_->setGeometry(kOutputLeft, kClientHeight - kBottomHeight, kClientWidth - 2 * kOutputLeft,
                         kOutputHeight - kOutputLeft);
  M_Output_->hide();

  show_page(1);
  Set_Lang();
}

void TFBootTCP::create_address_page() {
  L_IP_Address_ = place_label(this, "L_IP_Address", kPageLeft, kAddressLabelTop);
  for (int k = 0; k < 4; ++k) {
    auto* box = new QLineEdit(QStringLiteral("0"), this);
    box->setObjectName(QStringLiteral("E_IP%1").arg(k + 1));
    box->setGeometry(kPageLeft + k * kAddressStep, kAddressTop, kAddressWidth, kAddressHeight);
    box->setAlignment(Qt::AlignRight);
    E_IP_[k] = box;
    if (k < 3) {
      box->installEventFilter(this);  // "." moves on to the next box
      L_Dot_[k] = new QLabel(QStringLiteral("."), this);
      L_Dot_[k]->setObjectName(QStringLiteral("L_Dot%1").arg(k + 1));
      L_Dot_[k]->move(kPageLeft + k * kAddressStep + kAddressWidth + 4, kAddressTop + 4);
    }
  }
  L_Ping_ = place_label(this, "L_Ping", kPageLeft, kPingLabelTop);
  Btn_Ping_ = place_button(this, "Btn_Ping", kPageLeft, kPingTop, kPingWidth, kButtonHeight);
  LPing_ = new QLabel(this);
  LPing_->setObjectName(QStringLiteral("LPing"));
  LPing_->setGeometry(kPageLeft + kPingWidth + 8, kPingTop - 2, kClientWidth - kPageLeft - kPingWidth - 16,
                      kButtonHeight + 4);
  LPing_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LPing_->setWordWrap(true);
  QFont bold = LPing_->font();
  bold.setBold(true);
  LPing_->setFont(bold);

  Btn_Cancel_ = place_button(P_Bottom_, "Btn_Cancel", kClientWidth - 2 * (kBottomButtonWidth + 8), 8,
                             kBottomButtonWidth, kButtonHeight);
  Btn_Next_ = place_button(P_Bottom_, "Btn_Next", kClientWidth - kBottomButtonWidth - 8, 8, kBottomButtonWidth,
                           kButtonHeight);
  connect(Btn_Ping_, &QPushButton::clicked, this, &TFBootTCP::Btn_PingClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_Next_, &QPushButton::clicked, this, &TFBootTCP::Btn_NextClick);
}

void TFBootTCP::create_options_page() {
  L_Options_ = place_label(this, "L_Options", kPageLeft, kAddressLabelTop);
  QFont bold = L_Options_->font();
  bold.setBold(true);
  L_Options_->setFont(bold);
  CB_Firmware_ = place_check_box(this, "CB_Firmware", kPageLeft, kOptionsTop);
  CB_Read_Firm_ = place_check_box(this, "CB_Read_Firm", kPageLeft + kIndent, kOptionsTop + kOptionStep);
  CB_Conf_ = place_check_box(this, "CB_Conf", kPageLeft, kOptionsTop + 2 * kOptionStep + kOptionGap);
  CB_Read_Conf_ = place_check_box(this, "CB_Read_Conf", kPageLeft + kIndent, kOptionsTop + 3 * kOptionStep + kOptionGap);
  // A read-back needs its write: the updater reads back what it has just sent, and without a
  // firmware image to send it fails.
  for (auto [write, read] : {std::pair{CB_Firmware_, CB_Read_Firm_}, std::pair{CB_Conf_, CB_Read_Conf_}}) {
    connect(write, &QCheckBox::toggled, read, [read](bool on) {
      if (!on) read->setChecked(false);
      read->setEnabled(on);
    });
  }

  Btn_Update_ = place_button(P_Bottom_, "Btn_Update", 8, 8, kUpdateWidth, kButtonHeight);
  PB_Busy_ = new QProgressBar(P_Bottom_);
  PB_Busy_->setObjectName(QStringLiteral("PB_Busy"));
  PB_Busy_->setRange(0, 0);  // no known end: the bar only shows that the updater works
  PB_Busy_->setTextVisible(false);
  PB_Busy_->setGeometry(kUpdateWidth + 16, 14, kClientWidth - kUpdateWidth - 24, kButtonHeight - 12);
  PB_Busy_->hide();
  connect(Btn_Update_, &QPushButton::clicked, this, &TFBootTCP::Btn_UpdateClick);
}

void TFBootTCP::Set_Lang() {
  setWindowTitle(qtr(2300));
  L_SW_Desc_->setText(qtr(2300));
  L_IP_Address_->setText(qtr(2301) + QString::fromLatin1(kDeviceName));
  L_Ping_->setText(qtr(2302));
  Btn_Ping_->setText(qtr(2303));
  Btn_Cancel_->setText(qtr(2304));
  Btn_Next_->setText(qtr(2305));
  L_Options_->setText(qtr(2306));
  CB_Firmware_->setText(qtr(2307));
  CB_Read_Firm_->setText(qtr(2308));
  CB_Conf_->setText(qtr(2309));
  CB_Read_Conf_->setText(qtr(2310));
  Btn_Update_->setText(qtr(2311));
  for (QWidget* w : std::initializer_list<QWidget*>{L_SW_Desc_, L_IP_Address_, L_Ping_, L_Options_, CB_Firmware_,
                                                    CB_Read_Firm_, CB_Conf_, CB_Read_Conf_})
    w->adjustSize();
  fit_title();
}

int TFBootTCP::title_bar_width(const QString& title) {
  constexpr int kFrameButtons = 120;  // icon, minimise/close buttons and the frame's edges
  return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kFrameButtons;
}

// A fixed-size window narrower than its title makes the window manager cut the title; the
// window widens for a longer title and keeps the layout's width otherwise.
void TFBootTCP::fit_title() {
  const int width = std::max(kClientWidth, title_bar_width(windowTitle()));
  if (width == client_width_) return;
  client_width_ = width;
  P_Title_->resize(width, P_Title_->height());
  P_Bottom_->resize(width, P_Bottom_->height());
  bottom_line_->resize(width, bottom_line_->height());
  M_Output_->resize(width - 2 * kOutputLeft, M_Output_->height());
  Btn_Cancel_->move(width - 2 * (kBottomButtonWidth + 8), Btn_Cancel_->y());
  Btn_Next_->move(width - kBottomButtonWidth - 8, Btn_Next_->y());
  PB_Busy_->resize(width - kUpdateWidth - 24, PB_Busy_->height());
  setFixedSize(width, height());
  if (!M_Output_->isVisible()) place_ping_result();
}

void TFBootTCP::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFBootTCP::FormShow() {
  show_output_pane(false);
  show_page(1);
  LPing_->clear();
  LPing_->setToolTip({});
  place_ping_result();
  // The last device address, or before any update the project's own gateway address.
  const Valid_IP_Result last = Valid_IP(update_start_address(ws_.ip_address, ws_.paths.par_gen));
  if (last.ok)
    for (int k = 0; k < 4; ++k) E_IP_[k]->setText(qstr(last.parts[k]));
  L_IP_Address_->setText(qtr(2301) + QString::fromLatin1(kDeviceName));
  L_IP_Address_->adjustSize();
  Esegui_Ping = false;
  E_IP_[0]->setFocus();
}

void TFBootTCP::show_page(int page) {
  const bool first = page == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{L_IP_Address_, L_Ping_, Btn_Ping_, LPing_, Btn_Cancel_, Btn_Next_})
    w->setVisible(first);
  for (QLineEdit* box : E_IP_) box->setVisible(first);
  for (QLabel* dot : L_Dot_) dot->setVisible(first);
  for (QWidget* w : std::initializer_list<QWidget*>{L_Options_, CB_Firmware_, CB_Read_Firm_, CB_Conf_, CB_Read_Conf_,
                                                    Btn_Update_})
    w->setVisible(!first);
}

bool TFBootTCP::on_options_page() const { return Btn_Update_->isVisibleTo(this); }

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
    for (int k = 0; k < 3; ++k) {
      if (watched != E_IP_[k]) continue;
      QLineEdit* next = E_IP_[k + 1];
      // Tab focus selects the next box's text, so the next part replaces it as typed.
      if (next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
      return true;  // the dot is never typed into the first three boxes
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::string TFBootTCP::typed_address() const {
  return to_std(E_IP_[0]->text() + '.' + E_IP_[1]->text() + '.' + E_IP_[2]->text() + '.' + E_IP_[3]->text());
}

Update_Options TFBootTCP::options() const {
  return {CB_Firmware_->isChecked(), CB_Read_Firm_->isChecked(), CB_Conf_->isChecked(), CB_Read_Conf_->isChecked()};
}

void TFBootTCP::Btn_NextClick() {
  if (!Esegui_Ping) {
    message_boxes().error(this, qtr(2315));
    return;
  }
  show_page(2);
  // The address as it stands now; a box changed after the ping is taken as it is.
  ws_.ip_address = typed_address();
}

void TFBootTCP::closeEvent(QCloseEvent* event) {
  // The updater's wait takes no input: the window stays until it ends or the limit passes.
  if (updater_running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFBootTCP::reject() {
  if (!updater_running_) QDialog::reject();
}

}  // namespace mosaicor::gui
