#pragma once

// The transmitter information dialog (TfrmInfoRadio): the record read from a transmitter, its
// settable part (test alarm interval, limit, test alarm function, power save) and OK, which
// writes it back while the waiting dialog waits for the transmitter. The dialog is a view of
// core's TransmitterInfoDialog; its link is its own, on the Zix's port, and is closed whenever
// the dialog closes. Created once and reused: it shows the last record read until a new one is.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <string>

#include "core/link/clock.h"
#include "core/link/serial_port.h"
#include "core/link/transmitter_flows.h"
#include "core/link/zix_link.h"
#include "core/session/prompter.h"
#include "core/strings/string_table.h"

namespace vyn::ui {

class TfrmReceiveRadio;

class TfrmInfoRadio : public QDialog {
  Q_OBJECT

 public:
  // `prompter` shows the flows' boxes (null: message boxes over this dialog); `receive_radio`
  // is the waiting dialog; `parent` the editor, over which the dialog is centred. `port` must
  // outlive the dialog.
  TfrmInfoRadio(const StringTable& strings, SerialPort& port, Clock& clock, ZixTraceSink* trace,
                Prompter* prompter, TfrmReceiveRadio& receive_radio, QWidget* parent = nullptr);
  ~TfrmInfoRadio() override;

  // What bbtnInfoRadioPosClick does after the editor's button: the code box's text of
  // `position` checked, the Zix's version asked on `version_link` (the editor's), the record
  // read on this dialog's link and, when the flow says so, this dialog shown modally.
  InfoReadOutcome ReadAndShow(ZixLink& version_link, const std::string& box_text, int position);

  const TransmitterInfoDialog& state() const { return state_; }
  ZixLink& link() { return link_; }

 public slots:
  // Writes the settable values to the transmitter; the dialog closes unless a value is refused
  // or the Zix is missing.
  void btnOKClick();
  // Also the click of cbInfoPowerSaveMode.
  void cbInfoEnableTestAlarmFunctionClick();
  // FormClose: the link is closed with the dialog.
  void done(int result) override;

 protected:
  // FormShow: centred over the editor.
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the state in the controls.
  void Mirror();

  const StringTable& strings_;
  ZixLink link_;
  std::unique_ptr<Prompter> own_prompter_;
  Prompter* prompter_;
  TfrmReceiveRadio& receive_radio_;
  TransmitterInfoDialog state_;

  QGroupBox* gbxInfoParameters_;
  QLabel* lblInfoRadioCode_;
  QLineEdit* edtInfoRadioCode_;
  QCheckBox* cbInfoEnableTestAlarmFunction_;
  QLabel* lblInfoTestAlarmInterval_;
  QLineEdit* edtInfoTestAlarmInterval_;
  QLabel* lblInfoMaxNoTestAlarms_;
  QLineEdit* edtInfoMaxNoTestAlarms_;
  QCheckBox* cbInfoPowerSaveMode_;
  QLabel* lblUserAlarmCount_;
  QLineEdit* edtUserAlarmCount_;
  QLabel* lblInfoProgramVersion_;
  QLineEdit* edtInfoProgramVersion_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
  QTimer* tmrPollZixInfo_;
};

}  // namespace vyn::ui
