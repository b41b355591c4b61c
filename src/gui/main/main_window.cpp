/*
 * Builds the main window and turns clicks, timer ticks and show and close events into work on one
 * shared workspace state, ws_. The constructor runs the whole start: controls, settings, language,
 * last project, then the translated texts. Clicks meet in Btn_Click, which reaches dialogs and
 * project steps through callbacks; these are handed over after construction, so the start sequence
 * must not call them. Showing the window reads the map type that enables or disables the SNMP
 * buttons, and closing it saves the settings.
 */
#include "gui/main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QIcon>
#include <QTimer>
#include <QToolButton>

#include "core/app/version_check.h"
#include "core/build_settings.h"
#include "gui/common/open_link.h"
#include "gui/common/qt_translations.h"
#include "gui/about/about_window.h"
#include "gui/common/click_label.h"
#include "gui/common/identity.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/common/message_box.h"
#include "gui/options/soft_options_window.h"
#include "gui/project/new_project_window.h"
#include "gui/project/open_conf_window.h"
#include "core/project/par_gen.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui {

namespace {

constexpr int kClientWidth = 694;
constexpr int kStepButtonWidth = 170;
constexpr int kStepButtonHeight = 36;
// The sixth row of step buttons: the first is at 112 and rows are 44 apart, so 112 + 5 * 44 = 332.
// The window height (332 + 152 = 484) and the grey line (332 + 51 = 383) follow from it; the other
// rows hold their own numbers.
constexpr int kCreateBinTop = 332;

// `icon` names a picture of the program's own resource (src/gui/icons), at 32 pixels and
// twice that for scaled screens.
QToolButton* place_picture_button(QWidget* parent, const char* name, int left, const char* icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, 8, 50, 50);
  const QString base = QStringLiteral(":/icons/") + QString::fromLatin1(icon);
  QIcon picture(base + QStringLiteral(".png"));
  picture.addFile(base + QStringLiteral("@2x.png"), QSize(64, 64));
  button->setIcon(picture);
  button->setIconSize(QSize(32, 32));
  return button;
}

}  // namespace

TFMosaicoreFirmWare::TFMosaicoreFirmWare(const Workspace_Place& place, Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("TFMosaicoreFirmWare"));
  FormCreate(place);
}

// The order matters. Load_Language takes its folder and language from ws_, so the workspace and
// settings come first. Set_Lang needs the controls, the loaded texts and the reopened project,
// because it also writes the project name.
void TFMosaicoreFirmWare::FormCreate(const Workspace_Place& place) {
  texts::table().Load_Default_Texts();
  create_controls();
  // Fixed single border: system menu and close box only.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kCreateBinTop + 152);
  center_on_screen(this);

  set_up_workspace(ws_, place);
  load_settings(ws_);
  enable_update_timer(ws_.enable_internet && ws_.enable_update);

  setWindowTitle(QString::fromLatin1(build::kMainWindowTitle));
  L_SW_Code_->setText(qstr(std::string(build::kSoftwareCode)));
  L_SW_Desc_->setText(QString::fromLatin1(kProductDescription));
  fit_label(L_SW_Code_);
  fit_label(L_SW_Desc_);

  texts::table().Load_Language(ws_.language_folder, ws_.language);
  load_qt_translations(ws_.language);
  reopen_last_project(ws_);
  Set_Lang();
  Set_Files(ws_);
  copied_row_.clear();
}

