/*
 * Builds and drives the transmitter information dialog. The constructor lays out the read-only and
 * editable boxes and connects edits and clicks so that state_ changes first and is then shown
 * again through Mirror. ReadAndShow and btnOKClick each pass the link, the prompter, the strings
 * and a wait on the waiting dialog to a core read or write flow that fills or uses state_. The
 * outcomes of those flows decide whether the dialog opens or closes. Every close goes through
 * done, which closes the link.
 */
#include "ui/link/frm_info_radio.h"

#include <QFormLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/app/dialog_parts.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/window_placement.h"
#include "ui/link/frm_receive_radio.h"

namespace vyn::ui {
namespace {

// Captions from the string table.
constexpr int kCaption = 13721;
constexpr int kParametersCaption = 13722;
constexpr int kRadioCodeCaption = 13723;
constexpr int kTestAlarmFunctionCaption = 13724;
constexpr int kIntervalCaption = 13725;
constexpr int kLimitCaption = 13726;
constexpr int kUserAlarmCountCaption = 13727;
constexpr int kProgramVersionCaption = 13728;
constexpr int kPowerSaveCaption = 13729;

// Sets the control's form name and returns the widget, so creation and naming fit in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, bool read_only) {
  auto* box = Named(new QLineEdit(parent), name);
  box->setReadOnly(read_only);
  return box;
}

// The number boxes take digits only (typing, Backspace and pasting alike), three at most.
void TakeDigitsOnly(QLineEdit* box) {
  box->setMaxLength(static_cast<int>(kInfoBoxLength));
  // The box parents the validator, so it is deleted with the box. The pattern accepts empty text,
  // so a box may be cleared.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
}

void ShowText(QLineEdit* box, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // Skipping an unchanged text leaves the cursor where it is.
  if (box->text() != shown) box->setText(shown);
}

}  // namespace

TfrmInfoRadio::TfrmInfoRadio(const StringTable& strings, SerialPort& port, Clock& clock,
                             ZixTraceSink* trace, Prompter* prompter,
                             TfrmReceiveRadio& receive_radio, QWidget* parent)
    : QDialog(parent),
      strings_(strings),
      link_(port, clock),
      prompter_(prompter),
      receive_radio_(receive_radio) {
  setObjectName("frmInfoRadio");
  setModal(true);
  setWindowTitle(UiText(strings, kCaption));
  link_.SetTrace(trace);
  // Without a given prompter, the dialog makes its own over itself and keeps ownership. From here
  // on prompter_ is never null.
  if (!prompter_) {
    own_prompter_ = std::make_unique<QtPrompter>(this, nullptr, strings);
    prompter_ = own_prompter_.get();
  }

  gbxInfoParameters_ =
      Named(new QGroupBox(UiText(strings, kParametersCaption), this), "gbxInfoParameters");
  auto* form = new QFormLayout(gbxInfoParameters_);
  // The labels are parented to the group box, the same as the boxes beside them.
  const auto label = [this](int caption, const char* name) {
    return Named(new QLabel(UiText(strings_, caption), gbxInfoParameters_), name);
  };
  lblInfoRadioCode_ = label(kRadioCodeCaption, "lblInfoRadioCode");
  edtInfoRadioCode_ = MakeBox(gbxInfoParameters_, "edtInfoRadioCode", true);
  form->addRow(lblInfoRadioCode_, edtInfoRadioCode_);
  cbInfoEnableTestAlarmFunction_ =
      Named(new QCheckBox(UiText(strings, kTestAlarmFunctionCaption), gbxInfoParameters_),
            "cbInfoEnableTestAlarmFunction");
  form->addRow(cbInfoEnableTestAlarmFunction_);
  lblInfoTestAlarmInterval_ = label(kIntervalCaption, "lblInfoTestAlarmInterval");
  edtInfoTestAlarmInterval_ = MakeBox(gbxInfoParameters_, "edtInfoTestAlarmInterval", false);
  form->addRow(lblInfoTestAlarmInterval_, edtInfoTestAlarmInterval_);
  lblInfoMaxNoTestAlarms_ = label(kLimitCaption, "lblInfoMaxNoTestAlarms");
  lblInfoMaxNoTestAlarms_->setWordWrap(true);
  edtInfoMaxNoTestAlarms_ = MakeBox(gbxInfoParameters_, "edtInfoMaxNoTestAlarms", false);
  form->addRow(lblInfoMaxNoTestAlarms_, edtInfoMaxNoTestAlarms_);
  cbInfoPowerSaveMode_ = Named(
      new QCheckBox(UiText(strings, kPowerSaveCaption), gbxInfoParameters_), "cbInfoPowerSaveMode");
  form->addRow(cbInfoPowerSaveMode_);
  lblUserAlarmCount_ = label(kUserAlarmCountCaption, "lblUserAlarmCount");
  edtUserAlarmCount_ = MakeBox(gbxInfoParameters_, "edtUserAlarmCount", true);
  form->addRow(lblUserAlarmCount_, edtUserAlarmCount_);
  lblInfoProgramVersion_ = label(kProgramVersionCaption, "lblInfoProgramVersion");
  edtInfoProgramVersion_ = MakeBox(gbxInfoParameters_, "edtInfoProgramVersion", true);
  form->addRow(lblInfoProgramVersion_, edtInfoProgramVersion_);
  // The count is only shown: no limit cuts what the transmitter reports.
  for (QLineEdit* box : {edtInfoTestAlarmInterval_, edtInfoMaxNoTestAlarms_}) TakeDigitsOnly(box);
  for (QLineEdit* box : {edtInfoTestAlarmInterval_, edtInfoMaxNoTestAlarms_, edtUserAlarmCount_})
    box->setMaximumWidth(60);
  for (QLineEdit* box : {edtInfoRadioCode_, edtInfoProgramVersion_}) box->setMaximumWidth(60);

  // What the user types is the dialog's state at once; the check boxes run their handler.
  connect(edtInfoTestAlarmInterval_, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_.interval = text.toStdString(); });
  connect(edtInfoMaxNoTestAlarms_, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_.limit = text.toStdString(); });
  // Both check boxes share one handler, which reads both of them. A click on either one updates
  // both fields of state_.
  for (QCheckBox* box : {cbInfoEnableTestAlarmFunction_, cbInfoPowerSaveMode_}) {
    connect(box, &QCheckBox::clicked, this, &TfrmInfoRadio::cbInfoEnableTestAlarmFunctionClick);
  }

  const OkCancelRow buttons = MakeOkCancelRow(strings, "btnOK", this);
  btnOK_ = buttons.ok;
  btnCancel_ = buttons.cancel;
  btnOK_->setDefault(true);
  connect(btnOK_, &QPushButton::clicked, this, &TfrmInfoRadio::btnOKClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbxInfoParameters_);
  layout->addLayout(buttons.row);

  // The timer is parented to the dialog and only given its interval here. It is handed to each
  // QtTransmitterWait below.
  tmrPollZixInfo_ = new QTimer(this);
  tmrPollZixInfo_->setObjectName("tmrPollZixInfo");
  tmrPollZixInfo_->setInterval(static_cast<int>(kTransmitterPollMs));
  // Makes the controls show the initial state_ before anything has been read.
  Mirror();
}

