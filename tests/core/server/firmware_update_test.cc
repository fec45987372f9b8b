/*
 * Runs UpdateFirmware end to end against a fake Zix on a scripted serial port, a fake unit's
 * parameter memory, a scripted networked unit on a scripted socket, and a recording view. A
 * wrapped port responder answers readiness and memory-kind queries and can NAK chosen writes. When
 * the update flag is written, it records the server address and makes the networked unit call,
 * which starts the transfer. The tests check the numbered forward steps, the restore steps that
 * run after a later failure, the warning codes that name the failing step, what memory ends up
 * holding, and that the session state is given back.
 */
#include "core/server/firmware_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/link/fake_unit.h"
#include "core/link/scripted_port.h"
#include "core/server/hex_test_files.h"
#include "core/server/scripted_firmware_unit.h"
#include "core/server/scripted_socket.h"
#include "core/strings/message_ids.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

using testing::ByteReply;
using testing::Bytes;
using testing::CommandOf;
using testing::HexFileText;
using testing::Reply;
using testing::ScriptedFirmwareUnit;
using testing::ScriptedSocket;
using testing::SocketProxy;

const StringTable& Strings() { return StringTable::Builtin(); }
std::string Text(int id) { return Strings().Text(id); }
// Builds a numbered step line: 3 and kFirmwareHostIp give "3. " followed by that message's text.
std::string StepText(int number, int id) { return std::to_string(number) + ". " + Text(id); }

// Addresses in the unit's parameter memory, as the tests use them: the server address field, the
// network flag, the GSM flag and the update flag.
constexpr int kServer = 0x2C0, kNetwork = 0x341, kGsm = 0x1B0, kUpdate = 0x35E;
constexpr char kPcAddress[] = "192.168.1.20";
// The host that the server address is restored to after the update.
constexpr char kRestoreHost[] = "vyn-config.example.com";
// Seeded into the server field so that a restore can be told apart from an untouched field.
constexpr char kOldServer[] = "old-server.example.org";

// What the group's controls show, and what they showed on the way.
class RecordingView : public FirmwareUpdateView {
 public:
  // texts keeps the latest text of each control, and history keeps every text it showed, in order.
  void SetText(UpdateControl control, const std::string& text) override {
    texts[control] = text;
    history[control].push_back(text);
  }
  void SetVisible(UpdateControl control, bool shown) override { visible[control] = shown; }
  void SetChecked(UpdateControl control, bool on) override { checked[control] = on; }
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetBusy(bool busy) override { cursor.push_back(busy); }
  void ShowHostAddress(const std::string& address) override { host_address = address; }
  void ProcessPendingEvents() override { ++events; }

  std::map<UpdateControl, std::string> texts;
  std::map<UpdateControl, std::vector<std::string>> history;
  std::map<UpdateControl, bool> visible;
  std::map<UpdateControl, bool> checked;
  std::vector<std::string> statuses;
  std::vector<bool> cursor;
  std::string host_address;
  int events = 0;
};

class ScriptedChooser : public FileChooser {
 public:
  // Records each request and returns the scripted path, or nothing to stand for a cancelled
  // dialog.
  std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<std::string> answer;
  std::vector<FileDialogRequest> requests;
};

std::string TextAt(const ParameterImage& memory, int address) {
  // Reads the 0-terminated text stored at an address of the memory image.
  return reinterpret_cast<const char*>(memory.data() + address);
}

