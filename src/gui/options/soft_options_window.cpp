/*
 * Runs the options dialog on working copies: FormShow fills the boxes and Language_In_Use from the
 * workspace when the window is shown, and Btn_OKClick writes them back. The language page shows
 * SL_Languages in pages of six, with Show_Page as the current page; Create_Lang_List fills the
 * list, and LangClick turns page and slot into an index in it. Picking a language changes the
 * loaded texts at once, while the stored setting waits for OK. The connection page enables its
 * controls through Update_CheckBox.
 */
#include "gui/options/soft_options_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "core/app/version_check.h"
#include "core/build_settings.h"
#include "gui/common/open_link.h"
#include "gui/common/qt_translations.h"
#include "gui/common/click_label.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "gui/common/message_box.h"
#include "gui/options/language_list.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui {

namespace {

constexpr int kClientWidth = 509;
constexpr int kClientHeight = 373;
constexpr int kFlagSize = 48;

// Left and top of the picture and of the label of each slot on the Language page.
struct SlotPlace {
  int picture_left, picture_top, label_left, label_top;
};
// The order follows the slot numbers: 1 to 3 go down the left column and 4 to 6 down the right.
// The count must match the six slots that create_language_page builds.
constexpr std::array<SlotPlace, 6> kSlots = {{{24, 40, 80, 56},
                                              {26, 94, 80, 110},
                                              {24, 148, 80, 164},
                                              {254, 40, 310, 56},
                                              {254, 94, 310, 110},
                                              {254, 148, 310, 164}}};

QCheckBox* place_check_box(QWidget* parent, const char* name, int left, int top) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->move(left, top);
  return box;
}

}  // namespace

