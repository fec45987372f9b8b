#include "core/server/firmware_update.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/files/file_checks.h"
#include "core/files/path_text.h"
#include "core/files/replace_file.h"
#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/link/device_flows.h"
#include "core/link/write_plan.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

constexpr char kHexPattern[] = "*.hex";

int FieldAddress(std::string_view name) { return FindField(name)->address; }

// One run of the sequence: its result so far and what it must give back at the end.
class UpdateSequence {
 public:
  explicit UpdateSequence(const FirmwareUpdateContext& context) : c_(context) {}
  ~UpdateSequence();
  UpdateSequence(const UpdateSequence&) = delete;
  UpdateSequence& operator=(const UpdateSequence&) = delete;

  FirmwareUpdateOutcome Run();

 private:
  std::string Text(int id) const { return c_.strings.Text(id); }
  // Lets the window process its pending messages, then sleeps.
  void Pause(std::uint32_t ms) {
    c_.view.ProcessPendingEvents();
    c_.clock.SleepMs(ms);
  }
  void Step(int number, int text_id) {
    c_.view.SetText(UpdateControl::kDescription, std::to_string(number) + ". " + Text(text_id));
    Pause(kStepPauseMs);
  }
  // Shows the failure with the step's number (and what went wrong, where we know it) and
  // records the number as the result.
  void Failure(int text_id, int number, const std::string& detail = {}) {
    std::string text = Text(text_id) + " (" + std::to_string(number) + ")";
    if (!detail.empty()) text += ": " + detail;
    c_.view.SetText(UpdateControl::kWarning, text);
    Pause(kFailurePauseMs);
    result_ = number;
  }

  bool ChooseAndCheckFile();
  bool WaitUntilReady();
  bool OpenAndPrepareZix();
  // A Zix step on first..last: the unit's bytes into a scratch image, `change` (which returns
  // the last address to write from `first`), the write. `keeps_unit_value`: the step keeps a
  // byte it read, so a failed read fails the step instead of writing a byte never read.
  using Change = std::function<int(ParameterImage& scratch)>;
  bool ZixStep(int number, int first, int last, bool keeps_unit_value, const Change& change);
  // A Zix step that sets one byte to `value`, keeping the unit's byte in `kept` when given.
  bool SetFlag(int number, int address, std::uint8_t value, std::optional<std::uint8_t>* kept);
  int WriteText(ParameterImage& scratch, const std::string& text);
  bool ForwardSteps(int& restore_from);
  void Transfer();
  void RestoreSteps(int a);
  // 20., on every path: the counters emptied, the level, the flag and the cursor given back,
  // the result shown.
  FirmwareUpdateOutcome End();

  const FirmwareUpdateContext& c_;
  int result_ = kUpdateSucceeded;
  std::string host_address_;
  std::string file_content_;
  std::string working_copy_;
  std::string version_;
  std::optional<std::uint8_t> network_enable_;
  std::optional<std::uint8_t> gsm_enable_;
  std::optional<int> saved_level_;
  bool busy_ = false;
  bool ended_ = false;
};

bool UpdateSequence::ChooseAndCheckFile() {
  const std::optional<std::string> chosen =
      c_.chooser.ChooseFileToOpen(HexFileDialogRequest(c_.strings, c_.default_directory));
  if (!chosen) {
    Failure(msg::kFirmwareNoFile, kUpdateNoFile);
    return false;
  }
  // The whole file is checked before the unit is touched: a file that is not a complete HEX
  // file would otherwise be found out only halfway through the transfer, or never.
  const HexFileCheck check = ReadHexFile(*chosen, &file_content_);
  if (!check.ok()) {
    Failure(msg::kFirmwareNoFile, kUpdateNoFile,
            PrintablePath(*chosen) + ": " + check.problem->Text());
    return false;
  }
  working_copy_ = (std::filesystem::path(c_.program_data_folder) / kFirmwareFileName).string();
  std::error_code cause;
  if (ReplaceFileContent(working_copy_, file_content_, std::nullopt, &cause) !=
      ReplaceFileResult::kOk) {
    Failure(msg::kFirmwareNoFile, kUpdateNoFile,
            PrintablePath(working_copy_) + ": cannot be written (" + CauseText(cause) + ")");
    return false;
  }
  return true;
}

