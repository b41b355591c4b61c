/*
 * Builds a table of the project's checkout points, runs the checks over BACnet and SNMP on a job
 * thread, and saves the outcome. Showing the window loads a plan; Start copies the ticked write
 * tests and the gateway into a run, whose snapshots are posted back and matched to table rows by
 * key. The end of the run fills sheet_, which is written to the project folder and kept for Save.
 * Table rows, shown_ and the plan's lists must keep the same order: reads, then writes, then the
 * rows that cannot be checked.
 */
#include "gui/checkout/checkout_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/app/workspace.h"
#include "core/common/atomic_file.h"
#include "core/common/clock_text.h"
#include "core/common/ip_endpoint.h"
#include "core/common/paths.h"
#include "core/common/strings.h"
#include "core/report/report_html.h"
#include "core/texts/own_texts.h"
#include "gui/bacnet/network_job.h"
#include "gui/common/qt_text.h"
#include "gui/common/message_box.h"
#include "platform/bacnet_session.h"
#include "platform/bacnet_port.h"
#include "platform/checkout_driver.h"

namespace mosaicor::gui {
namespace {

namespace own = texts::own;
using checkout::Verdict;

// The order is that of the table and of kHeaders. The columns from kResult to the last are
// coloured as one range, so a new column among them is coloured too.
enum Column { kWriteTest, kPoint, kObject, kBacnet, kDevice, kResult, kExpected, kGot, kTime, kNote, kColumns };
constexpr int kHeaders[kColumns] = {own::kCheckoutColWriteTest, own::kCheckoutColPoint,    own::kCheckoutColObject,
                                    own::kCheckoutColBacnet,    own::kCheckoutColDevice,   own::kCheckoutColResult,
                                    own::kCheckoutColExpected,  own::kCheckoutColGot,      own::kCheckoutColTime,
                                    own::kCheckoutColNote};

// A negative index means the verdict has no text, and the cell stays empty.
QString verdict_text(Verdict v) {
  const int index = checkout::verdict_text_index(v);
  return index < 0 ? QString() : qtr(index);
}

// A read and a write test can share a key; the suffix keeps them apart in the row map. Key "A 3"
// gives "A 3" for the read and "A 3/w" for the write test.
QString row_key(const std::string& key, bool write_test) { return qstr(key) + (write_test ? QStringLiteral("/w") : QString()); }

// A cancelled dialog gives an empty string, which Btn_SaveClick takes as no file chosen.
std::string choose_sheet_file(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, qtr(own::kCheckoutTitle), QString(), qtr(own::kCheckoutSaveFilter)).toStdString();
}

}  // namespace

