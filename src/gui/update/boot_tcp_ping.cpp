// Page 1's Ping: echoes until the device has answered twice or 10 s have passed.
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "gui/common/qt_text.h"
#include "gui/update/boot_tcp_layout.h"
#include "gui/update/boot_tcp_window.h"

namespace mosaicor::gui {

void TFBootTCP::Btn_PingClick() {
  Esegui_Ping = false;
  ping_ = 0;
  // The loop handles the window's messages between its waits; a second click on Ping
  // must not start a ping inside this one.
  Btn_Ping_->setEnabled(false);
  const platform::Echo_Function send = echo;
  const platform::Echo_Function recorded = [this, send](const std::string& host, std::chrono::milliseconds timeout) {
    const platform::Echo_Outcome e = send ? send(host, timeout) : platform::Icmp_Echo(host, timeout);
    if (e.result != platform::Echo_Result::Error) ping_ = e.result == platform::Echo_Result::Answered ? 1 : 2;
    return e;
  };
  // The host is the four boxes as typed; the echo itself tells an unusable address.
  const platform::Ping_Outcome outcome =
      platform::Ping_Device(typed_address(), [] { QCoreApplication::processEvents(); }, ping_limits, recorded);
  Btn_Ping_->setEnabled(true);
  Esegui_Ping = outcome.state == platform::Ping_State::Found;
  show_ping_result(qstr(outcome.message()), Esegui_Ping);
}

void TFBootTCP::show_ping_result(const QString& text, bool found) {
  QPalette palette = LPing_->palette();
  palette.setColor(QPalette::WindowText, found ? QColor(0, 128, 0) : QColor(Qt::red));
  LPing_->setPalette(palette);
  LPing_->setText(text);
  LPing_->setToolTip(text);  // an error's reason may be longer than the label
  place_ping_result();
}

void TFBootTCP::place_ping_result() {
  using namespace boot_tcp_layout;
  // Beside the Ping button while the text fits there; a longer one (what to change so that
  // this user can ping) gets the page's width below it and the window grows to show it whole.
  const QRect beside(kPageLeft + kPingWidth + 8, kPingTop - 2, client_width_ - kPageLeft - kPingWidth - 16,
                     kButtonHeight + 4);
  int extra = 0;
  if (LPing_->text().isEmpty() || LPing_->heightForWidth(beside.width()) <= beside.height()) {
    LPing_->setGeometry(beside);
  } else {
    const int top = kPingTop + kButtonHeight + 6;
    const int width = client_width_ - 2 * kPageLeft;
    const int height = LPing_->heightForWidth(width);
    LPing_->setGeometry(kPageLeft, top, width, height);
    extra = std::max(0, top + height + 6 - (kClientHeight - kBottomHeight));
  }
  setFixedSize(client_width_, kClientHeight + extra);
  P_Bottom_->move(0, kClientHeight - kBottomHeight + extra);
}

}  // namespace mosaicor::gui
