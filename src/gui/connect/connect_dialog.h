#pragma once
#include <QDialog>

#include "core/connect/connect_rows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mosaicor::gui {

// "Connect to SNMP": the scale of analog values, the communities of the rows to add and
// where their traps go. OK refuses options the SNMP table would not take.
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
};

// What Connect did: rows added, write rows moved, rows left out and why.
class TFConnectSummary : public QDialog {
  Q_OBJECT
 public:
  TFConnectSummary(const Connect_Outcome& outcome, QWidget* parent = nullptr);
};

}  // namespace mosaicor::gui
