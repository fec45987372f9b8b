// vynctl learn and tx-info against the unit simulator's Zix and transmitter on a real
// pseudo-terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "support/run_program.h"
#include "support/spawned_program.h"
#include "support/temp_folder.h"
#include "support/unit_sim_process.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::UnitSim;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every test starts its own simulator, with memory and log files in a fresh temp folder, and runs
// vynctl with that folder as its data dir.
class TransmitterCommandsTest : public ::testing::Test {
 protected:
  // The transmitter answers at the first poll, so the commands wait one tick at a time.
  std::vector<std::string> SimArgs(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--memory",
                                     (dir_ / "memory.bin").string(),
                                     "--log",
                                     (dir_ / "sim.log").string(),
                                     "--info-after",
                                     "1",
                                     "--info-write-after",
                                     "1"};
    // The extra arguments come after the defaults.
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  ProgramRun Vynctl(std::vector<std::string> args) const {
    args.insert(args.begin(), testing_support::BinPath("vynctl"));
    args.insert(args.end(), {"--data-dir", dir_.string()});
    return testing_support::RunProgram(args);
  }
  std::string SimLog() const { return testing::TempFolder::Read(folder_.File("sim.log")); }
  // The simulator's notes of the commands, in order: what the Zix was sent.
  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    std::istringstream lines(SimLog());
    for (std::string line; std::getline(lines, line);) {
      // find returns the first arrow, so a note that itself holds " -> ", such as "radio receive
      // on -> ACK", is kept whole. Log lines without an arrow are skipped.
      const std::size_t arrow = line.find(" -> ");
      if (arrow != std::string::npos) notes.push_back(line.substr(arrow + 4));
    }
    return notes;
  }

  testing::TempFolder folder_;
  // folder_ is declared first and so is constructed before dir_ is bound to its path; swapping the
  // two members would bind dir_ before the folder exists.
  const fs::path& dir_ = folder_.Path();
};

TEST_F(TransmitterCommandsTest, LearnPrintsTheCodeAndSwitchesTheReceiverOff) {
  // The code appears only after two polls. The expected notes show learn polling while it reads
  // 0000, printing the first other code, and only then switching the receiver off.
  UnitSim sim(SimArgs({"--radio-code", "5C3A", "--radio-after", "2"}));
  ASSERT_FALSE(sim.path().empty());
  const ProgramRun run = Vynctl({"learn", "--port", sim.path()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "5C3A\n");
  EXPECT_TRUE(Contains(run.err, StringTable::Builtin().Text(msg::kWaitingForTransmitter)))
      << run.err;
  EXPECT_EQ(Notes(), (std::vector<std::string>{"radio receive on -> ACK", "radio code 0000",
                                               "radio code 0000", "radio code 5C3A",
                                               "radio receive off -> ACK"}));
}

TEST_F(TransmitterCommandsTest, LearnGivesUpAfterItsTimeoutWithTheReceiverOff) {
  UnitSim sim(SimArgs({}));  // no transmitter is triggered
  ASSERT_FALSE(sim.path().empty());
  // A one-second timeout with no transmitter must still end with the receiver switched off, and
  // --quiet leaves stdout empty.
  const ProgramRun run = Vynctl({"learn", "--port", sim.path(), "--timeout", "1", "--quiet"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(Contains(run.err, "nothing was received within 1 s")) << run.err;
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back(), "radio receive off -> ACK");
}

TEST_F(TransmitterCommandsTest, CtrlCDuringLearnStillSwitchesTheReceiverOff) {
  UnitSim sim(SimArgs({}));
  ASSERT_FALSE(sim.path().empty());
  // Runs learn in the background so the test can send it a signal while it is waiting.
  testing_support::SpawnedProgram learn({testing_support::BinPath("vynctl"), "learn", "--port",
                                         sim.path(), "--data-dir", dir_.string()},
                                        dir_);
  ASSERT_TRUE(learn.started());
  // Once the Zix is polled for a code, the user presses Ctrl+C.
  ASSERT_TRUE(testing_support::WaitUntil([this] { return Contains(SimLog(), "radio code 0000"); }));
  learn.Signal(SIGINT);
  ASSERT_TRUE(learn.Wait());
  // Exit code 1 shows learn handled the signal and did not die of it; on failure the signal number
  // is printed.
  EXPECT_EQ(learn.exit_code(), 1) << "signal " << learn.signal();
  EXPECT_TRUE(Contains(learn.Err(), "interrupted")) << learn.Err();
  EXPECT_EQ(learn.Out(), "");
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back(), "radio receive off -> ACK");
}

TEST_F(TransmitterCommandsTest, WithoutAZixLearnAndTxInfoSayNotFound) {
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"learn"}, std::vector<std::string>{"tx-info", "1A2B"}}) {
    std::vector<std::string> args = command;
    // A port path that does not exist must give exit 1 and the not-found message for both
    // commands.
    args.insert(args.end(), {"--port", (dir_ / "no-such-port").string()});
    const ProgramRun run = Vynctl(args);
    EXPECT_EQ(run.exit_code, 1) << command[0];
    EXPECT_TRUE(Contains(run.err, StringTable::Builtin().Text(msg::kZixNotFound))) << run.err;
  }
}

TEST_F(TransmitterCommandsTest, TxInfoPrintsTheRecordAsTextAndJson) {
  UnitSim sim(SimArgs({}));
  ASSERT_FALSE(sim.path().empty());
  // The code is given in lower case, yet the log shows 1A2B, so the command upper-cases it before
  // sending.
  const ProgramRun run = Vynctl({"tx-info", "1a2b", "--port", sim.path()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "interval: 24\nlimit: 0\ntest-alarm: on\npower-save: off\nuser-alarms: 5\n"
            "version: 2.2\n");
  EXPECT_TRUE(Contains(SimLog(), "information request for 1A2B")) << SimLog();

  const ProgramRun json = Vynctl({"tx-info", "1A2B", "--json", "--port", sim.path()});
  EXPECT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"interval\": 24, \"limit\": 0, \"test-alarm\": true, \"power-save\": false, "
            "\"user-alarms\": 5, \"version\": \"2.2\"}\n");
}