TFCheckout::TFCheckout(const Workspace& ws, QWidget* parent)
    : QDialog(parent), choose_file(choose_sheet_file), ws_(ws), job_(new Network_Job(this)) {
  setObjectName(QStringLiteral("TFCheckout"));
  resize(1000, 520);
  auto* top = new QHBoxLayout;
  L_Gateway_ = new QLabel(this);
  E_Gateway_ = new QLineEdit(this);
  E_Gateway_->setObjectName(QStringLiteral("E_Gateway"));
  top->addWidget(L_Gateway_);
  top->addWidget(E_Gateway_, 1);
  T_Points_ = new QTableWidget(0, kColumns, this);
  T_Points_->setObjectName(QStringLiteral("T_Points"));
  T_Points_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  T_Points_->verticalHeader()->hide();
  T_Points_->horizontalHeader()->setStretchLastSection(true);
  L_Summary_ = new QLabel(this);
  L_Summary_->setObjectName(QStringLiteral("L_Summary"));
  auto* buttons = new QHBoxLayout;
  Btn_Start_ = new QPushButton(this);
  Btn_Start_->setObjectName(QStringLiteral("Btn_Start"));
  Btn_Cancel_ = new QPushButton(this);
  Btn_Cancel_->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Save_ = new QPushButton(this);
  Btn_Save_->setObjectName(QStringLiteral("Btn_Save"));
  Btn_Close_ = new QPushButton(this);
  Btn_Close_->setObjectName(QStringLiteral("Btn_Close"));
  buttons->addWidget(L_Summary_, 1);
  for (QPushButton* b : {Btn_Start_, Btn_Cancel_, Btn_Save_, Btn_Close_}) {
    // Keeps Enter in the gateway field from pressing a button, which a QDialog would otherwise do
    // with an auto-default one.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(T_Points_, 1);
  layout->addLayout(buttons);
  connect(Btn_Start_, &QPushButton::clicked, this, &TFCheckout::Btn_StartClick);
  // Only asks the run to stop; the buttons change once it has ended, in finished().
  connect(Btn_Cancel_, &QPushButton::clicked, this, [this] { job_->cancel(); });
  connect(Btn_Save_, &QPushButton::clicked, this, &TFCheckout::Btn_SaveClick);
  // Close goes through reject(), so it cannot close the window during a run.
  connect(Btn_Close_, &QPushButton::clicked, this, &TFCheckout::reject);
  Btn_Cancel_->setEnabled(false);
  Btn_Save_->setEnabled(false);
  Set_Lang();
}

TFCheckout::~TFCheckout() = default;

bool TFCheckout::running() const { return job_->running(); }

void TFCheckout::Set_Lang() {
  setWindowTitle(qtr(own::kCheckoutTitle));
  L_Gateway_->setText(qtr(own::kCheckoutGateway));
  Btn_Start_->setText(qtr(own::kCheckoutStart));
  Btn_Cancel_->setText(qtr(own::kCheckoutCancel));
  Btn_Save_->setText(qtr(own::kCheckoutSave));
  Btn_Close_->setText(qtr(own::kCheckoutClose));
  QStringList headers;
  for (int h : kHeaders) headers << qtr(h);
  T_Points_->setHorizontalHeaderLabels(headers);
}

// Each showing loads the plan afresh, so changes to the project are picked up. During a run the
// table is left alone, because the results still to come are matched to its rows.
void TFCheckout::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!running()) load_plan();
}

// During a run the first request only cancels and leaves the window open; it takes another one,
// after the run has ended, to close it.
void TFCheckout::reject() {
  // The run puts back what its write tests took before the window may close.
  if (running()) {
    job_->cancel();
    return;
  }
  QDialog::reject();
}

// Empties the table and builds it from the project's documents. When no plan can be made, plan_ is
// null, Start is disabled and the summary gives the reason.
void TFCheckout::load_plan() {
  Set_Lang();
  T_Points_->setRowCount(0);
  shown_.clear();
  L_Summary_->clear();
  Btn_Save_->setEnabled(false);
  Result<checkout::Checkout_Plan> plan = checkout::make_checkout_plan(load_project_documents(ws_.project_folder));
  if (!plan) {
    plan_.reset();
    Btn_Start_->setEnabled(false);
    L_Summary_->setText(qstr(plan.error()));
    return;
  }
  // Const and shared: a run holds its own pointer, so its plan stays alive and unchanged whatever
  // plan_ points to later.
  plan_ = std::make_shared<const checkout::Checkout_Plan>(std::move(*plan));
  Btn_Start_->setEnabled(true);
  // An address already in the field is kept when the plan is loaded again.
  if (E_Gateway_->text().isEmpty()) E_Gateway_->setText(qstr(ipv4_text(plan_->settings.snmp_ip)));
  // Adds a table row and its shown_ entry together, so an index in shown_ is also the table row.
  // Every cell gets an item, since later code uses item() without a null check.
  const auto add = [this](const checkout::Point_Result& p, bool box) {
    const int row = T_Points_->rowCount();
    T_Points_->insertRow(row);
    for (int c = 0; c < kColumns; ++c) T_Points_->setItem(row, c, new QTableWidgetItem);
    if (box) {
      auto* check = new QCheckBox(T_Points_);
      check->setObjectName(QStringLiteral("CB_Write_Test_%1").arg(row));
      T_Points_->setCellWidget(row, kWriteTest, check);
    }
    T_Points_->item(row, kPoint)->setText(qstr(p.key));
    T_Points_->item(row, kObject)->setText(qstr(p.object));
    T_Points_->item(row, kBacnet)->setText(qstr(p.bacnet));
    T_Points_->item(row, kDevice)->setText(qstr(p.device));
    shown_.push_back(p);
  };
  for (const auto& c : plan_->reads) add(checkout::pending_point(*plan_, c), false);
  for (const auto& c : plan_->writes) add(checkout::pending_point(*plan_, c), true);
  // These rows get no shown_ entry, so they have to come last. With 3 reads and 2 writes, shown_
  // covers rows 0 to 4 and these begin at row 5.
  for (const checkout::Unchecked_Row& u : plan_->unchecked) {
    const int row = T_Points_->rowCount();
    T_Points_->insertRow(row);
    for (int c = 0; c < kColumns; ++c) T_Points_->setItem(row, c, new QTableWidgetItem);
    T_Points_->item(row, kPoint)->setText(qstr(std::string(map_table_name(u.table)) + " " + std::to_string(u.row)));
    T_Points_->item(row, kObject)->setText(qstr(u.name));
    T_Points_->item(row, kResult)->setText(qtr(own::kCheckoutNotCheckable));
    T_Points_->item(row, kNote)->setText(qstr(u.reason));
    for (int c = 0; c < kColumns; ++c) T_Points_->item(row, c)->setForeground(Qt::gray);
  }
  T_Points_->resizeColumnsToContents();
}

