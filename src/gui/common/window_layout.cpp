#include "gui/common/window_layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

#include "app/version_check.h"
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
  button->setAutoDefault(false);
  return button;
}

void fit_label(QLabel* label) { label->adjustSize(); }

void make_fixed_window(QWidget* window, int client_width, int client_height) {
  window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window->setFixedSize(client_width, client_height);
  center_on_screen(window);
}

void make_resizable_window(QWidget* window, int client_width, int client_height) {
  window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint);
  window->setMinimumSize(client_width, client_height);
  window->resize(client_width, client_height);
  center_on_screen(window);
}

EdgeAnchors::EdgeAnchors(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

void EdgeAnchors::anchor(QWidget* control, Qt::Edges edges) {
  anchored_.push_back({control, edges, control->geometry(), window_->size()});
  apply(anchored_.back());
}

void EdgeAnchors::apply(const Anchored& a) const {
  const int dx = window_->width() - a.window.width();
  const int dy = window_->height() - a.window.height();
  QRect r = a.placed;
  if (a.edges & Qt::RightEdge) {
    if (a.edges & Qt::LeftEdge) r.setWidth(r.width() + dx);
    else r.translate(dx, 0);
  }
  if (a.edges & Qt::BottomEdge) {
    if (a.edges & Qt::TopEdge) r.setHeight(r.height() + dy);
    else r.translate(0, dy);
  }
  a.control->setGeometry(r);
}

bool EdgeAnchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize)
    for (const Anchored& a : anchored_) apply(a);
  return QObject::eventFilter(watched, event);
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
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);

  TitlePanel title{place_label(panel, "L_SW_Code", 12, 4), place_label(panel, "L_SW_Desc", 14, 34)};
  title.L_SW_Code->setText(qstr(std::string(kSoftwareCode)));
  make_grey(title.L_SW_Code, false, 24);
  fit_label(title.L_SW_Code);
  QFont bold = title.L_SW_Desc->font();
  bold.setBold(true);
  title.L_SW_Desc->setFont(bold);
  return title;
}

}  // namespace mosaicor::gui
