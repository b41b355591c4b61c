#pragma once
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "core/checkout/checkout_sheet.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mosaicor {
struct Workspace;
}

namespace mosaicor::gui {

class Network_Job;

// "Checkout...": every point of the project's byte map proved on the running gateway (the
// core's checkout run, driven off the window's thread by platform::drive_checkout). The table
// fills in while it runs; a Write test box per write point, off by default. The results go
// into the project folder when the run ends; Save writes the sheet as HTML or CSV.
class TFCheckout : public QDialog {
  Q_OBJECT
 public:
  TFCheckout(const Workspace& ws, QWidget* parent = nullptr);
  ~TFCheckout() override;

  // Reads the project again and lists its points (called on every showing).
  void load_plan();
  // What Save asks for; tests put their own file in.
  std::function<std::string(QWidget*)> choose_file;

  QLineEdit* gateway() const { return E_Gateway_; }
  QTableWidget* table() const { return T_Points_; }
  QPushButton* start_button() const { return Btn_Start_; }
  QPushButton* cancel_button() const { return Btn_Cancel_; }
  bool running() const;
  const checkout::Checkout_Sheet& sheet() const { return sheet_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void Btn_StartClick();
  void Btn_SaveClick();
  void show_results(const std::vector<checkout::Point_Result>& results);
  void finished();
  void Set_Lang();

  const Workspace& ws_;
  std::shared_ptr<const checkout::Checkout_Plan> plan_;
  checkout::Checkout_Sheet sheet_;
  std::vector<checkout::Point_Result> shown_;  // the table's points, in plan order
  QLabel* L_Gateway_;
  QLineEdit* E_Gateway_;
  QTableWidget* T_Points_;
  QLabel* L_Summary_;
  QPushButton* Btn_Start_;
  QPushButton* Btn_Cancel_;
  QPushButton* Btn_Save_;
  QPushButton* Btn_Close_;
  Network_Job* job_;
};

}  // namespace mosaicor::gui