TEST_F(TransmitterCommandsTest, AVersionWithoutPowerSaveLeavesItOut) {
  // Version 2.1, mode 02: test alarm and power save off.
  UnitSim sim(SimArgs({"--info-record", "1A2B2718280029022A012B002F21"}));
  ASSERT_FALSE(sim.path().empty());
  const ProgramRun run = Vynctl({"tx-info", "1A2B", "--port", sim.path()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "interval: 24\nlimit: 0\ntest-alarm: off\nuser-alarms: 256\nversion: 2.1\n");
  // The dialog hides the box and disables the settings: --set refuses what it cannot change.
  for (const char* set : {"power-save=on", "interval=12"}) {
    const ProgramRun refused = Vynctl({"tx-info", "1A2B", "--port", sim.path(), "--set", set});
    EXPECT_EQ(refused.exit_code, 1) << set;
    EXPECT_TRUE(Contains(refused.err, "nothing was written")) << refused.err;
  }
  EXPECT_FALSE(Contains(SimLog(), "information write"));
}

TEST_F(TransmitterCommandsTest, TxInfoFailuresGiveTheDialogsMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> sim;
    const char* code;
    int message;
    // Tells whether the simulator logged any note for the case.
    bool sent;  // whether anything reached the Zix
  };
  const std::vector<Case> cases = {
      {"failing transmitter", {"--info-fail"}, "1A2B", msg::kTransmitterInfoReadFailed, true},
      {"Zix too old",
       {"--zix-version", "10-1-V01.00"},
       "1A2B",
       msg::kZixFirmwareTooOldForInfo,
       true},
      {"three characters", {}, "1A2", msg::kNoTransmitterCode, false},
      {"record too long",
       {"--info-record", "1A2B2718280029032A012B002F2200"},
       "1A2B",
       msg::kTransmitterInfoReadFailed,
       true},
  };
  for (const Case& c : cases) {
    // Each case starts a new simulator, and removing the old log first keeps the notes check to
    // this case alone.
    fs::remove(dir_ / "sim.log");
    UnitSim sim(SimArgs(c.sim));
    ASSERT_FALSE(sim.path().empty());
    const ProgramRun run = Vynctl({"tx-info", c.code, "--port", sim.path()});
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(Contains(run.err, StringTable::Builtin().Text(c.message)))
        << c.name << ": " << run.err;
    // The three-character code must be refused before anything is sent, while every other case
    // reaches the Zix first.
    EXPECT_EQ(!Notes().empty(), c.sent) << c.name << ": " << SimLog();
  }
}

TEST_F(TransmitterCommandsTest, TxInfoSetWritesOnlyTheKeysGivenWithTheDialogsChecks) {
  UnitSim sim(SimArgs({}));
  ASSERT_FALSE(sim.path().empty());
  // The transmitter holds interval 24, limit 0, test alarm on, power save off.
  ProgramRun run = Vynctl({"tx-info", "1A2B", "--port", sim.path(), "--set", "limit=3"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, StringTable::Builtin().Text(msg::kTransmitterInfoWritten)))
      << run.err;
  EXPECT_TRUE(Contains(SimLog(), "information write 271828032903")) << SimLog();

  // Several keys are given in one comma-separated --set.
  run = Vynctl({"tx-info", "1A2B", "--port", sim.path(), "--set",
                "power-save=on,interval=255,test-alarm=on"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(SimLog(), "information write 27FF28032901")) << SimLog();

  // Interval 0 is refused before anything is written.
  run = Vynctl({"tx-info", "1A2B", "--port", sim.path(), "--set", "interval=0"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, StringTable::Builtin().Text(msg::kTestAlarmIntervalRange)))
      << run.err;
  EXPECT_FALSE(Contains(SimLog(), "information write 2700"));
}

TEST_F(TransmitterCommandsTest, AFailedWriteIsReported) {
  UnitSim sim(SimArgs({"--info-write", "fail"}));
  ASSERT_FALSE(sim.path().empty());
  const ProgramRun run = Vynctl({"tx-info", "1A2B", "--port", sim.path(), "--set", "interval=5"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, StringTable::Builtin().Text(msg::kTransmitterInfoWriteFailed)))
      << run.err;
}

// No --port is given here. Each line must be rejected as a usage error with exit 2: a missing
// code, an interval out of range, a key given twice, a value other than on or off, an unknown key,
// a zero timeout and an extra word.
TEST_F(TransmitterCommandsTest, BadCommandLinesAreUsageErrors) {
  for (const std::vector<std::string>& args : {
           std::vector<std::string>{"tx-info"},
           std::vector<std::string>{"tx-info", "1A2B", "--set", "interval=1000"},
           std::vector<std::string>{"tx-info", "1A2B", "--set", "limit=1,limit=2"},
           std::vector<std::string>{"tx-info", "1A2B", "--set", "test-alarm=yes"},
           std::vector<std::string>{"tx-info", "1A2B", "--set", "volume=3"},
           std::vector<std::string>{"learn", "--timeout", "0"},
           std::vector<std::string>{"learn", "extra"},
       }) {
    const ProgramRun run = Vynctl(args);
    EXPECT_EQ(run.exit_code, 2) << args.back();
    EXPECT_TRUE(Contains(run.err, "usage: vynctl")) << run.err;
  }
}

}  // namespace
}  // namespace vyn