// The widgets are children of this window, which deletes them; the pointers kept in the class own
// nothing. Step, button and tooltip texts are left to Set_Lang.
void TFMosaicoreFirmWare::create_controls() {
  L_SW_Code_ = place_label(this, "L_SW_Code", 16, 8);
  make_grey(L_SW_Code_, false, 32);
  L_SW_Desc_ = place_label(this, "L_SW_Desc", 16, 42);
  make_grey(L_SW_Desc_, true);
  L_Begin_ = place_label(this, "L_Begin", 16, 84);
  make_grey(L_Begin_, true);

  auto* shape2 = new QFrame(this);
  shape2->setObjectName(QStringLiteral("Shape2"));
  shape2->setGeometry(80, 70, 348, 36);
  shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid #c0c0c0; background: transparent; }"));
  L_Name_Conf_ = place_label(this, "L_Name_Conf", 87, 75);
  L_Name_Conf_L2_ = place_label(this, "L_Name_Conf_L2", 87, 88);

  LL_Update_ = place_label(this, "LL_Update", 208, 19);
  LL_Update_->resize(294, 17);
  LL_Update_->setTextFormat(Qt::RichText);
  LL_Update_->hide();
  connect(LL_Update_, &QLabel::linkActivated, this, &TFMosaicoreFirmWare::open_link);

  Btn_Info_ = place_picture_button(this, "Btn_Info", 516, "information");
  Btn_Opz_ = place_picture_button(this, "Btn_Opz", 574, "options");
  Btn_Close_ = place_picture_button(this, "Btn_Close", 632, "close");

  for (int k = 1; k <= 8; ++k) {
    const QByteArray name = "L_Step_" + QByteArray::number(k);
    // Labels sit 16 below the top of their row's button: k = 1 gives 128 beside the button at 112,
    // k = 6 gives 348 beside the one at 332. The hidden two are still made because Set_Lang fills
    // L_Step_[0] to L_Step_[7].
    QLabel* label = place_label(this, name.constData(), 16, 128 + 44 * (k - 1));
    make_grey(label, true);
    label->setVisible(k <= 6);  // steps 7 and 8 belong to editors this product does not offer
    L_Step_.push_back(label);
  }

  const auto step_button = [this](const char* name, int left, int top) {
    return place_button(this, name, left, top, kStepButtonWidth, kStepButtonHeight);
  };
  Btn_New_ = step_button("Btn_New", 80, 112);
  Btn_Open_ = step_button("Btn_Open", 258, 112);
  Btn_Prm_Gen_ = step_button("Btn_Prm_Gen", 80, 156);
  Btn_Set_BACnet_Access_ = step_button("Btn_Set_BACnet_Access", 80, 200);
  Btn_SNMP_Trap_ = step_button("Btn_SNMP_Trap", 80, 244);
  Btn_SNMP_MIB_ = step_button("Btn_SNMP_MIB", 80, 288);
  Btn_CreateBin_ = step_button("Btn_CreateBin", 80, kCreateBinTop);
  // Not a step: the map of the shared byte array, in the free space beside Step 4.
  Btn_Byte_Map_ = place_button(this, "Btn_Byte_Map", 258, 244, 110, kStepButtonHeight);
  // Not a step either: the as-built report, beside "SNMP MIB".
  Btn_Report_ = place_button(this, "Btn_Report", 258, 288, 110, kStepButtonHeight);
  // And the monitoring side's configuration, which the MIB's objects make.
  Btn_Monitoring_ = place_button(this, "Btn_Monitoring", 376, 288, 110, kStepButtonHeight);
  // The point-to-point checkout of the running gateway, beside "Update Device".
  Btn_Checkout_ = place_button(this, "Btn_Checkout", 258, kCreateBinTop, 110, kStepButtonHeight);

  // Tool and push buttons share one handler through their common base class, and Btn_Click tells
  // them apart by pointer. A new button must be added in both places, or its click does nothing.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           Btn_Info_, Btn_Opz_, Btn_Close_, Btn_New_, Btn_Open_, Btn_Prm_Gen_, Btn_Set_BACnet_Access_,
           Btn_SNMP_Trap_, Btn_SNMP_MIB_, Btn_CreateBin_, Btn_Byte_Map_, Btn_Report_, Btn_Monitoring_, Btn_Checkout_})
    connect(b, &QAbstractButton::clicked, this, [this, b] { Btn_Click(b); });

  auto* velmora = new ClickLabel(this);
  velmora->setObjectName(QStringLiteral("L_Velmora"));
  velmora->move(565, 348);
  velmora->setCursor(Qt::PointingHandCursor);
  QFont bold = velmora->font();
  bold.setBold(true);
  velmora->setFont(bold);
  velmora->setText(qstr(web_site_display()));
  fit_label(velmora);
  connect(velmora, &ClickLabel::clicked, this, [this] { open_or_say(this, services_.open_url, home_page_url(build::kWebSite)); });
  L_Velmora_ = velmora;

  auto* shape1 = new QFrame(this);
  shape1->setObjectName(QStringLiteral("Shape1"));
  shape1->setGeometry(10, kCreateBinTop + 51, 674, 1);
  shape1->setStyleSheet(QStringLiteral("background: #a0a0a0;"));

  Timer_Update_ = new QTimer(this);
  Timer_Update_->setObjectName(QStringLiteral("Timer_Update"));
  Timer_Update_->setInterval(kFirstCheckMs);
  connect(Timer_Update_, &QTimer::timeout, this, &TFMosaicoreFirmWare::Timer_UpdateTimer);
}