void TFCheckout::Btn_StartClick() {
  if (!plan_ || running()) return;
  const auto gateway = platform::parse_endpoint(E_Gateway_->text().trimmed().toStdString(), 161);
  if (!gateway) {
    message_boxes().error(this, qtr(own::kCheckoutBadGateway).arg(qstr(gateway.error())));
    return;
  }
  // The ticks are read here, on the window's thread, and the run gets a copy. One ticked write
  // adds the row of each of its targets.
  checkout::Run_Choice choice;
  for (std::size_t i = 0; i < plan_->writes.size(); ++i) {
    // Writes follow the reads in the table: with 3 reads, the write at index 1 has its box in row
    // 4.
    const auto* box = qobject_cast<QCheckBox*>(T_Points_->cellWidget(static_cast<int>(plan_->reads.size() + i), kWriteTest));
    if (box && box->isChecked())
      for (const checkout::Bacnet_End& t : plan_->writes[i].targets) choice.write_rows.push_back(t.row);
  }
  // Clears what an earlier run left, in the checkable rows only; the others keep their reason and
  // grey text.
  for (int row = 0; row < static_cast<int>(shown_.size()); ++row)
    for (int c : {kResult, kExpected, kGot, kTime, kNote}) {
      T_Points_->item(row, c)->setText({});
      T_Points_->item(row, c)->setBackground(QBrush());
    }
  platform::Snmp_Manager_Options snmp;
  snmp.host = gateway->host_text();
  snmp.port = gateway->port;
  snmp.version = platform::default_snmp_version(plan_->access);
  snmp.user = plan_->access.user;
  snmp.max_in_flight = choice.window;
  // Also empties the points of the last run, and finished() tells by empty points that a run could
  // not start.
  sheet_ = {};
  sheet_.date = iso8601_local_now();
  sheet_.gateway = gateway->text();
  sheet_.unchecked = plan_->unchecked;
  Btn_Start_->setEnabled(false);
  Btn_Save_->setEnabled(false);
  Btn_Cancel_->setEnabled(true);
  L_Summary_->setText(qtr(own::kCheckoutRunning));
  std::shared_ptr<const checkout::Checkout_Plan> plan = plan_;
  auto results = std::make_shared<std::vector<checkout::Point_Result>>();
  job_->start(
      [this, plan, choice, snmp, results](const std::atomic<bool>& cancel) {
        checkout::Checkout_Run run(*plan, choice);
        platform::Bacnet_Session session;
        const std::optional<platform::Session_Failure> failed = session.open(window_session());
        auto manager = platform::Snmp_Manager::open(snmp);
        // Either failure ends the work with the results still empty. The reason is posted before
        // the closing step is queued, so it is in the summary by the time finished() runs.
        if (failed || !manager) {
          const std::string why = failed ? failed->port : manager.error();
          job_->post([this, why] { L_Summary_->setText(qstr(why)); });
          return;
        }
        bacnet::Client client(session.link(), {std::chrono::milliseconds(1000), 1, 32, 5});
        // The callback runs on the job's thread and must not touch widgets. It posts a copy of the
        // results, because the run goes on changing its own.
        platform::drive_checkout(run, client, **manager, cancel, [&] {
          std::vector<checkout::Point_Result> now = run.results();
          job_->post([this, now] { show_results(now); });
        });
        *results = run.results();
      },
      [this, results] {
        // Shows the final results once more, so the table agrees with the sheet whatever the last
        // snapshot held.
        show_results(*results);
        sheet_.points = *results;
        finished();
      });
}