bool UpdateSequence::WaitUntilReady() {
  const std::uint64_t start = c_.clock.NowMs();
  while (true) {
    if (c_.link.CheckReady() == LinkResult::kSuccess) return true;
    // A Zix that is gone never gets ready: the wait ends at once.
    if (c_.link.DeviceGone() || c_.clock.NowMs() - start >= kUpdateReadyLimitMs) return false;
    Pause(kUpdateReadyPauseMs);
  }
}

bool UpdateSequence::OpenAndPrepareZix() {
  if (c_.link.Open() != OpenResult::kOpened) return false;
  if (!WaitUntilReady()) return false;
  if (!SelectMemoryMode(c_.link)) {
    c_.link.Close();
    return false;
  }
  return WaitUntilReady();
}

bool UpdateSequence::ZixStep(int number, int first, int last, bool keeps_unit_value,
                             const Change& change) {
  const std::uint64_t start = c_.clock.NowMs();
  ParameterImage scratch{};
  const bool read = c_.link.ReadRange(scratch, first, last) == LinkResult::kSuccess;
  bool written = false;
  if (read || !keeps_unit_value) {
    const int write_last = change(scratch);
    // A firmware update never asks about the password: the unit keeps its own.
    written = WriteRangeWithPlan(c_.link, c_.session, scratch, first, write_last,
                                 [] { return false; }) == LinkResult::kSuccess;
  }
  if (!written || (c_.clock.NowMs() - start) / 1000 > kZixStepLimitSeconds) {
    Failure(msg::kFirmwareZixWriteFailed, number);
    return false;
  }
  return true;
}

bool UpdateSequence::SetFlag(int number, int address, std::uint8_t value,
                             std::optional<std::uint8_t>* kept) {
  return ZixStep(number, address, address, kept != nullptr, [&](ParameterImage& scratch) {
    std::uint8_t& byte = scratch[static_cast<std::size_t>(address)];
    if (kept != nullptr) *kept = byte;
    byte = value;
    return address;
  });
}

int UpdateSequence::WriteText(ParameterImage& scratch, const std::string& text) {
  // The field's text and its 0; the next field begins right after it. The write ends at the 0.
  const FieldInfo& field = *FindField("ServerAddress");
  WriteImageText(std::span(scratch).subspan(static_cast<std::size_t>(field.address),
                                            static_cast<std::size_t>(field.width)),
                 text);
  return field.address +
         static_cast<int>(std::min(text.size(), static_cast<std::size_t>(field.width) - 1));
}

bool UpdateSequence::ForwardSteps(int& restore_from) {
  const int server = FieldAddress("ServerAddress");
  const int network = FieldAddress("NetworkEnable");
  const int gsm = FieldAddress("GsmEnable");
  const int update = FieldAddress("UpdateEnable");
  // The server address step reads up to the first byte of the field after it.
  const int server_read_last = server + static_cast<int>(kServerAddressTextLimit) + 1;

  Step(5, msg::kFirmwareWriteTargetIp);
  if (!ZixStep(5, server, server_read_last, false,
               [&](ParameterImage& s) { return WriteText(s, host_address_); })) {
    restore_from = 6;
    return false;
  }
  c_.view.SetText(UpdateControl::kServerAddress, host_address_);

  // Network on, GSM off (both remembered for the restore), the update flag on.
  const struct {
    int text_id;
    int address;
    std::uint8_t value;
    std::optional<std::uint8_t>* kept;
  } flags[] = {
      {msg::kFirmwareEnableNetwork, network, 1, &network_enable_},
      {msg::kFirmwareDisableGsm, gsm, 0, &gsm_enable_},
      {msg::kFirmwareEnableUpdate, update, 1, nullptr},
  };
  int number = 6;
  for (const auto& flag : flags) {
    Step(number, flag.text_id);
    if (!SetFlag(number, flag.address, flag.value, flag.kept)) {
      restore_from = number + 1;
      return false;
    }
    ++number;
  }
  return true;
}

