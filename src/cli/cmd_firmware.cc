// vynctl firmware: the firmware update of the editor's S/W update group, the whole sequence
// through the Zix and the transfer over the LAN, with each step's text on stderr.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/access_level.h"
#include "cli/arg_values.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/interrupts.h"
#include "cli/read_hooks.h"
#include "core/app/startup.h"
#include "core/backup/unit_backups.h"
#include "core/files/path_text.h"
#include "core/image/list_tables.h"
#include "core/link/device_flows.h"
#include "core/link/image_editor_hooks.h"
#include "core/server/firmware_update.h"
#include "core/server/server_settings.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"
#include "platform/host_address.h"
#include "platform/udp_socket.h"

namespace vyn::cli {
namespace {

// The update group's level: the editor shows it from level 3 upwards.
constexpr int kUpdateGroupLevel = 3;

// The group's controls on stderr: the steps as they start, every failure, the address the unit
// is sent to; the packet counters as a line drawn over itself on a terminal.
class StderrFirmwareView : public FirmwareUpdateView {
 public:
  StderrFirmwareView(std::ostream& err, bool quiet, TerminalProgress* progress)
      : err_(err), quiet_(quiet), progress_(progress) {}

  void SetText(UpdateControl control, const std::string& text) override {
    switch (control) {
      case UpdateControl::kDescription:
        if (!quiet_) Line(text);
        break;
      case UpdateControl::kWarning:
        if (!text.empty()) Line(text);
        break;
      case UpdateControl::kTotalPackets:
        total_ = text;
        Counter("");
        break;
      case UpdateControl::kUploadedPackets:
        Counter(text);
        break;
      default:
        break;
    }
  }
  void SetVisible(UpdateControl, bool) override {}
  void SetChecked(UpdateControl, bool) override {}
  void SetStatus(const std::string&) override {}
  void SetBusy(bool) override {}
  void ShowHostAddress(const std::string& address) override {
    if (!quiet_) Line("the unit fetches the file from " + address + " (this computer)");
  }
  void ProcessPendingEvents() override {}

  void Line(const std::string& text) {
    ClearCounter();
    if (progress_) progress_->Clear();
    err_ << "vynctl firmware: " << text << "\n" << std::flush;
  }

 private:
  void Counter(const std::string& block) {
    if (progress_ == nullptr || total_.empty()) return ClearCounter();
    err_ << "\rvynctl firmware: packet " << (block.empty() ? "1" : block) << " of " << total_
         << std::flush;
    counter_shown_ = true;
  }
  void ClearCounter() {
    if (!counter_shown_) return;
    err_ << "\r\x1b[K" << std::flush;
    counter_shown_ = false;
  }

  std::ostream& err_;
  bool quiet_;
  TerminalProgress* progress_;  // set on a terminal
  std::string total_;
  bool counter_shown_ = false;
};

// The file of the command line stands for the open dialog's choice.
class GivenFile : public FileChooser {
 public:
  explicit GivenFile(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override { return path_; }
  std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override {
    return std::nullopt;
  }

 private:
  std::string path_;
};

}  // namespace

int RunFirmware(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"--host-ip", "--password", "--transfer-port"}, {}, error);
  if (!parsed || parsed->positional.size() != 1) return UsageError(context, err, error);
  if (parsed->Has("--host-ip") && !ParseIpv4(parsed->Option("--host-ip"))) {
    return UsageError(context, err, "--host-ip takes an IPv4 address A.B.C.D");
  }
  std::uint16_t transfer_port = kFirmwarePort;
  if (parsed->Has("--transfer-port")) {
    const std::optional<std::uint16_t> port = PortArg(parsed->Option("--transfer-port"));
    if (!port) return UsageError(context, err, "--transfer-port takes 1 to 65535");
    transfer_port = *port;
  }

  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  // The update group is shown from level 3: a lower level is refused before anything is done.
  if (!parsed->Has("--password")) {
    err << "vynctl firmware: the firmware update needs --password of access level "
        << kUpdateGroupLevel << " or higher\n";
    return kExitFailure;
  }
  const std::optional<int> level =
      AccessLevelOfPassword(context, *data_folder, parsed->Option("--password"), err);
  if (!level) return kExitFailure;
  if (*level < kUpdateGroupLevel) {
    err << "vynctl firmware: the firmware update needs access level " << kUpdateGroupLevel
        << " or higher; the password grants level " << *level << "\n";
    return kExitFailure;
  }