// Fills in the rows that have a verdict. It can be called again with the same or fuller results,
// as each call overwrites the cells.
void TFCheckout::show_results(const std::vector<checkout::Point_Result>& results) {
  std::map<QString, int> rows;
  for (int r = 0; r < static_cast<int>(shown_.size()); ++r) rows[row_key(shown_[r].key, shown_[r].write_test)] = r;
  for (const checkout::Point_Result& p : results) {
    const auto it = rows.find(row_key(p.key, p.write_test));
    // A pending point keeps its blank cells, and a key without a row is passed over.
    if (it == rows.end() || p.verdict == Verdict::Pending) continue;
    const int row = it->second;
    T_Points_->item(row, kResult)->setText(verdict_text(p.verdict));
    T_Points_->item(row, kExpected)->setText(qstr(p.expected));
    T_Points_->item(row, kGot)->setText(qstr(p.got));
    T_Points_->item(row, kTime)->setText(QString::number(p.seconds, 'f', 2));
    T_Points_->item(row, kNote)->setText(qstr(p.note));
    // Pending points were skipped above, so every verdict other than a pass turns the row red.
    const QColor colour = p.verdict == Verdict::Pass ? QColor(0xCC, 0xFF, 0xCC) : QColor(0xFF, 0xCC, 0xCC);
    for (int c = kResult; c < kColumns; ++c) T_Points_->item(row, c)->setBackground(colour);
  }
}

// Runs on the window's thread after the work has ended, whether it was completed, cancelled or
// could not start.
void TFCheckout::finished() {
  Btn_Start_->setEnabled(plan_ != nullptr);
  Btn_Cancel_->setEnabled(false);
  if (sheet_.points.empty()) return;  // the run could not start: the summary says why
  Btn_Save_->setEnabled(true);
  T_Points_->resizeColumnsToContents();
  // The total counts all points of the run, so one without a pass lowers the share: 7 passes among
  // 9 points give 7 and 9.
  const auto passed = std::count_if(sheet_.points.begin(), sheet_.points.end(),
                                    [](const checkout::Point_Result& p) { return p.verdict == Verdict::Pass; });
  L_Summary_->setText(qtr(own::kCheckoutSummary).arg(passed).arg(sheet_.points.size()));
  // The results go into the project folder without asking. If that fails the user is told, and
  // Save still works because sheet_ is kept.
  const std::string path = join_path(ws_.project_folder, checkout::kCheckoutResultsFile);
  if (Status s = write_file_atomically(path, checkout::results_file_text(sheet_)); !s)
    message_boxes().error(this, qstr(path + ": " + s.error()));
}

void TFCheckout::Btn_SaveClick() {
  const std::string path = choose_file ? choose_file(this) : std::string();
  if (path.empty()) return;
  // The ending decides the format in either case: "sheet.csv" and "sheet.CSV" give CSV, any other
  // name HTML. The length is tested first because a shorter path would make size() - 4 wrap around
  // and substr throw.
  const bool csv = path.size() >= 4 && upper_ascii(path.substr(path.size() - 4)) == ".CSV";
  const std::string name = path_text(file_path(ws_.project_folder).filename());
  if (Status s = write_file_atomically(path, csv ? checkout::checkout_csv(sheet_) : checkout_sheet_html(sheet_, name)); !s)
    message_boxes().error(this, qstr(path + ": " + s.error()));
}

}  // namespace mosaicor::gui