// A Zix and a networked unit behind it: the unit's memory, its readiness, and its side of the
// transfer, which it starts when the update flag is written.
class FirmwareUpdateTest : public ::testing::Test {
 protected:
  FirmwareUpdateTest()
      : port_(clock_), unit_(port_), link_(port_, clock_), socket_(clock_), networked_(socket_) {
    // The starting state: the old server text, network off, GSM on, update flag clear.
    std::memcpy(unit_.memory.data() + kServer, kOldServer, sizeof kOldServer);
    unit_.memory[kNetwork] = 0;
    unit_.memory[kGsm] = 1;
    unit_.memory[kUpdate] = 0;
    // The FakeUnit's own responder serves reads and writes of memory; it is kept so the wrapper
    // can pass frames on to it.
    auto blocks = port_.responder;
    port_.responder = [this, blocks](const Bytes& frame) -> Reply {
      const std::string command = CommandOf(frame);
      commands_.push_back(command);
      // Readiness query: ACK or NAK, depending on ready_.
      if (command == "O") return ByteReply(ready_ ? kAck : kNak);
      if (command == "G") return ByteReply(memory_kind_);
      // write_naks_ counts down for each five-character prefix, and a write is NAKed while the
      // count stays at 0 or above, so 3 rejects three writes and lets the fourth through. A prefix
      // that is not in the map starts at 0 and drops to -1, so its write passes; a NAKed write
      // never reaches the unit's memory.
      if (command[0] == 'W' && --write_naks_[command.substr(0, 5)] >= 0) return ByteReply(kNak);
      Reply reply = blocks(frame);
      // The write that sets the update flag has already been applied to memory by the inner
      // responder when this runs.
      if (command.starts_with("W035E0101")) {
        // The update flag is set: the user switches the unit off and on, and it calls.
        server_during_update_ = TextAt(unit_.memory, kServer);
        if (unit_calls_) networked_.Call(3000);
        // Makes the unit stay unready after its restart, so the readiness wait after the
        // switch-off step fails.
        if (not_ready_after_update_) ready_ = false;
      }
      return reply;
    };
    // The level that UpdateFirmware must give back at the end.
    session_.AccessLevel = 3;
    hex_ = folder_.Write("new.hex", HexFileText(100));
    chooser_.answer = hex_;
    // The working copy goes into this folder, and the tests check that it is gone afterwards.
    data_folder_ = folder_.Path() / "data";
    std::filesystem::create_directories(data_folder_);
  }

  FirmwareUpdateContext Context() {
    return {session_,
            link_,
            clock_,
            view_,
            chooser_,
            Strings(),
            data_folder_.string() + "/",
            "/home/user/firmware",
            [this] { return host_; },
            kRestoreHost,
            [this]() -> std::unique_ptr<DatagramSocket> {
              return std::make_unique<SocketProxy>(socket_);
            },
            kFirmwarePort,
            [this] {
              // The read-back hook records how often it ran and the access level and flags in
              // force while it ran, and it can throw to test that they are still given back.
              ++reads_;
              read_level_ = session_.AccessLevel;
              read_flags_ = {session_.FirmwareUpdateActive, session_.ShowReadComplete};
              if (read_throws_) throw std::runtime_error("read failed");
            }};
  }
  FirmwareUpdateOutcome Update() { return UpdateFirmware(Context()); }

  std::vector<std::string> Descriptions() const {
    auto found = view_.history.find(UpdateControl::kDescription);
    return found == view_.history.end() ? std::vector<std::string>{} : found->second;
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    auto found = view_.history.find(UpdateControl::kWarning);
    if (found == view_.history.end()) return warnings;
    for (const std::string& w : found->second) {
      // Empty texts clear the warning, so they are left out.
      if (!w.empty()) warnings.push_back(w);
    }
    return warnings;
  }
  int Writes() const {
    int n = 0;
    // Counts W and X commands, the ones that change the unit.
    for (const std::string& c : commands_) n += c[0] == 'W' || c[0] == 'X';
    return n;
  }
  // The steps shown after the forward steps, from number a.
  static std::vector<std::string> RestoreDescriptions(int a) {
    return {StepText(a, msg::kFirmwareAwaitStartUp),
            StepText(a + 1, msg::kFirmwareRestoreTargetIp),
            StepText(a + 2, msg::kFirmwareRestoreNetwork),
            StepText(a + 3, msg::kFirmwareRestoreGsm),
            StepText(a + 4, msg::kFirmwareDisableUpdate),
            StepText(a + 5, msg::kFirmwareReadBack)};
  }
  // Checks a failure at step 1: result 1, no command sent, level unchanged, no busy cursor, no
  // working copy, and the failure text with its code.
  void ExpectUntouchedBeforeAnything(const FirmwareUpdateOutcome& outcome) {
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(session_.AccessLevel, 3);
    EXPECT_TRUE(view_.cursor.empty());
    EXPECT_FALSE(std::filesystem::exists(data_folder_ / kFirmwareFileName));
    EXPECT_EQ(view_.texts[UpdateControl::kDescription], Text(msg::kFirmwareUpdateFailed) + " - 1");
  }

