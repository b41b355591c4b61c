#pragma once
#include <QDialog>

#include "core/connect/heartbeat_rows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mosaicor::gui {

// "Connect to SNMP": the scale of analog values, the communities of the rows to add, where
// their traps go and the read rows to mark as the devices' heartbeats. OK refuses options the
// SNMP table would not take and a heartbeat list that names no read rows.
class TFConnectSNMP : public QDialog {
  Q_OBJECT
 public:
  TFConnectSNMP(int read_rows, int write_rows, QWidget* parent = nullptr);
  // The choices (rows are the caller's).
  Connect_Options options() const;
  void accept() override;

 private:
  QComboBox* CB_Scale_;
  QComboBox* CB_Read_Community_;
  QComboBox* CB_Write_Community_;
  QLineEdit* E_Traps_To_;
  QLineEdit* E_Heartbeat_;
};

// What Connect did: rows added, write rows moved, rows left out and why, heartbeats marked.
class TFConnectSummary : public QDialog {
  Q_OBJECT
 public:
  TFConnectSummary(const Connect_Outcome& outcome, const std::vector<Heartbeat_Row>& heartbeats = {},
                   QWidget* parent = nullptr);
};

}  // namespace mosaicor::gui