// Runs at start and on a language change. Labels are refitted after their text is set, since its
// length varies by language. SNMP tooltips and the configuration lines also depend on the window's
// state, so their own methods write them at the end.
void TFMosaicoreFirmWare::Set_Lang() {
  L_Begin_->setText(qtr(0));
  for (int k = 1; k <= 8; ++k) L_Step_[k - 1]->setText(qtr(k));
  Btn_Info_->setToolTip(qtr(12));
  Btn_Opz_->setToolTip(qtr(13));
  Btn_Close_->setToolTip(qtr(14));
  Btn_New_->setText(qtr(15));
  Btn_Open_->setText(qtr(16));
  Btn_CreateBin_->setText(qtr(17));
  Btn_Prm_Gen_->setText(qtr(20));
  Btn_Set_BACnet_Access_->setText(qtr(21));
  Btn_SNMP_Trap_->setText(qtr(42));
  Btn_SNMP_MIB_->setText(qtr(43));
  Btn_Byte_Map_->setText(qtr(texts::own::kByteMap));
  Btn_Byte_Map_->setToolTip(qtr(texts::own::kByteMapHint));
  Btn_Report_->setText(qtr(texts::own::kReportButton));
  Btn_Report_->setToolTip(qtr(texts::own::kReportButtonHint));
  Btn_Monitoring_->setText(qtr(texts::own::kMonitoringButton));
  Btn_Monitoring_->setToolTip(qtr(texts::own::kMonitoringButtonHint));
  Btn_Checkout_->setText(qtr(texts::own::kCheckoutButton));
  Btn_Checkout_->setToolTip(qtr(texts::own::kCheckoutButtonHint));
  fit_label(L_Begin_);
  for (QLabel* label : L_Step_) fit_label(label);
  explain_snmp_steps();
  show_active_configuration();
}

// The text table must already hold the new language, as nothing is loaded here. Registered windows
// are plain pointers that are not taken out again, so they must stay alive for as long as this can
// be called.
void TFMosaicoreFirmWare::Change_Language() {
  Set_Lang();
  for (LocalizedWindow* window : localized_) window->Set_Lang();
}

void TFMosaicoreFirmWare::show_active_configuration() {
  if (ws_.has_project()) {
    L_Name_Conf_->setText(qtr(11));
    L_Name_Conf_L2_->setText(qstr(ws_.project_name));
  } else {
    L_Name_Conf_->setText(qtr(9));
    L_Name_Conf_L2_->setText(qtr(10));
  }
  fit_label(L_Name_Conf_);
  fit_label(L_Name_Conf_L2_);
}

// Map type 1 enables both SNMP buttons and another value disables both. Returns the type, or -1
// after showing the read error. The tooltips are redone after setEnabled because they are chosen
// from the button's state.
int TFMosaicoreFirmWare::Select_Type() {
  const Result<int> map_type = Select_Type_Map_Type(ws_.paths.par_gen);
  if (!map_type) {
    // The two buttons keep their state.
    message_boxes().error(this, qstr(map_type.error()));
    return -1;
  }
  Btn_SNMP_Trap_->setEnabled(*map_type == 1);
  Btn_SNMP_MIB_->setEnabled(*map_type == 1);
  explain_snmp_steps();
  return *map_type;
}

// Testing one button is enough, since Select_Type gives both the same state. An empty text removes
// the tooltip of an enabled step.
void TFMosaicoreFirmWare::explain_snmp_steps() {
  // A greyed step says why and how to enable it (Qt shows a disabled button's tooltip too).
  const QString why = Btn_SNMP_Trap_->isEnabled() ? QString() : qtr(texts::own::kSnmpStepsNeedDynamicMap);
  Btn_SNMP_Trap_->setToolTip(why);
  Btn_SNMP_MIB_->setToolTip(why);
}