  FakeClock clock_;
  testing::ScriptedPort port_;
  testing::FakeUnit unit_;
  ZixLink link_;
  ScriptedSocket socket_;
  ScriptedFirmwareUnit networked_;
  RecordingView view_;
  ScriptedChooser chooser_;
  Session session_;
  testing::TempFolder folder_;
  std::filesystem::path data_folder_;
  std::string hex_;
  // By default the PC's address is found and there is no problem.
  HostAddressChoice host_{kPcAddress, {}};

  std::vector<std::string> commands_;
  bool ready_ = true;
  std::uint8_t memory_kind_ = '5';
  std::map<std::string, int> write_naks_;  // "W0341" -> writes of that block answered NAK
  bool unit_calls_ = true;
  bool not_ready_after_update_ = false;
  std::string server_during_update_;
  int reads_ = 0;
  int read_level_ = -1;
  std::pair<bool, bool> read_flags_;
  bool read_throws_ = false;
};

TEST_F(FirmwareUpdateTest, TheWholeUpdate) {
  session_.PasswordChangeConfirmed = true;
  const FirmwareUpdateOutcome outcome = Update();
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.version, "02.01.07");

  // The unit fetched the whole file from the PC's address, and is restored.
  EXPECT_EQ(networked_.records, ParseHexFile(HexFileText(100)).file.records);
  EXPECT_EQ(server_during_update_, kPcAddress);
  EXPECT_EQ(networked_.answers.back(), "ID:4711;File Info,192.168.1.20,vyn_ip_ftp.hex,0,45000,");
  EXPECT_EQ(TextAt(unit_.memory, kServer), kRestoreHost);
  EXPECT_EQ(unit_.memory[kNetwork], 0);
  EXPECT_EQ(unit_.memory[kGsm], 1);
  EXPECT_EQ(unit_.memory[kUpdate], 0);
  // The read-back ran once, at level 6, with the update marked active and the read-complete notice
  // off.
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(read_level_, 6);
  EXPECT_EQ(read_flags_, std::make_pair(true, false));

  std::vector<std::string> steps{StepText(1, msg::kFirmwareChooseFile),
                                 StepText(2, msg::kFirmwareStarting),
                                 StepText(3, msg::kFirmwareHostIp),
                                 StepText(4, msg::kFirmwareZixContact),
                                 StepText(5, msg::kFirmwareWriteTargetIp),
                                 StepText(6, msg::kFirmwareEnableNetwork),
                                 StepText(7, msg::kFirmwareDisableGsm),
                                 StepText(8, msg::kFirmwareEnableUpdate),
                                 StepText(9, msg::kFirmwareSwitchUnitOffAndOn)};
  // Forward steps 1 to 9, then restore steps 10 to 15, then the success text.
  for (const std::string& s : RestoreDescriptions(10)) steps.push_back(s);
  steps.push_back(Text(msg::kFirmwareUpdateSucceeded));
  EXPECT_EQ(Descriptions(), steps);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(view_.host_address, kPcAddress);
  EXPECT_EQ(view_.history[UpdateControl::kServerAddress],
            (std::vector<std::string>{kPcAddress, kRestoreHost}));
  // The packet counters show the transfer's numbers and are cleared at the end.
  EXPECT_EQ(view_.history[UpdateControl::kTotalPackets], (std::vector<std::string>{"4", ""}));
  EXPECT_EQ(view_.history[UpdateControl::kUploadedPackets],
            (std::vector<std::string>{"2", "3", "4", "5", ""}));
  // The check boxes show the restored flags: network off, GSM on.
  EXPECT_FALSE(view_.checked[UpdateControl::kNetworkEnable]);
  EXPECT_TRUE(view_.checked[UpdateControl::kGsmEnable]);
  EXPECT_TRUE(view_.visible[UpdateControl::kNewVersion]);
  EXPECT_EQ(view_.texts[UpdateControl::kNewVersion], Text(msg::kFirmwareNewVersion));
  EXPECT_TRUE(view_.visible[UpdateControl::kNewVersionLoaded]);
  EXPECT_EQ(view_.texts[UpdateControl::kNewVersionLoaded], "02.01.07");
  EXPECT_EQ(view_.texts[UpdateControl::kApplicationVersion], "02.01.07");
  EXPECT_EQ(view_.statuses, (std::vector<std::string>{Text(msg::kFirmwareUpdating),
                                                      Text(msg::kFirmwareUpdateDone)}));
  EXPECT_EQ(view_.cursor, (std::vector<bool>{true, false}));

  // What the sequence took is given back; the working copy is gone.
  EXPECT_EQ(session_.AccessLevel, 3);
  EXPECT_FALSE(session_.FirmwareUpdateActive);
  EXPECT_FALSE(session_.PasswordChangeConfirmed);
  EXPECT_TRUE(session_.ShowReadComplete);
  EXPECT_FALSE(link_.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(data_folder_ / kFirmwareFileName));
  ASSERT_EQ(chooser_.requests.size(), 1u);
  // The dialog asks for *.hex files in the firmware folder.
  EXPECT_EQ(chooser_.requests[0].pattern, "*.hex");
  EXPECT_EQ(chooser_.requests[0].proposed_name, "*.hex");
  EXPECT_EQ(chooser_.requests[0].folder, "/home/user/firmware");
  EXPECT_EQ(chooser_.requests[0].title, Text(msg::kOpenTitle));
  EXPECT_EQ(chooser_.requests[0].filter_name, Text(msg::kConfigurationFileFilter));
}

