#include "gui/about/about_window.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "core/app/version_check.h"
#include "core/build_settings.h"
#include "core/common/xml_document.h"
#include "gui/common/open_link.h"
#include "gui/common/click_label.h"
#include "gui/common/identity.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

namespace {

constexpr int kClientWidth = 406;
constexpr int kClientHeight = 148;

// The maker's logo: drawn, so the program needs no picture file.
QPixmap logo_picture() {
  // The same size as Image2_, so the label's scaling leaves the picture as drawn.
  QPixmap picture(81, 81);
  // A new pixmap has undefined contents. It is filled before the painter starts, and the window's
  // background shows between the tiles.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QColor tiles[4] = {QColor(0x2e, 0x6d, 0xb4), QColor(0x5a, 0x9b, 0xd5), QColor(0x8c, 0x8c, 0x8c),
                           QColor(0x4a, 0x4a, 0x4a)};
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(tiles[i]);
    // i % 2 gives the column and i / 2 the row. Tile 3 starts at 42 and ends at 77 both ways,
    // which leaves a margin of 4 pixels and gaps of 3.
    painter.drawRoundedRect(QRectF(4 + (i % 2) * 38, 4 + (i / 2) * 38, 35, 35), 6, 6);
  }
  return picture;
}

QLabel* about_label(QWidget* parent, const char* name, int left, int top, const QString& text) {
  QLabel* label = place_label(parent, name, left, top);
  label->setText(text);
  fit_label(label);
  return label;
}

}  // namespace

TFAbout::TFAbout(Services services, QWidget* parent) : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("TFAbout"));
  make_fixed_window(this, kClientWidth, kClientHeight);
  QPalette dark_grey = palette();
  dark_grey.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
  // Set on the dialog, so child labels inherit the dark grey; Label4_ replaces it with blue
  // further down.
  setPalette(dark_grey);

  // The dialog is the parent and deletes the label with itself, so no delete is needed.
  Image2_ = new ClickLabel(this);
  Image2_->setObjectName(QStringLiteral("Image2"));
  Image2_->setGeometry(32, 24, 81, 81);
  Image2_->setScaledContents(true);
  Image2_->setPixmap(logo_picture());
  Image2_->setCursor(Qt::PointingHandCursor);

  QLabel* label1 = about_label(this, "Label1", 128, 24, QStringLiteral("Software Mosaicor "));
  QFont title = label1->font();
  title.setBold(true);
  title.setPixelSize(13);
  label1->setFont(title);
  // Fitted a second time because the bold 13-pixel font changes the width measured in about_label.
  fit_label(label1);
  // Created empty here; FormShow supplies the texts of this and the following labels.
  Label2_ = about_label(this, "Label2", 128, 39, QString());
  Label6_ = about_label(this, "Label6", 128, 62, QString());
  Label9_ = about_label(this, "Label9", 240, 62, QString());
  Label3_ = about_label(this, "Label3", 128, 77, QString());
  Label10_ = about_label(this, "Label10", 240, 77, QString());
  Label8_ = about_label(this, "Label8", 128, 93, QString());
  Label12_ = about_label(this, "Label12", 240, 93, QString());

  Label4_ = new ClickLabel(this);
  Label4_->setObjectName(QStringLiteral("Label4"));
  Label4_->move(297, 131);
  Label4_->setText(qstr(web_site_display()));
  // Starting from the label's current font changes the underline alone and keeps family and size.
  QFont link = Label4_->font();
  link.setUnderline(true);
  Label4_->setFont(link);
  QPalette blue = Label4_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Label4_->setPalette(blue);
  Label4_->setCursor(Qt::PointingHandCursor);
  fit_label(Label4_);

  LbButton1_ = place_button(this, "LbButton1", 32, 115, 81, 22);
  connect(LbButton1_, &QPushButton::clicked, this, &QDialog::accept);
  connect(Image2_, &ClickLabel::clicked, this, &TFAbout::Label4Click);
  connect(Label4_, &ClickLabel::clicked, this, &TFAbout::Label4Click);
  // Must come last, since it uses the labels and the button created above. It gives the dialog its
  // texts before it is first shown.
  FormShow();
}

void TFAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored, and need no refresh.
  if (!event->spontaneous()) FormShow();
}

// Only overwrites texts and refits labels, so it can run repeatedly, as it does on the first
// showing after the constructor's call.
void TFAbout::FormShow() {
  setWindowTitle(qtr(texts::own::kAboutTitle));
  Label6_->setText(qtr(texts::own::kAboutSoftwareCode));
  Label3_->setText(qtr(texts::own::kAboutVersion));
  Label8_->setText(qtr(texts::own::kAboutDocumentCode));
  LbButton1_->setText(qtr(103));  // "OK", as in the other dialogs
  for (QLabel* label : {Label6_, Label3_, Label8_}) fit_label(label);
  Image2_->show();
  Label4_->show();
  Label2_->setText(QString::fromLatin1(kProductDescription));
  Label9_->setText(qstr(std::string(build::kSoftwareCode)));
  Label10_->setText(qstr(std::string(build::kSoftwareVersion)));
  Label12_->setText(QString::fromLatin1(kManualCode));
  // The fitting follows the texts because the labels' sizes depend on them; these were empty when
  // first placed.
  for (QLabel* label : {Label2_, Label9_, Label10_, Label12_}) fit_label(label);
}

void TFAbout::Label4Click() { open_or_say(this, services_.open_url, home_page_url(build::kWebSite)); }

}  // namespace mosaicor::gui