TfrmInfoRadio::~TfrmInfoRadio() = default;

InfoReadOutcome TfrmInfoRadio::ReadAndShow(ZixLink& version_link, const std::string& box_text,
                                           int position) {
  // A fresh wait is made for each call, on the shared waiting dialog and this dialog's timer.
  QtTransmitterWait wait(receive_radio_, *tmrPollZixInfo_);
  const InfoReadOutcome outcome =
      ReadTransmitterInfo({link_, *prompter_, strings_, wait}, version_link, box_text,
                          std::to_string(position), state_);
  // Mirror comes before exec, so the dialog opens showing the record just read. exec blocks until
  // done, and the outcome is returned only after that.
  Mirror();
  if (outcome.ShowsDialog()) exec();
  return outcome;
}

void TfrmInfoRadio::btnOKClick() {
  QtTransmitterWait wait(receive_radio_, *tmrPollZixInfo_);
  const InfoWriteOutcome outcome =
      WriteTransmitterInfo({link_, *prompter_, strings_, wait}, state_);
  // When the outcome does not close the dialog, it stays open with the user's values still in
  // state_.
  if (outcome.ClosesDialog()) accept();
}

void TfrmInfoRadio::cbInfoEnableTestAlarmFunctionClick() {
  state_.test_alarm = cbInfoEnableTestAlarmFunction_->isChecked();
  state_.power_save = cbInfoPowerSaveMode_->isChecked();
  // Core adjusts state_ after the clicks, for example whether the interval and limit boxes are
  // enabled. Mirror then shows the result.
  TestAlarmFunctionClicked(state_);
  Mirror();
}

void TfrmInfoRadio::done(int result) {
  // OK's accept and Cancel both end here, so the link is closed before the dialog finishes
  // closing.
  link_.Close();
  QDialog::done(result);
}

void TfrmInfoRadio::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring runs after the base showEvent, over the parent widget.
  CentreOver(this, parentWidget());
}

void TfrmInfoRadio::Mirror() {
  ShowText(edtInfoRadioCode_, state_.radio_code);
  ShowText(edtInfoTestAlarmInterval_, state_.interval);
  ShowText(edtInfoMaxNoTestAlarms_, state_.limit);
  ShowText(edtUserAlarmCount_, state_.user_alarm_count);
  ShowText(edtInfoProgramVersion_, state_.version);
  cbInfoEnableTestAlarmFunction_->setChecked(state_.test_alarm);
  cbInfoPowerSaveMode_->setChecked(state_.power_save);
  cbInfoPowerSaveMode_->setEnabled(state_.power_save_enabled);
  cbInfoPowerSaveMode_->setVisible(state_.power_save_visible);
  // The list's type is spelled out because a braced list of QLabel* and QLineEdit* would not
  // deduce a single element type.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{lblInfoTestAlarmInterval_, edtInfoTestAlarmInterval_,
                                       lblInfoMaxNoTestAlarms_, edtInfoMaxNoTestAlarms_}) {
    widget->setEnabled(state_.settings_enabled);
  }
}

}  // namespace vyn::ui