TEST_F(FirmwareUpdateTest, TheWritesTouchOnlyTheirOwnBytes) {
  ParameterImage before = unit_.memory;
  Update();
  for (std::size_t i = 0; i < kImageSize; ++i) {
    // Only the 64-byte server field starting at 0x2C0 may change; every other byte must match.
    if (static_cast<int>(i) >= kServer && static_cast<int>(i) < kServer + 64) continue;
    EXPECT_EQ(unit_.memory[i], before[i]) << "address " << i;
  }
  // The server address: the host name, its 0, and the old text's tail behind it.
  EXPECT_EQ(unit_.memory[0x300], before[0x300]);
}

TEST_F(FirmwareUpdateTest, CancelledFileDialog) {
  chooser_.answer.reset();
  const std::uint64_t start = clock_.slept_ms();
  const FirmwareUpdateOutcome outcome = Update();
  ExpectUntouchedBeforeAnything(outcome);
  EXPECT_EQ(Warnings(), std::vector<std::string>{Text(msg::kFirmwareNoFile) + " (1)"});
  // Failing at step 1 costs exactly the first step's pause plus the failure pause.
  EXPECT_EQ(clock_.slept_ms() - start, kFirstStepPauseMs + kFailurePauseMs);
  EXPECT_EQ(view_.statuses, std::vector<std::string>{Text(msg::kFirmwareUpdateDone)});
  EXPECT_FALSE(view_.visible[UpdateControl::kNewVersion]);
  // Nothing about a new version is shown, while the description and the warning stay visible.
  EXPECT_FALSE(view_.visible[UpdateControl::kNewVersionLoaded]);
  EXPECT_TRUE(view_.visible[UpdateControl::kDescription]);
  EXPECT_TRUE(view_.visible[UpdateControl::kWarning]);
}