// The order of the tests carries a rule: branches above the has_project test work without a
// project, those below need one, so a new project step belongs below it. Step and action callbacks
// are tested first because calling an empty std::function throws; the dialogs_ ones are not, so
// attach must come before their first click.
void TFMosaicoreFirmWare::Btn_Click(QObject* button) {
  if (button == Btn_New_) {
    Create_New_Project();
  } else if (button == Btn_Open_) {
    Open_Project();
  } else if (button == Btn_Close_) {
    // Goes through closeEvent, so the settings are saved on this way out too.
    close();
  } else if (button == Btn_Info_) {
    dialogs_.about().exec();
  } else if (button == Btn_Opz_) {
    if (dialogs_.options().exec() == QDialog::Accepted) {
      if (const Status saved = Save_Setting(ws_); !saved) message_boxes().error(this, qstr(saved.error()));
      enable_update_timer(ws_.enable_internet && ws_.enable_update);
    }
  } else if (!ws_.has_project()) {
    message_boxes().error(this, qtr(18));
  } else if (button == Btn_Prm_Gen_) {
    if (steps_.communication) steps_.communication();
    Select_Type();
  } else if (button == Btn_Set_BACnet_Access_) {
    if (steps_.bacnet_access) steps_.bacnet_access();
  } else if (button == Btn_SNMP_Trap_) {
    if (steps_.snmp_access) steps_.snmp_access();
  } else if (button == Btn_SNMP_MIB_) {
    if (steps_.snmp_mib) steps_.snmp_mib();
  } else if (button == Btn_CreateBin_) {
    Update_Device();
  } else if (button == Btn_Byte_Map_) {
    if (open_byte_map_) open_byte_map_();
  } else if (button == Btn_Report_) {
    if (write_report_) write_report_();
  } else if (button == Btn_Monitoring_) {
    if (write_monitoring_) write_monitoring_();
  } else if (button == Btn_Checkout_) {
    if (open_checkout_) open_checkout_();
  }
}

void TFMosaicoreFirmWare::Create_New_Project() {
  if (dialogs_.new_project().exec() == QDialog::Accepted) show_active_configuration();
}

// The accessor is called twice but gives the same kept dialog, so Name_Conf still holds the choice
// after exec. Cancelling leaves the active project untouched.
void TFMosaicoreFirmWare::Open_Project() {
  if (dialogs_.open_conf().exec() != QDialog::Accepted) return;
  activate_project(ws_, dialogs_.open_conf().Name_Conf);
  show_active_configuration();
}

// The first tick comes after 60,000 ms, later ones every 7,200,000 ms (two hours). The new
// interval is started here and not in the callback, so a check that gets no answer does not end
// the series.
void TFMosaicoreFirmWare::Timer_UpdateTimer() {
  Timer_Update_->stop();
  services_.check_version(this, [this](bool newer) {
    if (newer) {
      LL_Update_->setText(link_html(download_page_url(build::kWebSite), qtr(19)));
      LL_Update_->show();
    } else {
      LL_Update_->hide();
    }
  });
  Timer_Update_->setInterval(kLaterChecksMs);
  Timer_Update_->start();
}

// A running timer is left alone: accepting the options 50 seconds after the start still leaves 10
// seconds to the first check, not a new minute. Once a check has run, a restart waits the two-hour
// interval.
void TFMosaicoreFirmWare::enable_update_timer(bool on) {
  if (!on) {
    Timer_Update_->stop();
  } else if (!Timer_Update_->isActive()) {
    Timer_Update_->start();
  }
}

void TFMosaicoreFirmWare::open_link(const QString& url) { open_or_say(this, services_.open_url, to_std(url)); }

// Spontaneous show events come from the window system, such as restoring a minimised window. They
// are skipped so that the map type is not read, nor its error shown, again each time.
void TFMosaicoreFirmWare::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) Select_Type();
}

// The event is accepted even when saving failed: the user sees the message and the window still
// closes.
void TFMosaicoreFirmWare::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TFMosaicoreFirmWare::FormClose() {
  if (const Status saved = Save_Setting(ws_); !saved) message_boxes().error(this, qstr(saved.error()));
}

}  // namespace mosaicor::gui
