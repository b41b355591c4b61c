#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "core/editors/bacnet_row_read.h"
#include "core/editors/discover_choices.h"

class QLabel;

namespace mosaicor::gui {

class Network_Job;

// "Read now": reads one property off the window's thread and shows the value with its data
// type, the device's error class and code, or that no answer came, in a label. Over BACnet/IP,
// or over an MS/TP trunk (`trunk`), joined for the read.
class Live_Read : public QObject {
  Q_OBJECT
 public:
  Live_Read(QLabel* line, QObject* parent);
  // `what` names the row's object and property in the line ("Analog Input 1, Present Value (85)").
  void read(const bacnet::Row_Read& target, const QString& what, const std::optional<Mstp_Link_Choice>& trunk = std::nullopt);
  bool running() const;

 private:
  QLabel* line_;
  Network_Job* job_;
};

}  // namespace mosaicor::gui