TEST_F(FirmwareUpdateTest, ABadFileIsRefusedBeforeTheUnitIsTouched) {
  const std::string good = HexFileText(3);
  const struct {
    std::string content;
    std::string problem;
  } cases[] = {
      {"", "the file is empty"},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0",
                   12),
       "line 1: does not start with ':'"},
      {":" + std::string(120, '0') + "\r\n", "line 1: longer than 99 characters with its line end"},
      {":0400000001020304F3\r\n:00000001FF\r\n", "line 1: wrong checksum"},
      {HexFileText(kMaxHexLines + 1), "line 100001: more than 100000 lines"},
      {good.substr(0, good.size() - 13),
       "no end-of-file record at its end (the file may be cut short)"},
  };
  // Each case starts from a fresh command list and view, so its warning is the only one. The long
  // line has 121 characters before its line end, over the 99 limit, and the last case drops the
  // final 13 characters, which removes the end-of-file record.
  for (const auto& c : cases) {
    commands_.clear();
    view_ = RecordingView();
    chooser_.answer = folder_.Write("bad.hex", c.content);
    const FirmwareUpdateOutcome outcome = Update();
    ExpectUntouchedBeforeAnything(outcome);
    EXPECT_EQ(Warnings(), std::vector<std::string>{Text(msg::kFirmwareNoFile) +
                                                   " (1): " + *chooser_.answer + ": " + c.problem});
  }
  // A file that is gone when it is read.
  view_ = RecordingView();
  // A path that was never written, so reading it fails with not found.
  chooser_.answer = folder_.File("vanished.hex");
  ExpectUntouchedBeforeAnything(Update());
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{Text(msg::kFirmwareNoFile) + " (1): " + *chooser_.answer +
                                     ": cannot be read (not found)"});
}

TEST_F(FirmwareUpdateTest, NoAddressOfThePc) {
  host_ = {{}, "no default route"};
  const FirmwareUpdateOutcome outcome = Update();
  // Failing to get the PC's address ends with result 3 before the Zix is used at all.
  EXPECT_EQ(outcome.result, 3);
  EXPECT_EQ(Warnings(), std::vector<std::string>{Text(msg::kFirmwareNetworkUnavailable) +
                                                 " (3): no default route"});
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(session_.AccessLevel, 3);
  EXPECT_FALSE(session_.FirmwareUpdateActive);
  EXPECT_EQ(view_.cursor, (std::vector<bool>{true, false}));
}

TEST_F(FirmwareUpdateTest, TheZixCannotBeUsed) {
  const struct {
    const char* name;
    bool ready;
    std::uint8_t memory_kind;
    bool open_fails;
    std::uint64_t at_least_ms;
    bool gone = false;  // pulled out: the wait for the unit ends at once
  } cases[] = {
      {"a unit that never answers O", false, '5', false, kUpdateReadyLimitMs},
      {"a memory of 1024 bytes", true, '4', false, 0},
      {"no Zix", true, '5', true, 0},
      {"a Zix pulled out", false, '5', false, 0, true},
  };
  // Every case fails with result 4 and no write. A unit that is never ready waits at least
  // kUpdateReadyLimitMs, a pulled-out Zix ends the wait sooner, and a 1024-byte memory or a failed
  // open needs no wait.
  for (const auto& c : cases) {
    commands_.clear();
    view_ = RecordingView();
    ready_ = c.ready;
    memory_kind_ = c.memory_kind;
    port_.open_fails = c.open_fails;
    port_.gone = c.gone;
    const std::uint64_t start = clock_.NowMs();
    const FirmwareUpdateOutcome outcome = Update();
    EXPECT_EQ(outcome.result, 4) << c.name;
    EXPECT_EQ(Writes(), 0) << c.name;
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{Text(msg::kFirmwareZixCommunicationFailed) + " (4)"})
        << c.name;
    EXPECT_GE(clock_.NowMs() - start, c.at_least_ms) << c.name;
    if (c.gone) {
      EXPECT_LT(clock_.NowMs() - start, kUpdateReadyLimitMs) << c.name;
    }
    // The link is closed again and the read-back never runs.
    EXPECT_FALSE(link_.IsOpen()) << c.name;
    EXPECT_EQ(session_.AccessLevel, 3) << c.name;
    EXPECT_EQ(reads_, 0) << c.name;
    EXPECT_EQ(Descriptions().back(), Text(msg::kFirmwareUpdateFailed) + " - 4") << c.name;
  }
}