void UpdateSequence::Transfer() {
  Step(9, msg::kFirmwareSwitchUnitOffAndOn);
  const std::uint64_t start = c_.clock.NowMs();
  FirmwareTransferContext transfer{
      c_.make_socket,
      c_.clock,
      c_.view,
      working_copy_,
      *ParseIpv4(host_address_),
      c_.transfer_port,
      [&](const std::string& text) { c_.view.SetText(UpdateControl::kWarning, text); },
      [&](int packets) { c_.view.SetText(UpdateControl::kTotalPackets, std::to_string(packets)); },
      [&](int block) { c_.view.SetText(UpdateControl::kUploadedPackets, std::to_string(block)); },
  };
  const ServeResult served = ServeFirmware(transfer, kServeLimitSeconds, version_);
  if (served != ServeResult::kVersionReported ||
      (c_.clock.NowMs() - start) / 1000 > kServeAcceptedSeconds) {
    Failure(msg::kFirmwareTransferFailed, kUpdateTransferFailed);
  }
}

void UpdateSequence::RestoreSteps(int a) {
  const int server = FieldAddress("ServerAddress");
  const int network = FieldAddress("NetworkEnable");
  const int gsm = FieldAddress("GsmEnable");
  const int update = FieldAddress("UpdateEnable");

  Step(a, msg::kFirmwareAwaitStartUp);
  if (c_.link.Open() != OpenResult::kOpened || !WaitUntilReady()) {
    Failure(msg::kFirmwareZixCommunicationFailed, a);
    return;
  }

  Step(a + 1, msg::kFirmwareRestoreTargetIp);
  ZixStep(a + 1, server, server + static_cast<int>(kServerAddressTextLimit) + 1, false,
          [&](ParameterImage& s) { return WriteText(s, c_.restore_host); });
  c_.view.SetText(UpdateControl::kServerAddress,
                  c_.restore_host.substr(0, kServerAddressTextLimit));

  // A setting the forward steps did not get to remember is written back as the unit has it.
  auto restore_flag = [&](int number, int text_id, int address, std::optional<std::uint8_t> kept,
                          UpdateControl box) {
    Step(number, text_id);
    std::optional<std::uint8_t> value = kept;
    ZixStep(number, address, address, !kept.has_value(), [&](ParameterImage& s) {
      if (kept) s[static_cast<std::size_t>(address)] = *kept;
      value = s[static_cast<std::size_t>(address)];
      return address;
    });
    if (value) c_.view.SetChecked(box, *value == 1);
  };
  restore_flag(a + 2, msg::kFirmwareRestoreNetwork, network, network_enable_,
               UpdateControl::kNetworkEnable);
  restore_flag(a + 3, msg::kFirmwareRestoreGsm, gsm, gsm_enable_, UpdateControl::kGsmEnable);

  Step(a + 4, msg::kFirmwareDisableUpdate);
  SetFlag(a + 4, update, 0, nullptr);

  Step(a + 5, msg::kFirmwareReadBack);
  c_.session.ShowReadComplete = false;
  if (c_.read_from_unit) c_.read_from_unit();
  c_.session.ShowReadComplete = true;

  std::error_code ignored;
  std::filesystem::remove(working_copy_, ignored);
}

FirmwareUpdateOutcome UpdateSequence::Run() {
  // 1. The group shows the first step.
  c_.session.PasswordChangeConfirmed = false;
  c_.view.SetVisible(UpdateControl::kNewVersion, false);
  c_.view.SetVisible(UpdateControl::kNewVersionLoaded, false);
  c_.view.SetVisible(UpdateControl::kDescription, true);
  c_.view.SetVisible(UpdateControl::kWarning, true);
  c_.view.SetText(UpdateControl::kDescription, "1. " + Text(msg::kFirmwareChooseFile));
  c_.view.SetText(UpdateControl::kWarning, "");
  Pause(kFirstStepPauseMs);

  // 2. and 3. The file, checked and copied; from here on the update runs at level 6.
  if (!ChooseAndCheckFile()) return End();
  c_.view.SetBusy(true);
  busy_ = true;
  c_.view.SetStatus(Text(msg::kFirmwareUpdating));
  c_.view.SetText(UpdateControl::kNewVersionLoaded, "");
  saved_level_ = c_.session.AccessLevel;
  c_.session.AccessLevel = 6;
  c_.session.FirmwareUpdateActive = true;

  // 4. and 5. The PC's address.
  Step(2, msg::kFirmwareStarting);
  Step(3, msg::kFirmwareHostIp);
  const HostAddressChoice host =
      c_.host_address ? c_.host_address() : HostAddressChoice{{}, "no address"};
  if (!host.problem.empty() || !ParseIpv4(host.address)) {
    Failure(msg::kFirmwareNetworkUnavailable, kUpdateNoNetwork, host.problem);
    return End();
  }
  host_address_ = host.address;
  c_.view.ShowHostAddress(host_address_);

  // 6. The Zix, ready, in the unit's memory mode.
  Step(4, msg::kFirmwareZixContact);
  if (!OpenAndPrepareZix()) {
    Failure(msg::kFirmwareZixCommunicationFailed, kUpdateZixFailed);
    c_.link.Close();
    return End();
  }

  // 7. to 11. The unit prepared, the transfer; a failed step goes on with the restore.
  int restore_from = kRestoreAfterTransfer;
  if (ForwardSteps(restore_from)) Transfer();

  // 12. to 19.
  RestoreSteps(restore_from);
  c_.link.Close();
  return End();
}