TFSoftOptions::TFSoftOptions(Workspace& ws, Services services, std::function<void()> change_language,
                             QWidget* parent)
    : QDialog(parent), ws_(ws), services_(std::move(services)), change_language_(std::move(change_language)) {
  setObjectName(QStringLiteral("TFSoftOptions"));
  make_fixed_window(this, kClientWidth, kClientHeight);
  L_SW_Desc_ = make_title_panel(this, kClientWidth).L_SW_Desc;

  PC_Options_ = new QTabWidget(this);
  PC_Options_->setObjectName(QStringLiteral("PC_Options"));
  PC_Options_->setGeometry(6, 62, kClientWidth - 12, 266);
  // The three pages are made without a parent because addTab takes them over; their titles stay
  // empty until Set_Lang.
  TS_Language_ = new QWidget;
  TS_Language_->setObjectName(QStringLiteral("TS_Language"));
  TS_Con_Options_ = new QWidget;
  TS_Con_Options_->setObjectName(QStringLiteral("TS_Con_Options"));
  TS_Soft_Settings_ = new QWidget;
  TS_Soft_Settings_->setObjectName(QStringLiteral("TS_Soft_Settings"));
  PC_Options_->addTab(TS_Language_, QString());
  PC_Options_->addTab(TS_Con_Options_, QString());
  PC_Options_->addTab(TS_Soft_Settings_, QString());
  create_language_page(TS_Language_);
  create_connection_page(TS_Con_Options_);
  create_settings_page(TS_Soft_Settings_);

  // From the right edge: Cancel covers 407 to 503 and leaves 6 pixels, OK covers 305 to 401 and
  // leaves 6 before Cancel.
  Btn_OK_ = place_button(this, "Btn_OK", kClientWidth - 204, 336, 96, 28);
  Btn_Cancel_ = place_button(this, "Btn_Cancel", kClientWidth - 102, 336, 96, 28);
  connect(Btn_OK_, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because Set_Lang writes to widgets of all three pages, which must exist by then.
  Set_Lang();
}

void TFSoftOptions::create_language_page(QWidget* page) {
  L_Sel_Lang_ = place_label(page, "L_Sel_Lang", 12, 12);
  QFont bold = L_Sel_Lang_->font();
  bold.setBold(true);
  L_Sel_Lang_->setFont(bold);
  for (int k = 0; k < 6; ++k) {
    const QByteArray n = QByteArray::number(k + 1);
    I_L_[k] = new ClickLabel(page);
    I_L_[k]->setObjectName(QString::fromLatin1("I_L" + n));
    I_L_[k]->setGeometry(kSlots[k].picture_left, kSlots[k].picture_top, kFlagSize, kFlagSize);
    I_L_[k]->setAlignment(Qt::AlignCenter);
    I_L_[k]->setCursor(Qt::PointingHandCursor);
    L_L_[k] = new ClickLabel(page);
    L_L_[k]->setObjectName(QString::fromLatin1("L_L" + n));
    L_L_[k]->move(kSlots[k].label_left, kSlots[k].label_top);
    L_L_[k]->setCursor(Qt::PointingHandCursor);
    // The slot number passed on counts from 1, like the object names, while the arrays count from
    // 0; k is captured by value because the loop variable is gone when a click arrives.
    connect(I_L_[k], &ClickLabel::clicked, this, [this, k] { LangClick(k + 1); });
    connect(L_L_[k], &ClickLabel::clicked, this, [this, k] { LangClick(k + 1); });
  }
  Btn_Prev_ = place_button(page, "Btn_Prev", 12, 204, 110, 28);
  Btn_Next_ = place_button(page, "Btn_Next", 379, 205, 110, 28);
  L_Page_Lang_ = place_label(page, "L_Page_Lang", 220, 212);
  connect(Btn_Prev_, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
  connect(Btn_Next_, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });
}

void TFSoftOptions::create_connection_page(QWidget* page) {
  CB_En_Con_ = place_check_box(page, "CB_En_Con", 16, 16);
  CB_Update_ = place_check_box(page, "CB_Update", 16, 44);
  Btn_Check_Update_ = place_button(page, "Btn_Check_Update", 16, 80, 200, 28);
  LL_Check_Update_ = place_label(page, "LL_Check_Update", 16, 124);
  LL_Check_Update_->hide();
  connect(Btn_Check_Update_, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
  connect(LL_Check_Update_, &QLabel::linkActivated, this,
          [this](const QString& url) { open_or_say(this, services_.open_url, to_std(url)); });
  // The clicked signal is not emitted by setChecked, so FormShow has to call Update_CheckBox
  // itself.
  for (QCheckBox* box : {CB_En_Con_, CB_Update_})
    connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
}

void TFSoftOptions::create_settings_page(QWidget* page) {
  CB_Soft_Set_Jump_Table_ = place_check_box(page, "CB_Soft_Set_Jump_Table", 16, 16);
  CB_DoubleClick_Auto_Size_ = place_check_box(page, "CB_DoubleClick_Auto_Size", 16, 44);
  for (QCheckBox* box : {CB_Soft_Set_Jump_Table_, CB_DoubleClick_Auto_Size_})
    connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
}

void TFSoftOptions::Set_Lang() {
  setWindowTitle(qtr(300));
  L_SW_Desc_->setText(qtr(301));
  PC_Options_->setTabText(0, qtr(302));
  PC_Options_->setTabText(1, qtr(303));
  PC_Options_->setTabText(2, qtr(319));
  L_Sel_Lang_->setText(qtr(304));
  // A placeholder: Update_Lang_Page and LangClick put in the real page numbers.
  L_Page_Lang_->setText(qtr(305) + QStringLiteral("1") + qtr(306) + QStringLiteral("1"));
  Btn_Prev_->setText(qtr(307));
  Btn_Next_->setText(qtr(308));
  CB_En_Con_->setText(qtr(309));
  CB_Update_->setText(qtr(310));
  Btn_Check_Update_->setText(qtr(311));
  // At least its designed 200 pixels, wider when a translation needs it.
  Btn_Check_Update_->resize(std::max(200, Btn_Check_Update_->sizeHint().width()), Btn_Check_Update_->height());
  Btn_OK_->setText(qtr(312));
  Btn_Cancel_->setText(qtr(313));
  CB_Soft_Set_Jump_Table_->setText(qtr(320));
  CB_DoubleClick_Auto_Size_->setText(qtr(321));
  // Widgets placed at fixed positions do not grow with their text, so a longer translation would
  // be cut off without this.
  for (QWidget* w : std::initializer_list<QWidget*>{L_SW_Desc_, L_Sel_Lang_, L_Page_Lang_, CB_En_Con_, CB_Update_,
                                                    CB_Soft_Set_Jump_Table_, CB_DoubleClick_Auto_Size_})
    w->adjustSize();
}

void TFSoftOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when the window is restored
  // from its icon; running FormShow then would throw away choices not yet confirmed.
  if (!event->spontaneous()) FormShow();
}

void TFSoftOptions::FormShow() {
  // A working copy: LangClick changes it, and ws_.language follows in Btn_OKClick.
  Language_In_Use = ws_.language;
  Create_Lang_List();
  LL_Check_Update_->hide();
  PC_Options_->setCurrentWidget(TS_Language_);
  CB_En_Con_->setChecked(ws_.enable_internet);
  CB_Update_->setChecked(ws_.enable_update);
  CB_Soft_Set_Jump_Table_->setChecked(ws_.jump_next_field);
  CB_DoubleClick_Auto_Size_->setChecked(ws_.auto_size_columns);
  Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List() {
  SL_Languages = list_language_files(ws_.language_folder);
  Show_Page = 1;
  Update_Lang_Page(Show_Page);
}

void TFSoftOptions::show_selected_language() {
  L_Sel_Lang_->setText(qtr(304) + qstr(Language_In_Use));
  L_Sel_Lang_->adjustSize();
}

void TFSoftOptions::show_page_label(int page, int pages) {
  L_Page_Lang_->setText(qtr(305) + QString::number(page) + qtr(306) + QString::number(pages));
  L_Page_Lang_->adjustSize();
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
  const int n = static_cast<int>(SL_Languages.size());
  const int pages = page_count(n);
  show_selected_language();
  if (n == 0) {
    // No language file at all: slot 1 says so; there are no pages to count or turn.
    L_Page_Lang_->hide();
    Btn_Prev_->hide();
    Btn_Next_->hide();
    for (int k = 1; k <= 6; ++k) {
      I_L_[k - 1]->hide();
      // A click on this message does nothing, since LangClick finds index 0 outside the empty
      // list.
      L_L_[k - 1]->setVisible(k == 1);
    }
    L_L_[0]->setText(qtr(texts::own::kNoLanguageFiles));
    L_L_[0]->adjustSize();
    return;
  }
  L_Page_Lang_->show();
  show_page_label(Num_Page, pages);
  Btn_Prev_->setVisible(Num_Page != 1);
  Btn_Next_->setVisible(Num_Page != pages);
  // With 8 files page_count gives (8 + 5) / 6 = 2 pages, and page 2 fills 8 - 6 = 2 slots, so
  // slots 3 to 6 are hidden.
  const int m = slots_on_page(n, Num_Page);
  for (int k = 1; k <= 6; ++k) {
    const bool shown = k == 1 || m >= k;
    I_L_[k - 1]->setVisible(shown);
    L_L_[k - 1]->setVisible(shown);
  }
  for (int k = 1; k <= m; ++k) {
    // Slot 1 of page 2 reads index (2 - 1) * 6 + 0 = 6, the seventh file.
    const std::string& file = SL_Languages[static_cast<std::size_t>((Num_Page - 1) * 6 + (k - 1))];
    // Four characters can be cut because list_language_files keeps only names longer than that.
    const std::string name = file.substr(0, file.size() - 4);
    L_L_[k - 1]->setText(qstr(name));
    L_L_[k - 1]->adjustSize();
    const std::string picture = flag_picture(ws_.language_folder, name);
    QPixmap flag;
    if (!picture.empty() && flag.load(qstr(picture))) {
      I_L_[k - 1]->setPixmap(flag.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
      // The loop above has already shown this slot; without a usable picture it is emptied, so no
      // flag of an earlier page remains, and only the name is left to click.
      I_L_[k - 1]->clear();
      I_L_[k - 1]->hide();
    }
  }
}

void TFSoftOptions::Btn_NextClick(bool next) {
  const int pages = page_count(static_cast<int>(SL_Languages.size()));
  // Show_Page stays from 1 to the page count; with an empty list the count is 0 and neither test
  // passes, so it stays 1.
  if (next && pages >= Show_Page + 1) ++Show_Page;
  if (!next && Show_Page - 1 > 0) --Show_Page;
  Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
  const std::size_t index = static_cast<std::size_t>((Show_Page - 1) * 6 + (slot - 1));
  if (index >= SL_Languages.size()) return;  // an empty slot selects nothing
  const std::string& file = SL_Languages[index];
  const std::string chosen = file.substr(0, file.size() - 4);
  const QString question = qtr(316) + qstr(Language_In_Use) + qtr(317) + qstr(chosen) + qtr(318);
  if (!message_boxes().question(this, question)) return;

  Language_In_Use = chosen;
  // The settings keep their language until OK; only the texts change now.
  std::string loading = chosen;
  // The table is loaded before change_language_ runs, so texts that it sets again come from the
  // new language.
  texts::table().Load_Language(ws_.language_folder, loading);
  load_qt_translations(loading);
  change_language_();
  // Set_Lang writes the bare caption and page 1 of 1 into these two labels, so the language and
  // the page are put back after change_language_, which may have run it.
  show_selected_language();
  show_page_label(Show_Page, page_count(static_cast<int>(SL_Languages.size())));
}

void TFSoftOptions::Update_CheckBox() {
  if (CB_En_Con_->isChecked()) {
    CB_Update_->setEnabled(true);
  } else {
    CB_Update_->setEnabled(false);
    Btn_Check_Update_->setEnabled(false);
  }
  // CB_Update_ keeps its tick while disabled, so both conditions are needed: with CB_En_Con_ off
  // and CB_Update_ ticked the button must stay off.
  Btn_Check_Update_->setEnabled(CB_Update_->isEnabled() && CB_Update_->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
  // The result shows when the site has answered; the window stays usable meanwhile.
  services_.check_version(this, [this](bool newer) {
    if (newer) {
      // Rich text is needed for the link to be clickable; the other answer uses plain text, so its
      // characters are shown as they are. The format is set both times because the next check
      // reuses the label.
      LL_Check_Update_->setTextFormat(Qt::RichText);
      LL_Check_Update_->setText(link_html(download_page_url(build::kWebSite), qtr(314)));
    } else {
      LL_Check_Update_->setTextFormat(Qt::PlainText);
      LL_Check_Update_->setText(qtr(315));
    }
    LL_Check_Update_->adjustSize();
    LL_Check_Update_->show();
  });
}

void TFSoftOptions::Btn_OKClick() {
  ws_.language = Language_In_Use;
  ws_.enable_internet = CB_En_Con_->isChecked();
  ws_.enable_update = CB_Update_->isChecked();  // also when the box is disabled
  ws_.jump_next_field = CB_Soft_Set_Jump_Table_->isChecked();
  ws_.auto_size_columns = CB_DoubleClick_Auto_Size_->isChecked();
  accept();  // the main window saves the settings and sets its timer
}

}  // namespace mosaicor::gui
