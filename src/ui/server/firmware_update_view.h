#pragma once

// The firmware update on the editor's S/W update group: the Qt side of the sequence's view.
// QtFirmwareUpdateView finds the group's controls (and edtKembServer, cbNetworkEnable,
// cbGsmEnable, edtApplicationVersion, the status bar sbStatus) below a parent widget by their
// object names, so it holds no rule and no copy of the page; RunFirmwareUpdate is what the
// editor's btnUpdateSw click runs.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "core/editor/file_commands.h"
#include "core/editor/form/editor_form.h"
#include "core/link/clock.h"
#include "core/link/zix_link.h"
#include "core/server/firmware_update.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"
#include "ui/app/qt_prompter.h"

namespace vyn::ui {

class QtFirmwareUpdateView : public FirmwareUpdateView {
 public:
  // `window` holds the controls somewhere below it (the editor's window). With `form`, the
  // controls it has are changed there and `mirror` shows the change, so that the editor's
  // store takes what the update put into its boxes.
  explicit QtFirmwareUpdateView(QWidget* window, EditorForm* form = nullptr,
                                std::function<void()> mirror = {});
  ~QtFirmwareUpdateView() override;

  void SetText(UpdateControl control, const std::string& text) override;
  void SetVisible(UpdateControl control, bool visible) override;
  void SetChecked(UpdateControl control, bool checked) override;
  void SetStatus(const std::string& text) override;
  // The hourglass as an override cursor; false restores the cursor in force before.
  void SetBusy(bool busy) override;
  // Processes pending events without user input: the window keeps painting, and no other
  // command starts while the update runs.
  void ProcessPendingEvents() override;

 private:
  QWidget* Control(UpdateControl control) const;

  // The form's control of the name, when there is a form with it.
  vyn::Control* FormControl(UpdateControl control) const;

  QPointer<QWidget> window_;
  EditorForm* form_;
  std::function<void()> mirror_;
  QtPrompter prompter_;  // the status bar sbStatus and the cursor
  QtEventPump pump_;
  bool busy_ = false;
};

// What the editor hands over when btnUpdateSw is clicked.
struct EditorFirmwareUpdate {
  QWidget* window;  // the editor, holding the controls and sbStatus
  Session& session;
  ZixLink& link;  // the editor's link
  Clock& clock;
  const StringTable& strings;
  const VynIni& settings;                // FirmwareHostAddress and the server host of [Server]
  std::string program_data_folder;       // the working copy's folder
  std::string default_directory;         // where the open dialog starts
  std::function<void()> read_from_unit;  // the editor's mnuCommReadClick
  EditorForm* form = nullptr;            // the editor's controls, and how it shows them
  std::function<void()> mirror;
  FileChooser* chooser = nullptr;  // the open dialog; null for Qt's own over `window`
};

// btnUpdateSwClick: the sequence with the open dialog over `window`, the PC's address from the
// settings (else the default route's interface), the server host of VYN_SERVER or the settings
// file written back, and the transfer on a UDP socket of port 45000.
FirmwareUpdateOutcome RunFirmwareUpdate(const EditorFirmwareUpdate& update);

}  // namespace vyn::ui
