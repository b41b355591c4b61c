// Page 2's Update: builds the updater's nine fields and runs TCP_48153_Update. The window
// keeps painting and shows the updater's output while it waits, but takes no input until
// the updater ends or the wait limit passes; a program still running then keeps running.
#include <QCoreApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include "core/texts/own_texts.h"
#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"
#include "gui/update/boot_tcp_layout.h"
#include "gui/update/boot_tcp_window.h"

namespace mosaicor::gui {

using namespace boot_tcp_layout;

void TFBootTCP::Btn_UpdateClick() {
  if (updater_running_) return;
  // A mistyped address is refused here rather than handed to the updater.
  const Valid_IP_Result ip = Valid_IP(typed_address());
  if (!ip.ok) {
    message_boxes().error(this, qtr(2314));
    return;
  }
  const std::string address = ip.parts[0] + "." + ip.parts[1] + "." + ip.parts[2] + "." + ip.parts[3];
  const Result<Updater_Command_Line> line =
      Update_Command_Line(address, options(), Bank_Type_Update, ws_.master_folder, ws_.project_folder);
  if (!line) {
    message_boxes().error(this, qstr(line.error()));
    return;
  }

  show_output_pane(true);
  M_Output_->clear();
  append_output(QStringLiteral("> ") + qstr(updater_program) + ' ' + qstr(line->text()));
  platform::Start_Options start;
  start.wait_limit = updater_wait_limit;
  start.on_output = [this](platform::Output_Stream, std::string_view text) {
    append_output(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  start.between_polls = [] { QCoreApplication::processEvents(); };
  set_updater_running(true);
  const platform::Start_Outcome run = platform::Start_Program(updater_program, line->arguments(), start);
  set_updater_running(false);

  // The exit status is not examined: the updater reports its own result in its output.
  switch (run.end) {
    case platform::Program_End::Not_Started:
      append_output(qstr(run.error));
      message_boxes().error(this, qstr(run.error));
      break;
    case platform::Program_End::Still_Running:
      append_output(qtr(texts::own::kUpdaterStillRunning)
                        .arg(QStringLiteral("TCP_48153_Update"))
                        .arg(static_cast<double>(updater_wait_limit.count()) / 1000.0));
      break;
    case platform::Program_End::Ended:
      break;
  }
}

void TFBootTCP::set_updater_running(bool running) {
  updater_running_ = running;
  PB_Busy_->setVisible(running);
  for (QWidget* w : std::initializer_list<QWidget*>{Btn_Update_, CB_Firmware_, CB_Conf_}) w->setEnabled(!running);
  // A read-back box stays disabled while its write box is clear.
  CB_Read_Firm_->setEnabled(!running && CB_Firmware_->isChecked());
  CB_Read_Conf_->setEnabled(!running && CB_Conf_->isChecked());
  if (running) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void TFBootTCP::show_output_pane(bool shown) {
  const int extra = shown ? kOutputHeight : 0;
  setFixedSize(client_width_, kClientHeight + extra);
  P_Bottom_->move(0, kClientHeight - kBottomHeight + extra);
  M_Output_->setVisible(shown);
}

void TFBootTCP::append_output(const QString& line) {
  M_Output_->appendPlainText(line);
  M_Output_->verticalScrollBar()->setValue(M_Output_->verticalScrollBar()->maximum());
}

}  // namespace mosaicor::gui
