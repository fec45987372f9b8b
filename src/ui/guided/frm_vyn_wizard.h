#pragma once

// The step-by-step wizard's window (TfrmVynWizard): the picture of the state at the left, the
// sheet of the state at the right (the sheets of pgcWizard are never shown as tabs), the step
// counter and Back, Next and Cancel below. The page machine is core's VynWizard; the window
// only shows its form, by the controls' names, and hands the user's input to it.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "core/app/startup.h"
#include "core/guided/vyn_wizard.h"
#include "core/link/clock.h"
#include "core/link/serial_port.h"
#include "core/link/zix_link.h"
#include "core/link/zix_trace.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/strings/string_table.h"

class QGridLayout;

namespace vyn::ui {

class TfrmReceiveRadio;

// What the wizard's window is given at creation.
struct WizardWindowEnvironment {
  const StringTable& strings;
  Session& session;
  const StartupResult& folders;  // the main window's: the data folder and DefaultDirectory
  SerialPort& port;              // the Zix, shared with the other windows' links
  Clock& clock;
  ZixTraceSink* trace = nullptr;
  TfrmReceiveRadio& receive_radio;  // the transmitter waiting dialog
  // Replaces the message boxes (tests); null for the window's own.
  Prompter* prompter = nullptr;
};

class TfrmVynWizard : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmVynWizard(const WizardWindowEnvironment& environment, QWidget* parent = nullptr);
  ~TfrmVynWizard() override;

  VynWizard& wizard() { return *wizard_; }
  // The widget of a control of the wizard's form; null for a name it does not have.
  QWidget* control(const std::string& name) const;
  // Shows what the form holds now.
  void Mirror();

 public slots:
  void btnNextClick();
  void btnBackClick();
  void btnCancelClick();
  // btnRadioCodeClick of btnLearnRadioCode1-8: the waiting dialog with tmrPollZix.
  void btnRadioCodeClick(int position);
  void btnProgramVynClick();

 protected:
  // FormShow: captions, the first page with the wizard reset, centred on the screen.
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  // The sheets, each laid out by hand from the controls of the form.
  QWidget* Sheet(int sheet);
  QWidget* Make(const std::string& name, QWidget* parent);
  void Connect(const std::string& name, QWidget* widget);
  void MirrorControl(const Control& control, QWidget* widget);

  const StringTable& strings_;
  Session& session_;
  Clock& clock_;
  TfrmReceiveRadio& receive_radio_;
  std::unique_ptr<ZixLink> link_;
  std::unique_ptr<Prompter> own_prompter_;
  Prompter* prompter_;
  std::unique_ptr<VynWizard> wizard_;
  std::map<std::string, QWidget*> widgets_;
  std::map<std::string, std::uint64_t> shown_;  // the revision each widget shows
  int shown_picture_ = -1;

  QStackedWidget* pgcWizard_ = nullptr;
  QLabel* imgWizard_ = nullptr;
  QTimer* tmrPollZix_ = nullptr;
};

}  // namespace vyn::ui
