/*
 * Lets the user pick a project and leaves the answer in Name_Conf for the caller to read once the
 * dialog is accepted; the window itself opens no project. FormShow rebuilds SL and the list box
 * together, row for row, so a row number is also an index into SL. The selection handler and
 * FormShow take the name from there, while Btn_BrowseClick bypasses the list and stores a folder
 * path.
 */
#include "gui/project/open_conf_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/texts/own_texts.h"
#include "gui/common/message_box.h"
#include "gui/common/qt_text.h"
#include "gui/common/window_layout.h"
#include "platform/folder_attributes.h"

namespace mosaicor::gui {

namespace {

std::string choose_project_folder(QWidget* parent, const std::string& start) {
  // A cancelled dialog gives an empty string, which Btn_BrowseClick takes as no choice.
  return to_std(QFileDialog::getExistingDirectory(parent, qtr(texts::own::kBrowseProject), qstr(start)));
}

}  // namespace

TFOpenConf::TFOpenConf(const Workspace& ws, QWidget* parent)
    : QDialog(parent), ws_(ws), choose_folder_(choose_project_folder) {
  setObjectName(QStringLiteral("TFOpenConf"));
  // The only resizable dialog: the list grows with the window.
  const TitlePanel title = make_title_panel(this, 377);
  L_SW_Desc_ = title.L_SW_Desc;
  auto* panel = title.L_SW_Code->parentWidget();
  // The fixed height keeps the title panel as it is when the window grows, so the extra space goes
  // to the list, which has the stretch.
  panel->setFixedHeight(kTitlePanelHeight);

  Label1_ = new QLabel(this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  ListBox1_ = new QListWidget(this);
  ListBox1_->setObjectName(QStringLiteral("ListBox1"));
  ListBox1_->setSelectionMode(QAbstractItemView::SingleSelection);
  Btn_OK_ = new QPushButton(this);
  Btn_OK_->setObjectName(QStringLiteral("Btn_OK"));
  Btn_Cancel_ = new QPushButton(this);
  Btn_Cancel_->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Browse_ = new QPushButton(this);
  Btn_Browse_->setObjectName(QStringLiteral("Btn_Browse"));
  // An auto-default button becomes the default while it has the focus and would take Enter from
  // OK.
  Btn_Browse_->setAutoDefault(false);
  Btn_Browse_->setMinimumHeight(28);
  for (QPushButton* b : {Btn_OK_, Btn_Cancel_}) {
    b->setFixedSize(90, 28);
    b->setAutoDefault(false);
  }
  // Enter in the list (which passes the key on) opens the chosen configuration.
  Btn_OK_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(Btn_Browse_);
  buttons->addStretch();
  buttons->addWidget(Btn_OK_);
  buttons->addWidget(Btn_Cancel_);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 12);
  body->addWidget(Label1_);
  body->addWidget(ListBox1_, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addLayout(body, 1);

  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(260, 220);
  resize(377, 351);
  center_on_screen(this);

  // Any change of the selection, by mouse or keyboard, is the chosen name.
  connect(ListBox1_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when nothing is current; Name_Conf then keeps its last value.
    if (row >= 0 && row < static_cast<int>(SL.size())) Name_Conf = SL[static_cast<std::size_t>(row)];
  });
  connect(ListBox1_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(Btn_OK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_Browse_, &QPushButton::clicked, this, &TFOpenConf::Btn_BrowseClick);
  Set_Lang();
}

void TFOpenConf::Set_Lang() {
  setWindowTitle(qtr(200));
  L_SW_Desc_->setText(qtr(201));
  Label1_->setText(qtr(202));
  Btn_OK_->setText(qtr(203));
  Btn_Cancel_->setText(qtr(204));
  Btn_Browse_->setText(qtr(texts::own::kBrowseProject));
  fit_label(L_SW_Desc_);
}

void TFOpenConf::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFOpenConf::FormShow() {
  // The configurations opened last come first, most recent at the top.
  // Folders opened from outside PROJECTS show by their path while they still hold a project.
  SL = recent_first(Load_Existing_Configuration(ws_, platform::is_hidden_or_system_folder), ws_.recent_projects,
                    holds_project);
  Name_Conf.clear();
  {
    // Clearing and filling the box can change the current row, and the handler would then write
    // Name_Conf while the list is half built. The blocker ends with this scope, before the row is
    // set.
    const QSignalBlocker quiet(ListBox1_);
    ListBox1_->clear();
    for (const std::string& name : SL) ListBox1_->addItem(qstr(name));
  }
  const int found = Search_Open_Conf(SL, active_name_from_folder(ws_));
  // The active project wins, otherwise the first entry; with an empty list -1 leaves Name_Conf
  // empty.
  const int selected = found >= 0 ? found : (SL.empty() ? -1 : 0);
  if (selected >= 0) {
    ListBox1_->setCurrentRow(selected);
    // Set directly as well, since the signal comes only when the row really changes.
    Name_Conf = SL[static_cast<std::size_t>(selected)];
  }
}

void TFOpenConf::Btn_BrowseClick() {
  const std::string folder = choose_folder_(this, ws_.has_project() ? ws_.project_folder : ws_.projects_folder);
  if (folder.empty()) return;
  // Checked before accept, so after the error the dialog stays open and the earlier choice in
  // Name_Conf still holds.
  if (!holds_project(folder)) {
    message_boxes().error(this, qtr(texts::own::kNoProjectInFolder).arg(qstr(folder)));
    return;
  }
  Name_Conf = folder;
  accept();
}

}  // namespace mosaicor::gui