TEST_F(FirmwareUpdateTest, AFailedForwardStepSkipsToTheRestore) {
  write_naks_["W0341"] = 3;  // the network flag cannot be written
  const FirmwareUpdateOutcome outcome = Update();
  EXPECT_EQ(outcome.result, 6);
  EXPECT_EQ(Warnings(), std::vector<std::string>{Text(msg::kFirmwareZixWriteFailed) + " (6)"});
  std::vector<std::string> expected = RestoreDescriptions(7);
  std::vector<std::string> shown = Descriptions();
  ASSERT_GE(shown.size(), 8u);
  // The last description is the failure text; the six before it are the restore steps numbered
  // from 7, because step 6 failed and steps 7 to 9 were skipped.
  EXPECT_EQ(std::vector<std::string>(shown.end() - 7, shown.end() - 1), expected);
  EXPECT_FALSE(socket_.IsBound());  // no transfer
  EXPECT_TRUE(networked_.records.empty());
  // Restored: the server address to the default host; the network and GSM flags as the unit has
  // them (the GSM step never ran); the update flag to 0.
  EXPECT_EQ(TextAt(unit_.memory, kServer), kRestoreHost);
  EXPECT_EQ(unit_.memory[kNetwork], 0);
  EXPECT_EQ(unit_.memory[kGsm], 1);
  EXPECT_EQ(unit_.memory[kUpdate], 0);
  EXPECT_TRUE(view_.checked[UpdateControl::kGsmEnable]);
  EXPECT_EQ(reads_, 1);
}

TEST_F(FirmwareUpdateTest, TheTransferFailsAndTheRestoreStillRuns) {
  const struct {
    const char* name;
    bool unit_calls;
    bool port_taken;
    std::vector<std::string> warnings;
  } cases[] = {
      {"the unit never calls", false, false, {Text(msg::kFirmwareTransferFailed) + " (9)"}},
      {"port 45000 in use",
       true,
       true,
       {"Could not bind name to socket", Text(msg::kFirmwareTransferFailed) + " (9)"}},
  };
  for (const auto& c : cases) {
    view_ = RecordingView();
    // Every case starts from the same network and GSM flags, whatever the case before it left.
    unit_.memory[kNetwork] = 0;
    unit_.memory[kGsm] = 1;
    unit_calls_ = c.unit_calls;
    socket_.port_taken = c.port_taken;
    const FirmwareUpdateOutcome outcome = Update();
    EXPECT_EQ(outcome.result, 9) << c.name;
    EXPECT_EQ(Warnings(), c.warnings) << c.name;
    std::vector<std::string> shown = Descriptions();
    ASSERT_GE(shown.size(), 7u);
    // The transfer is step 9, so in both cases the restore starts at step 10.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 7, shown.end() - 1), RestoreDescriptions(10))
        << c.name;
    EXPECT_EQ(TextAt(unit_.memory, kServer), kRestoreHost) << c.name;
    EXPECT_EQ(unit_.memory[kNetwork], 0) << c.name;
    EXPECT_EQ(unit_.memory[kGsm], 1) << c.name;
    EXPECT_EQ(unit_.memory[kUpdate], 0) << c.name;
    EXPECT_FALSE(view_.visible[UpdateControl::kNewVersion]) << c.name;
  }
}

