/*
 * Builds the pixel-placed parts the windows share: named labels and buttons, a fixed-size frame
 * centred on the primary screen, and the white heading panel. The Qt parent given to each control
 * owns it, so callers keep plain pointers and delete nothing. make_title_panel is put together
 * from the smaller helpers and leaves the description empty, for the window to fill and then fit.
 */
#include "gui/common/window_layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "core/build_settings.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui {

QLabel* place_label(QWidget* parent, const char* name, int left, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  return label;
}

QPushButton* place_button(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, top, width, height);
  // In a QDialog a focused auto-default button takes Enter over from the button set as default.
  button->setAutoDefault(false);
  return button;
}

void fit_label(QLabel* label) { label->adjustSize(); }

void make_fixed_window(QWidget* window, int client_width, int client_height) {
  window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Set before centring, which reads the window's size.
  window->setFixedSize(client_width, client_height);
  center_on_screen(window);
}

void center_on_screen(QWidget* window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

void make_grey(QLabel* label, bool bold, int pixel_size) {
  QFont font = label->font();
  font.setBold(bold);
  // 0 keeps the size the font already has.
  if (pixel_size > 0) font.setPixelSize(pixel_size);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  label->setPalette(palette);
}

TitlePanel make_title_panel(QWidget* window, int width) {
  auto* panel = new QWidget(window);
  panel->setObjectName(QStringLiteral("P_Title"));
  panel->setGeometry(0, 0, width, kTitlePanelHeight);
  // Without this a child widget paints no background and the white would not show.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);

  TitlePanel title{place_label(panel, "L_SW_Code", 12, 4), place_label(panel, "L_SW_Desc", 14, 34)};
  title.L_SW_Code->setText(qstr(std::string(build::kSoftwareCode)));
  make_grey(title.L_SW_Code, false, 24);
  // Fitted after text and font are set, since adjustSize measures with both.
  fit_label(title.L_SW_Code);
  QFont bold = title.L_SW_Desc->font();
  bold.setBold(true);
  title.L_SW_Desc->setFont(bold);
  return title;
}

}  // namespace mosaicor::gui
