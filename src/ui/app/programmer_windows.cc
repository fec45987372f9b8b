#include "ui/app/programmer_windows.h"

#include "core/access/password_store.h"
#include "core/strings/edition.h"
#include "platform/udp_socket.h"
#include "ui/access/frm_change_passwords.h"
#include "ui/access/frm_new_password.h"
#include "ui/access/frm_password.h"
#include "ui/app/desktop_conventions.h"
#include "ui/app/frm_about.h"
#include "ui/app/frm_main.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/shared_serial_port.h"
#include "ui/editor/dialogs/frm_alarm_types.h"
#include "ui/editor/dialogs/frm_location_codes.h"
#include "ui/editor/dialogs/frm_select_home_away.h"
#include "ui/editor/frm_enter_data.h"
#include "ui/guided/frm_basic_prog.h"
#include "ui/guided/frm_vyn_wizard.h"
#include "ui/image/frm_select_directory.h"
#include "ui/image/frm_view_default.h"
#include "ui/link/frm_info_radio.h"
#include "ui/link/frm_receive_radio.h"
#include "ui/server/frm_load.h"

namespace vyn::ui {

ProgrammerWindows::ProgrammerWindows(const StringTable& strings, Session& session,
                                     ProgrammerSetup setup) {
  InstallDesktopConventions();
  main_ = std::make_unique<TfrmMain>(strings, session, setup.environment, setup.prompter);
  StartupResult& folders = main_->folders();
  port_ = std::move(setup.port);

  EditorEnvironment editor{strings,
                           session,
                           folders,
                           std::make_unique<SharedSerialPort>(*port_),
                           *setup.clock,
                           setup.trace,
                           std::string(),
                           setup.prompter,
                           setup.chooser,
                           std::move(setup.open_file),
                           setup.environment.install_folder,
                           setup.record_presenter};
  editor_ = std::make_unique<TfrmEnterData>(std::move(editor));
  password_ = std::make_unique<TfrmPassword>(strings);
  about_ = new TfrmAbout(
      strings, [editor = editor_.get()] { return editor->ReadZixVersion(); }, editor_.get());
  view_default_ = new TfrmViewDefault(strings, editor_.get());
  alarm_types_ = new TfrmAlarmTypes(strings, editor_.get());
  select_directory_ = new TfrmSelectDirectory(strings, editor_.get());
  select_home_away_ = new TfrmSelectHomeAway(strings, editor_.get());

  // The password change dialog's box of questions is the editor's, so tests script both.
  Prompter* dialog_prompter = setup.prompter;
  if (!dialog_prompter) {
    own_prompter_ = std::make_unique<QtPrompter>(editor_.get(), nullptr, strings);
    dialog_prompter = own_prompter_.get();
  }
  new_password_ = std::make_unique<TfrmNewPassword>(strings, *dialog_prompter);
  change_passwords_ = new TfrmChangePasswords(
      strings, *dialog_prompter, *new_password_,
      PasswordStore(folders.ProgramDataFolder + kPasswordStoreFileName), editor_.get());

  // Both basic programming windows are made; the edition's variant decides which one opens.
  const BasicProgEnvironment basic{strings,
                                   session,
                                   folders,
                                   *port_,
                                   *setup.clock,
                                   setup.trace,
                                   setup.prompter,
                                   setup.environment.install_folder,
                                   setup.record_presenter};
  basic_prog_ = std::make_unique<TfrmBasicProg>(basic);
  basic_prog_plus_ = std::make_unique<TfrmBasicProgPlus>(basic);
  QDialog* basic_programming = basic_prog_.get();
  if (IsExtendedVariant(strings)) basic_programming = basic_prog_plus_.get();

  // The exchange dialog binds its endpoint now and keeps it for the run.
  std::unique_ptr<DatagramSocket> socket = std::move(setup.server_socket);
  if (!socket) socket = std::make_unique<UdpSocket>();
  load_ = std::make_unique<TfrmLoad>(
      strings, session, std::move(socket), *setup.clock,
      LoadServerSettings{folders.SettingsFile, setup.server_override}, setup.prompter);
  location_codes_ = new TfrmLocationCodes(strings, editor_.get());

  // The transmitter dialogs over the editor: the waiting dialog, and the information dialog
  // with its own link on the Zix.
  receive_radio_ = new TfrmReceiveRadio(strings, editor_.get());
  info_radio_ = new TfrmInfoRadio(strings, *port_, *setup.clock, setup.trace, setup.prompter,
                                  *receive_radio_, editor_.get());

  // The wizard; neither of its entry points is reachable in this build.
  wizard_ = std::make_unique<TfrmVynWizard>(
      WizardWindowEnvironment{strings, session, folders, *port_, *setup.clock, setup.trace,
                              *receive_radio_, setup.prompter});

  main_->SetWindows(editor_.get(), password_.get());
  main_->SetBasicProgramming(basic_programming);
  main_->SetWizard(wizard_.get());
  basic_prog_plus_->SetExchangeDialog(load_.get());
  editor_->SetDialogs({about_, view_default_, select_directory_, change_passwords_, load_.get(),
                       basic_programming, alarm_types_, select_home_away_, location_codes_,
                       receive_radio_, info_radio_, wizard_.get()});
}

ProgrammerWindows::~ProgrammerWindows() {
  // The wizard uses the waiting dialog, which the editor owns; the editor owns the dialogs over
  // it; the new-password dialog outlives the change dialog.
  wizard_.reset();
  editor_.reset();
  new_password_.reset();
  basic_prog_.reset();
  basic_prog_plus_.reset();
  load_.reset();
}

}  // namespace vyn::ui