FirmwareUpdateOutcome UpdateSequence::End() {
  c_.view.SetText(UpdateControl::kTotalPackets, "");
  c_.view.SetText(UpdateControl::kUploadedPackets, "");
  if (saved_level_) c_.session.AccessLevel = *saved_level_;
  c_.session.FirmwareUpdateActive = false;
  c_.view.SetStatus(Text(msg::kFirmwareUpdateDone));
  if (result_ != kUpdateSucceeded) {
    c_.view.SetText(UpdateControl::kDescription, UpdateFailedText(c_.strings, result_));
    c_.view.SetVisible(UpdateControl::kNewVersion, false);
  } else {
    c_.view.SetText(UpdateControl::kDescription, Text(msg::kFirmwareUpdateSucceeded));
    c_.view.SetText(UpdateControl::kNewVersion, Text(msg::kFirmwareNewVersion));
    c_.view.SetVisible(UpdateControl::kNewVersion, true);
    c_.view.SetText(UpdateControl::kNewVersionLoaded, version_);
    c_.view.SetVisible(UpdateControl::kNewVersionLoaded, true);
    c_.view.SetText(UpdateControl::kApplicationVersion, version_);
  }
  c_.session.PasswordChangeConfirmed = false;
  if (busy_) c_.view.SetBusy(false);
  ended_ = true;
  return {result_, result_ == kUpdateSucceeded ? version_ : std::string()};
}

UpdateSequence::~UpdateSequence() {
  if (ended_) return;
  // Left by an exception (of the editor's read, say): what the sequence took is given back.
  if (saved_level_) c_.session.AccessLevel = *saved_level_;
  c_.session.FirmwareUpdateActive = false;
  c_.session.ShowReadComplete = true;
  if (busy_) c_.view.SetBusy(false);
}

}  // namespace

const char* UpdateControlName(UpdateControl control) {
  switch (control) {
    case UpdateControl::kDescription:
      return "lblSwUpdateDescription";
    case UpdateControl::kWarning:
      return "lblSwUpdateDescriptionWarning";
    case UpdateControl::kNewVersion:
      return "lblNewVersion";
    case UpdateControl::kNewVersionLoaded:
      return "lblNewVersionLoaded";
    case UpdateControl::kTotalPackets:
      return "edtTotPackets";
    case UpdateControl::kUploadedPackets:
      return "edtUploadedPackets";
    case UpdateControl::kServerAddress:
      return "edtKembServer";
    case UpdateControl::kNetworkEnable:
      return "cbNetworkEnable";
    case UpdateControl::kGsmEnable:
      return "cbGsmEnable";
    case UpdateControl::kApplicationVersion:
      return "edtApplicationVersion";
  }
  return "";
}

std::string UpdateFailedText(const StringTable& strings, int result) {
  return strings.Text(msg::kFirmwareUpdateFailed) + " - " + std::to_string(result);
}

FileDialogRequest HexFileDialogRequest(const StringTable& strings,
                                       const std::string& default_directory) {
  return {strings.Text(msg::kOpenTitle), default_directory,
          strings.Text(msg::kConfigurationFileFilter), kHexPattern, kHexPattern};
}

FirmwareUpdateOutcome UpdateFirmware(const FirmwareUpdateContext& context) {
  UpdateSequence sequence(context);
  return sequence.Run();
}

}  // namespace vyn
