#pragma once

// The waiting dialog (TfrmReceiveRadio): asks the installer to trigger a transmitter while the
// calling window's timer polls the Zix. The dialog has no state of its own: the timer's tick
// ends it with OK (or Abort when the transmitter reports a failure), the abort button with
// Abort. QtTransmitterWait is core's waiting dialog seam with this dialog and a window's timer.

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/link/transmitter_flows.h"
#include "core/strings/string_table.h"

namespace vyn::ui {

class TfrmReceiveRadio : public QDialog {
  Q_OBJECT

 public:
  // The modal results: OK from a tick, Abort from the abort button or a failing transmitter;
  // the window's close box gives Rejected.
  static constexpr int kResultOk = QDialog::Accepted;
  static constexpr int kResultAbort = 3;

  explicit TfrmReceiveRadio(const StringTable& strings, QWidget* parent = nullptr);

  // The prompt (lblAction); its "\r\n" are line breaks.
  void SetPrompt(const std::string& prompt);
  QString prompt() const { return lblAction_->text(); }

 public slots:
  void btbtnAbortClick();

 protected:
  // FormShow: centred on the screen, the group's and the note's texts, the prompt and the note
  // 58 % as wide as the group.
  void showEvent(QShowEvent* event) override;
  // Escape is the abort button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const StringTable& strings_;
  QGroupBox* gbxReceiveRadio_;
  QLabel* lblAction_;
  QLabel* lblNote_;
  QLabel* imgTransmitter_;
  QPushButton* btbtnAbort_;
};

// Runs the waiting dialog modally with `timer` (tmrPollZix of the editor, tmrPollZixInfo of the
// information dialog) started at 500 ms before and stopped after: every timeout is one tick,
// and the tick's decision ends the dialog. Between ticks the dialog's event loop runs, so it
// stays responsive; a tick that is still running when the next timeout comes is not reentered.
class QtTransmitterWait : public TransmitterWait {
 public:
  QtTransmitterWait(TfrmReceiveRadio& dialog, QTimer& timer) : dialog_(dialog), timer_(timer) {}

  WaitEnd Run(const std::string& caption, const std::string& prompt,
              const std::function<TickDecision()>& tick) override;

 private:
  TfrmReceiveRadio& dialog_;
  QTimer& timer_;
};

}  // namespace vyn::ui