TEST_F(FirmwareUpdateTest, AFailedRestoreStepIsRecordedAndTheOthersRun) {
  // The update flag cannot be cleared: the network flag's restore fails first, then the flag's.
  const FirmwareUpdateOutcome outcome = [&] {
    port_.responder = [this, inner = port_.responder](const Bytes& frame) -> Reply {
      const std::string command = CommandOf(frame);
      // NAKs begin only once the networked unit has received records, so the forward writes pass
      // and only the restore writes fail.
      if (!networked_.records.empty() &&
          (command.starts_with("W0341") || command.starts_with("W035E"))) {
        return ByteReply(kNak);
      }
      return inner(frame);
    };
    return Update();
  }();
  // The warning codes are the restore step numbers, 12 for the network flag and 14 for the update
  // flag, and the result is the later one; the GSM step and the read-back still run.
  EXPECT_EQ(outcome.result, 14);
  EXPECT_EQ(Warnings(), (std::vector<std::string>{Text(msg::kFirmwareZixWriteFailed) + " (12)",
                                                  Text(msg::kFirmwareZixWriteFailed) + " (14)"}));
  EXPECT_EQ(unit_.memory[kGsm], 1);
  EXPECT_EQ(reads_, 1);
}

TEST_F(FirmwareUpdateTest, AUnitNotReadyAfterItsRestartIsNotRestored) {
  not_ready_after_update_ = true;
  const FirmwareUpdateOutcome outcome = Update();
  // Step 10 waits for the unit after its restart; when it fails, the whole restore is skipped,
  // leaving the PC address and the update flag set.
  EXPECT_EQ(outcome.result, 10);
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{Text(msg::kFirmwareZixCommunicationFailed) + " (10)"});
  EXPECT_EQ(TextAt(unit_.memory, kServer), kPcAddress);
  EXPECT_EQ(unit_.memory[kUpdate], 1);
  EXPECT_EQ(reads_, 0);
  EXPECT_FALSE(link_.IsOpen());
}

TEST_F(FirmwareUpdateTest, AZixStepOverTenSecondsFails) {
  // The first write of the server address goes through, but only after the Zix stalled.
  bool stalled = false;
  port_.responder = [&, inner = port_.responder](const Bytes& frame) -> Reply {
    if (CommandOf(frame).starts_with("W02C0") && !stalled) {
      stalled = true;
      // The stall is 11 seconds of virtual time inside the first server-address write.
      clock_.AdvanceMs(11'000);
    }
    return inner(frame);
  };
  const FirmwareUpdateOutcome outcome = Update();
  // Step 5 fails on time even though its write got through, and the restore runs from step 6 and
  // writes the restore host.
  EXPECT_EQ(outcome.result, 5);
  EXPECT_EQ(Warnings(), std::vector<std::string>{Text(msg::kFirmwareZixWriteFailed) + " (5)"});
  const std::vector<std::string> shown = Descriptions();
  EXPECT_EQ(std::vector<std::string>(shown.end() - 7, shown.end() - 1), RestoreDescriptions(6));
  EXPECT_EQ(TextAt(unit_.memory, kServer), kRestoreHost);
}

TEST_F(FirmwareUpdateTest, ALevelAndFlagsComeBackWhenTheReadThrows) {
  read_throws_ = true;
  // The exception reaches the caller, but the level, the flags and the cursor are given back
  // first.
  EXPECT_THROW(Update(), std::runtime_error);
  EXPECT_EQ(session_.AccessLevel, 3);
  EXPECT_FALSE(session_.FirmwareUpdateActive);
  EXPECT_TRUE(session_.ShowReadComplete);
  EXPECT_EQ(view_.cursor, (std::vector<bool>{true, false}));
}

TEST_F(FirmwareUpdateTest, ALongHostNameIsCutToTheField) {
  FirmwareUpdateContext context = Context();
  context.restore_host = std::string(80, 'h');
  const ParameterImage before = unit_.memory;
  UpdateFirmware(context);
  // 80 characters are cut to 63 plus the terminating 0, which fills the 64-byte field; the byte
  // after the field stays unchanged.
  EXPECT_EQ(TextAt(unit_.memory, kServer), std::string(63, 'h'));
  EXPECT_EQ(unit_.memory[0x300], before[0x300]);
}

}  // namespace
}  // namespace vyn
