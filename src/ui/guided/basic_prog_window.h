#pragma once

// What the two basic programming windows share: the list of prepared configurations of the
// default directory, the ID number box with its key filter, the write and exit buttons, the
// status line with the transfer progress, and the window's own image and link. TfrmBasicProg
// and TfrmBasicProgPlus add their buttons and their writes.

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <functional>
#include <memory>
#include <string>

#include "core/app/startup.h"
#include "core/guided/basic_programming.h"
#include "core/image/vyn_data.h"
#include "core/link/clock.h"
#include "core/link/serial_port.h"
#include "core/link/zix_link.h"
#include "core/link/zix_trace.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/strings/string_table.h"
#include "ui/app/dialog_parts.h"

namespace vyn::ui {

class RecordPresenter;
class TransferProgress;

// What a basic programming window is given at creation.
struct BasicProgEnvironment {
  const StringTable& strings;
  Session& session;
  const StartupResult& folders;  // the main window's; DefaultDirectory as it is when shown
  SerialPort& port;              // the Zix, shared with the other windows' links
  Clock& clock;
  ZixTraceSink* trace = nullptr;  // the trace file, when tracing is on
  // Replaces the message boxes and the status line (tests); null for the window's own.
  Prompter* prompter = nullptr;
  // The printed record of the extended window: the folder of the delivered files (its logo)
  // and how it is shown (tests); null for Qt's print preview.
  std::string logo_folder;
  RecordPresenter* record_presenter = nullptr;
};

class BasicProgWindow : public QDialog {
  Q_OBJECT

 public:
  ~BasicProgWindow() override;

  const VynData& data() const { return data_; }
  // Whether the selected configuration was loaded into the image.
  bool configurationLoaded() const { return configuration_loaded_; }
  bool transferRunning() const { return transfer_running_; }

 public slots:
  // The selected configuration into the image; 15010 when it cannot be read.
  void cmbConfigurationChange();
  virtual void btnWriteToVynClick() = 0;
  // The ID number box is emptied and the window closes.
  void btnExitClick();
  // Escape and the close box (through QDialog's closeEvent): as Exit, but never under a running
  // transfer (a running server exchange is cancelled instead).
  void reject() override;

 protected:
  BasicProgWindow(const BasicProgEnvironment& environment, const char* name,
                  QWidget* parent = nullptr);

  // FormShow: centred, texts set, the configurations listed and the first one loaded; without
  // any, message 12012 and the window closes.
  void showEvent(QShowEvent* event) override;
  // Sets the window's texts when it is shown; the extended window adds its own.
  virtual void SetTexts();
  // Cancels what runs in the background of a transfer (the server exchange); false when there
  // is nothing that could be cancelled.
  virtual bool CancelTransfer() { return false; }

  // Runs a button's flow with every control disabled; the progress bar goes with the flow.
  void RunTransfer(const std::function<void()>& transfer);
  // The flows' view of the window: the image, the link, the status line and the progress.
  DeviceFlowContext FlowContext(Prompter& prompter, EventPump& pump);
  // The prompter that takes the progress bar away before any box.
  Prompter& TransferBoxes();
  std::string SelectedConfiguration() const;
  std::string IdNumber() const { return edtAlarmCode_->text().toStdString(); }
  QPushButton* AddButton(const char* name);

  const StringTable& strings_;
  Session& session_;
  const StartupResult& folders_;
  Clock& clock_;
  VynData data_;
  std::unique_ptr<ZixLink> link_;
  std::unique_ptr<TransferProgress> progress_;
  std::unique_ptr<Prompter> own_prompter_;
  std::unique_ptr<Prompter> transfer_prompter_;
  Prompter* prompter_;

  QGroupBox* gbxBasicProg_ = nullptr;
  QGridLayout* fields_ = nullptr;   // the group's rows; the extended window adds its own
  QGridLayout* buttons_ = nullptr;  // the buttons above Exit
  QLabel* lblSelectConfiguration_ = nullptr;
  QComboBox* cmbConfiguration_ = nullptr;
  QLabel* lblWhatAlarmCode_ = nullptr;
  QLineEdit* edtAlarmCode_ = nullptr;
  QPushButton* btnWriteToVyn_ = nullptr;
  QPushButton* btnExit_ = nullptr;
  QStatusBar* sbStatus_ = nullptr;
  QProgressBar* pbTransfer_ = nullptr;

 private:
  void FormCreate();
  // Steps 2-4 of FormShow.
  void ListConfigurations();

  bool configuration_loaded_ = false;
  bool transfer_running_ = false;
};

}  // namespace vyn::ui
