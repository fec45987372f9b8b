/*
 * A modal window that lists the configurations in the default directory, loads the chosen one into
 * its own image, and takes an ID number, with a write button and an exit button. It owns its Zix
 * link and its transfer progress bar. RunTransfer disables the window's controls while a transfer
 * runs. During that time transfer_running_ makes a configuration choice and Exit do nothing and
 * makes closing cancel the transfer. FlowContext and TransferBoxes hand the window's image, its
 * link and the progress-aware prompter to the device flows.
 */
#include "ui/guided/basic_prog_window.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "core/image/codecs.h"
#include "core/strings/message_ids.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/window_placement.h"
#include "ui/editor/transfer_progress.h"

namespace vyn::ui {

namespace {
constexpr int kCaption = 12001;
constexpr int kSelectConfiguration = 12002;
constexpr int kWhatAlarmCode = 12003;
constexpr int kWriteToVyn = 12007;
constexpr int kExit = 14001;
}  // namespace

// FormCreate must run before the progress object is made, because the progress object takes
// pbTransfer_. Without a prompter from the environment, a Qt one is made on this window and its
// status bar. The transfer prompter wraps whichever prompter is used, so it is made last.
BasicProgWindow::BasicProgWindow(const BasicProgEnvironment& environment, const char* name,
                                 QWidget* parent)
    : QDialog(parent),
      strings_(environment.strings),
      session_(environment.session),
      folders_(environment.folders),
      clock_(environment.clock),
      link_(std::make_unique<ZixLink>(environment.port, environment.clock)),
      prompter_(environment.prompter) {
  setObjectName(name);
  setModal(true);
  FormCreate();
  progress_ = std::make_unique<TransferProgress>(pbTransfer_, environment.trace);
  link_->SetTrace(progress_.get());
  if (!prompter_) {
    own_prompter_ = std::make_unique<QtPrompter>(this, sbStatus_, strings_);
    prompter_ = own_prompter_.get();
  }
  transfer_prompter_ = std::make_unique<TransferPrompter>(*prompter_, *progress_);
}

BasicProgWindow::~BasicProgWindow() = default;

void BasicProgWindow::FormCreate() {
  gbxBasicProg_ = new QGroupBox(this);
  gbxBasicProg_->setObjectName("gbxBasicProg");
  lblSelectConfiguration_ = new QLabel(gbxBasicProg_);
  lblSelectConfiguration_->setObjectName("lblSelectConfiguration");
  lblSelectConfiguration_->setWordWrap(true);
  cmbConfiguration_ = new QComboBox(gbxBasicProg_);
  cmbConfiguration_->setObjectName("cmbConfiguration");
  lblWhatAlarmCode_ = new QLabel(gbxBasicProg_);
  lblWhatAlarmCode_->setObjectName("lblWhatAlarmCode");
  lblWhatAlarmCode_->setWordWrap(true);
  edtAlarmCode_ = new QLineEdit(gbxBasicProg_);
  edtAlarmCode_->setObjectName("edtAlarmCode");
  // The box takes at most kIdNumberMaxLength characters.
  edtAlarmCode_->setMaxLength(static_cast<int>(kIdNumberMaxLength));
  // edtAlarmCodeKeyPress: only the characters of an ID number, typed or pasted.
  edtAlarmCode_->setValidator(new KeyFilterValidator(AcceptsAlarmCodeKey, edtAlarmCode_));
  lblSelectConfiguration_->setBuddy(cmbConfiguration_);
  lblWhatAlarmCode_->setBuddy(edtAlarmCode_);

  // The labels and the two input boxes each span both columns; column 1 stretches with the window.
  fields_ = new QGridLayout(gbxBasicProg_);
  fields_->addWidget(lblSelectConfiguration_, 0, 0, 1, 2);
  fields_->addWidget(cmbConfiguration_, 1, 0, 1, 2);
  fields_->addWidget(lblWhatAlarmCode_, 2, 0, 1, 2);
  fields_->addWidget(edtAlarmCode_, 3, 0, 1, 2);
  fields_->setColumnStretch(1, 1);

  // The button grid holds only the write button; Exit gets a row of its own, pushed to the right.
  buttons_ = new QGridLayout;
  btnWriteToVyn_ = AddButton("btnWriteToVyn");
  buttons_->addWidget(btnWriteToVyn_, 0, 0);
  btnExit_ = AddButton("btnExit");
  auto* exit_row = new QHBoxLayout;
  exit_row->addStretch(1);
  exit_row->addWidget(btnExit_);

  sbStatus_ = new QStatusBar(this);
  sbStatus_->setObjectName("sbStatus");
  sbStatus_->setSizeGripEnabled(false);
  pbTransfer_ = new QProgressBar(sbStatus_);
  pbTransfer_->setObjectName("pbTransfer");
  pbTransfer_->setMaximumWidth(160);
  pbTransfer_->setTextVisible(false);
  pbTransfer_->hide();
  sbStatus_->addPermanentWidget(pbTransfer_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbxBasicProg_);
  layout->addLayout(buttons_);
  layout->addLayout(exit_row);
  layout->addWidget(sbStatus_);
  // With no bottom margin, the status bar sits on the window's lower edge.
  layout->setContentsMargins(11, 11, 11, 0);

  // activated fires only on a user's choice, not on setCurrentIndex, so ListConfigurations calls
  // the change handler itself after selecting the first entry.
  connect(cmbConfiguration_, &QComboBox::activated, this, &BasicProgWindow::cmbConfigurationChange);
  // Enter in the ID number box writes at once.
  connect(edtAlarmCode_, &QLineEdit::returnPressed, this, &BasicProgWindow::btnWriteToVynClick);
  connect(btnWriteToVyn_, &QPushButton::clicked, this, &BasicProgWindow::btnWriteToVynClick);
  connect(btnExit_, &QPushButton::clicked, this, &BasicProgWindow::btnExitClick);
  edtAlarmCode_->clear();
}

QPushButton* BasicProgWindow::AddButton(const char* name) {
  auto* button = new QPushButton(this);
  button->setObjectName(name);
  // Enter belongs to the ID number box, which writes; no button takes it over.
  button->setAutoDefault(false);
  return button;
}

void BasicProgWindow::SetTexts() {
  setWindowTitle(UiText(strings_, kCaption));
  lblSelectConfiguration_->setText(UiText(strings_, kSelectConfiguration));
  lblWhatAlarmCode_->setText(UiText(strings_, kWhatAlarmCode));
  btnWriteToVyn_->setText(UiText(strings_, kWriteToVyn));
  btnExit_->setText(UiText(strings_, kExit));
}

// The texts and the configuration list are set again at each showing, so a changed default
// directory is picked up. The list is made only after the base showing and centring, because an
// empty list closes the window through the event loop.
void BasicProgWindow::showEvent(QShowEvent* event) {
  SetTexts();
  prompter_->SetStatus("");
  adjustSize();
  QDialog::showEvent(event);
  CentreOnScreen(this);
  edtAlarmCode_->setFocus();
  ListConfigurations();
}

void BasicProgWindow::ListConfigurations() {
  cmbConfiguration_->clear();
  // The configuration counts as not loaded until a choice has been loaded successfully.
  configuration_loaded_ = false;
  for (const std::string& name : ConfigurationNames(folders_.DefaultDirectory))
    cmbConfiguration_->addItem(QString::fromStdString(name));
  if (cmbConfiguration_->count() > 0) {
    cmbConfiguration_->setCurrentIndex(0);
    cmbConfigurationChange();
    return;
  }
  prompter_->ShowMessage(MessageKind::kInformation, strings_.Text(msg::kNoConfigurationFound),
                         MessageButtons::kOk);
  // The window closes once it is up: a window being shown cannot end its own showing.
  QTimer::singleShot(0, this, &BasicProgWindow::btnExitClick);
}

// The path is empty when nothing is selected. Otherwise it is the default directory, a slash, then
// the shown name; for example, folder /cfg and entry a.vyn give /cfg/a.vyn.
std::string BasicProgWindow::SelectedConfiguration() const {
  if (cmbConfiguration_->currentIndex() < 0) return {};
  return folders_.DefaultDirectory + "/" + cmbConfiguration_->currentText().toStdString();
}

void BasicProgWindow::cmbConfigurationChange() {
  if (transfer_running_) return;
  // The choice is ignored while a transfer runs, so the image stays as it was.
  // configuration_loaded_ records whether the load succeeded.
  configuration_loaded_ = LoadConfiguration(SelectedConfiguration(), data_, *prompter_, strings_);
}

// The ID number is cleared so the next showing starts with an empty box. During a transfer, Exit
// does nothing.
void BasicProgWindow::btnExitClick() {
  if (transfer_running_) return;
  edtAlarmCode_->clear();
  QDialog::reject();
}

// Escape and the close box land here. During a transfer they cancel it instead of closing the
// window; otherwise they act as Exit.
void BasicProgWindow::reject() {
  if (transfer_running_) {
    CancelTransfer();
    return;
  }
  btnExitClick();
}

// A second call while a transfer runs is ignored. The write and exit buttons are direct children
// of the window, so the search finds them; the same list is enabled again afterwards, and the
// progress bar is hidden.
void BasicProgWindow::RunTransfer(const std::function<void()>& transfer) {
  if (transfer_running_) return;
  transfer_running_ = true;
  // Nothing can be started, chosen or typed while a transfer runs (a server exchange lets the
  // window handle its events meanwhile).
  gbxBasicProg_->setEnabled(false);
  const QList<QPushButton*> buttons = findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
  for (QPushButton* button : buttons) button->setEnabled(false);
  transfer();
  progress_->Hide();
  for (QPushButton* button : buttons) button->setEnabled(true);
  gbxBasicProg_->setEnabled(true);
  transfer_running_ = false;
}

// Device flows work on the window's own image, so a write uses the configuration last loaded from
// the list.
DeviceFlowContext BasicProgWindow::FlowContext(Prompter& prompter, EventPump& pump) {
  return {data_, session_, *link_, prompter, pump, clock_, strings_};
}

Prompter& BasicProgWindow::TransferBoxes() { return *transfer_prompter_; }

}  // namespace vyn::ui