  const VynIni settings((*data_folder / kSettingsFileName).string());
  const char* environment = std::getenv(kServerEnvironmentVariable);
  const std::optional<ServerAddress> server =
      ConfiguredServer(settings, environment != nullptr ? environment : "");
  if (!server || server->host.size() > kServerAddressTextLimit) {
    err << "vynctl firmware: the configuration server's host name (written back into the unit) "
           "is not a host name of at most "
        << kServerAddressTextLimit << " characters\n";
    return kExitFailure;
  }

  std::unique_ptr<DeviceLink> device = DeviceLink::Make(context, err);
  if (!device) return kExitFailure;
  Session session;
  session.AccessLevel = *level;
  session.BackupFolder = (*data_folder / kBackupFolderName).string();
  StderrFirmwareView view(err, context.options.quiet, device->progress());
  GivenFile chooser(parsed->positional[0]);

  // The read after the update is the editor's read; the image goes to the backups.
  ListTables lists(settings);
  ListMembership in_list = lists.Membership();
  if (!settings.Problem().empty()) in_list = [](const FieldInfo&, std::uint8_t) { return true; };
  VynData data;
  StderrPrompter prompter(context.command, err, device->shows_status(), device->progress());
  NoEventPump pump;
  auto read_from_unit = [&] {
    const DeviceFlowContext flow{data, session,         device->link(),        prompter,
                                 pump, device->clock(), StringTable::Builtin()};
    // Its values are checked by the editor's own load, as vynctl read checks them.
    const ReadHooks hooks(data, in_list, settings);
    if (CommRead(flow, hooks.hooks()) == DeviceFlowResult::kDone && !session.LastBackup.empty() &&
        !context.options.quiet) {
      view.Line("the unit's configuration read after the update is saved in " +
                PrintablePath(session.LastBackup));
    }
  };

  const std::string host_ip = parsed->Option("--host-ip");
  const FirmwareUpdateContext update{
      session,
      device->link(),
      device->clock(),
      view,
      chooser,
      StringTable::Builtin(),
      data_folder->string() + "/",
      {},
      [&] { return ChooseFirmwareHostAddress(host_ip, settings, [] { return LanIpv4Address(); }); },
      server->host,
      [] { return std::make_unique<UdpSocket>(); },
      transfer_port,
      read_from_unit,
  };
  // From the first change to the unit (its server address) on, Ctrl+C waits until the update
  // has put the unit's own settings back: a stop in between would leave the unit pointing at
  // this PC with its update flag on.
  HeldWriteInterrupts interrupts(
      context.command,
      {"stop held: the update goes on until the unit's own settings are back (a second Ctrl+C "
       "stops at once and may leave the unit pointing at this computer with its update flag "
       "on)",
       "stopped during the update: the unit may still point at this computer with its update "
       "flag on; run the update again or write its configuration",
       "the stop was held until the update had ended"});
  device->link().SetBeforeBlockWrite([&interrupts] { interrupts.Arm(); });
  const FirmwareUpdateOutcome outcome = UpdateFirmware(update);
  if (outcome.result != kUpdateSucceeded) {
    // The final text is the last step's line unless the steps were not shown.
    if (context.options.quiet) view.Line(UpdateFailedText(StringTable::Builtin(), outcome.result));
    return interrupts.Finish(kExitFailure, err);
  }
  if (!context.options.quiet) view.Line("new application version: " + outcome.version);
  return interrupts.Finish(kExitOk, err);
}

}  // namespace vyn::cli
