#pragma once

// The firmware update of the editor's S/W update group (btnUpdateSwClick): the user picks an
// Intel HEX file, which is checked whole before anything else; the Zix writes the PC's address
// into the unit's server address and prepares the unit for an update; the user switches the
// unit off and on; the unit fetches the file from the PC (ServeFirmware), restarts and reports
// its new version; the Zix restores the unit's settings and the editor reads the unit back.
//
// The sequence shows its steps, failures, packet counters and result in the group's controls
// through a FirmwareUpdateView, so the editor's page, vynctl and the tests each show them their
// own way. The access level is 6 and FirmwareUpdateActive is set while it runs; both are given
// back on every way out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/editor/file_commands.h"
#include "core/link/clock.h"
#include "core/link/zix_link.h"
#include "core/server/datagram_socket.h"
#include "core/server/firmware_host.h"
#include "core/server/firmware_transfer.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/strings/string_table.h"

namespace vyn {

// The controls the sequence shows in, by their names on the editor's pages.
enum class UpdateControl {
  kDescription,         // lblSwUpdateDescription: the step, "%d. %s"
  kWarning,             // lblSwUpdateDescriptionWarning: failures, "%s (%d)"
  kNewVersion,          // lblNewVersion
  kNewVersionLoaded,    // lblNewVersionLoaded
  kTotalPackets,        // edtTotPackets
  kUploadedPackets,     // edtUploadedPackets
  kServerAddress,       // edtKembServer
  kNetworkEnable,       // cbNetworkEnable
  kGsmEnable,           // cbGsmEnable
  kApplicationVersion,  // edtApplicationVersion
};

// The control's object name.
const char* UpdateControlName(UpdateControl control);

// Where the sequence shows what it does. ProcessPendingEvents (the EventPump's) lets the window
// paint at the pauses and between the transfer's datagrams.
class FirmwareUpdateView : public EventPump {
 public:
  virtual void SetText(UpdateControl control, const std::string& text) = 0;
  virtual void SetVisible(UpdateControl control, bool visible) = 0;
  // The two check boxes.
  virtual void SetChecked(UpdateControl control, bool checked) = 0;
  // The editor's status bar sbStatus.
  virtual void SetStatus(const std::string& text) = 0;
  // The hourglass cursor; false restores the cursor that was in force before.
  virtual void SetBusy(bool busy) = 0;
  // The PC's address the unit is sent to, once it is chosen and before the Zix is contacted.
  virtual void ShowHostAddress(const std::string& /*address*/) {}
};

// The sequence's pauses, waits and limits.
inline constexpr std::uint32_t kFirstStepPauseMs = 500;
inline constexpr std::uint32_t kStepPauseMs = 300;
inline constexpr std::uint32_t kFailurePauseMs = 5000;
inline constexpr std::uint32_t kUpdateReadyPauseMs = 100;
inline constexpr std::uint64_t kUpdateReadyLimitMs = 60'000;
inline constexpr std::uint64_t kZixStepLimitSeconds = 10;
inline constexpr int kServeLimitSeconds = 90;
inline constexpr std::uint64_t kServeAcceptedSeconds = 89;
// The unit's server address field holds a text of at most this many characters and its 0.
inline constexpr std::size_t kServerAddressTextLimit = 63;

// Result codes of the sequence.
inline constexpr int kUpdateSucceeded = 0;
inline constexpr int kUpdateNoFile = 1;
inline constexpr int kUpdateNoNetwork = 3;
inline constexpr int kUpdateZixFailed = 4;
inline constexpr int kUpdateTransferFailed = 9;
inline constexpr int kRestoreAfterTransfer = 10;  // the restore steps' first number

struct FirmwareUpdateContext {
  Session& session;
  ZixLink& link;
  Clock& clock;
  FirmwareUpdateView& view;
  FileChooser& chooser;  // the open dialog odlgOpenBinFile
  const StringTable& strings;
  std::string program_data_folder;  // the working copy "vyn_ip_ftp.hex" goes here
  std::string default_directory;    // where the open dialog starts
  // The PC's address (firmware_host.h); asked once the transfer is being prepared.
  std::function<HostAddressChoice()> host_address;
  // The default configuration server host, written back into the unit's server address.
  std::string restore_host;
  // The transfer's endpoint, made when the transfer starts and closed when it ends.
  std::function<std::unique_ptr<DatagramSocket>()> make_socket;
  std::uint16_t transfer_port = kFirmwarePort;
  // The editor's read from the unit (mnuCommReadClick) after the restore.
  std::function<void()> read_from_unit;
};

struct FirmwareUpdateOutcome {
  int result = kUpdateSucceeded;
  std::string version;  // what the unit reported after its update
};

// btnUpdateSwClick: the whole sequence, once.
FirmwareUpdateOutcome UpdateFirmware(const FirmwareUpdateContext& context);

// "%s - %d" of text 20044 and the result, as the description shows it at the end.
std::string UpdateFailedText(const StringTable& strings, int result);

// The open dialog's request for HEX files.
FileDialogRequest HexFileDialogRequest(const StringTable& strings,
                                       const std::string& default_directory);

}  // namespace vyn
