// vynctl firmware against vyn-unit-sim on a pseudo-terminal and loopback UDP: the unit behind the
// simulated Zix fetches the HEX file from vynctl and keeps the records it received.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/image/parameter_image.h"
#include "core/server/hex_test_files.h"
#include "core/server/server_settings.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "support/run_program.h"
#include "support/spawned_program.h"
#include "support/unit_sim_process.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing_support::BinPath;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::UnitSim;

// Message texts come from the built-in string table, so the checks follow the table and not copies
// of its wording.
std::string Text(int id) { return StringTable::Builtin().Text(id); }

// Reads the whole file in binary. A file that does not exist yet gives an empty string, so the
// trace poll below simply keeps waiting.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A UDP port nobody uses right now, so parallel runs never meet on 45000.
std::uint16_t FreeUdpPort() {
  // Binding port 0 lets the kernel choose a free UDP port, and getsockname reports which one. The
  // socket is closed before the simulator binds the port, and the port number is turned from
  // network to host byte order.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

class FirmwareCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after the process id and the test name. It is removed first,
    // so files left by an earlier run cannot affect the checks.
    dir_ = fs::temp_directory_path() /
           ("vyn-firmware-command-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The unit: a server address of its own, network off, GSM on.
    ParameterImage memory{};
    std::memcpy(memory.data() + 0x2C0, "old.example.org", 16);
    memory[0x1B0] = 1;
    std::ofstream(dir_ / "memory.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(memory.data()), memory.size());
    hex_ = dir_ / "new firmware.hex";
    // The same HexFileText(100) text is compared later with what the unit received.
    std::ofstream(hex_, std::ios::binary) << testing::HexFileText(100);
    port_ = FreeUdpPort();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The simulator's update port is the free port found in SetUp. Records the unit receives are
  // written to received.hex, and --new-version is the version vynctl is expected to report
  // afterwards.
  std::vector<std::string> SimArgs() const {
    return {"--memory",       (dir_ / "memory.bin").string(),
            "--log",          (dir_ / "sim.log").string(),
            "--update-port",  std::to_string(port_),
            "--power-cycle",  "400",
            "--restart",      "200",
            "--new-version",  "02.03.04",
            "--firmware-out", (dir_ / "received.hex").string()};
  }
  ProgramRun Firmware(const std::string& tty, std::vector<std::string> extra) const {
    std::vector<std::string> args{BinPath("vynctl"),
                                  "firmware",
                                  hex_.string(),
                                  "--port",
                                  tty,
                                  "--host-ip",
                                  "127.0.0.1",
                                  "--transfer-port",
                                  std::to_string(port_),
                                  "--data-dir",
                                  (dir_ / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args);
  }
  // Reads memory.bin back after a run, so the checks see what the update left in the unit's
  // memory.
  ParameterImage Memory() const {
    ParameterImage memory{};
    std::ifstream(dir_ / "memory.bin", std::ios::binary)
        .read(reinterpret_cast<char*>(memory.data()), memory.size());
    return memory;
  }

  fs::path dir_;
  fs::path hex_;
  std::uint16_t port_ = 0;
};

TEST_F(FirmwareCommandTest, TheUnitReceivesTheFileAndIsRestored) {
  UnitSim sim(SimArgs());
  ASSERT_FALSE(sim.path().empty());
  const ProgramRun run = Firmware(sim.path(), {"--password", "7162"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The unit received exactly the text vynctl served.
  EXPECT_EQ(ReadFile(dir_ / "received.hex"), testing::HexFileText(100));

  // Each step of the update prints its message on stderr.
  for (const int id :
       {msg::kFirmwareChooseFile, msg::kFirmwareWriteTargetIp, msg::kFirmwareSwitchUnitOffAndOn,
        msg::kFirmwareReadBack, msg::kFirmwareUpdateSucceeded}) {
    EXPECT_NE(run.err.find(Text(id)), std::string::npos) << Text(id) << "\n" << run.err;
  }
  // The instruction to switch the unit off and on is numbered as step 9.
  EXPECT_NE(run.err.find("9. " + Text(msg::kFirmwareSwitchUnitOffAndOn)), std::string::npos);
  EXPECT_NE(run.err.find("127.0.0.1"), std::string::npos);
  EXPECT_NE(run.err.find("new application version: 02.03.04"), std::string::npos) << run.err;

  const ParameterImage memory = Memory();
  // The configuration server's host goes back into the server address.
  const char* environment = std::getenv(kServerEnvironmentVariable);
  // ParseServerAddress's result is dereferenced, so a set variable must hold an address it can
  // parse.
  const std::string host =
      environment != nullptr ? ParseServerAddress(environment)->host : "vyn-config.example.com";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.data() + 0x2C0)), host);
  EXPECT_EQ(memory[0x341], 0);
  // Byte 0x1B0, set to 1 in SetUp, is kept through the update.
  EXPECT_EQ(memory[0x1B0], 1);
  EXPECT_EQ(memory[0x35E], 0);
  // The working copy is gone; the read after the update is in the backups.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "vyn_ip_ftp.hex"));
  EXPECT_FALSE(fs::is_empty(dir_ / "data" / "backups"));
  // Stop returns the simulator's exit status; 0 means it ended without an error.
  EXPECT_EQ(sim.Stop(), 0);
}

TEST_F(FirmwareCommandTest, StopAfterTheUnitWasChangedWaitsUntilItIsRestored) {
  UnitSim sim(SimArgs());
  ASSERT_FALSE(sim.path().empty());
  const fs::path trace = dir_ / "trace.txt";
  // The update runs in the background so the test can signal it partway through. --trace writes
  // the frames to trace.txt, which the test polls.
  testing_support::SpawnedProgram update(
      {BinPath("vynctl"), "firmware", hex_.string(), "--port", sim.path(), "--host-ip", "127.0.0.1",
       "--transfer-port", std::to_string(port_), "--data-dir", (dir_ / "data").string(),
       "--password", "7162", "--trace", trace.string()},
      dir_);
  // The first write frame: the unit's server address now names this PC.
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    // WaitUntil repeats the check until it holds; if it never does, the assertion fails and prints
    // vynctl's stderr.
    return ReadFile(trace).find("|.W") != std::string::npos;
  })) << update.Err();
  // SIGINT arrives after the unit was changed. vynctl holds the stop, finishes the update and
  // still exits 0.
  update.Signal(SIGINT);
  ASSERT_TRUE(update.Wait());
  const std::string err = update.Err();
  EXPECT_EQ(update.exit_code(), 0) << err;
  EXPECT_NE(err.find("vynctl firmware: stop held: the update goes on"), std::string::npos) << err;
  EXPECT_NE(err.find("vynctl firmware: the stop was held until the update had ended"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find(Text(msg::kFirmwareUpdateSucceeded)), std::string::npos) << err;
  const ParameterImage memory = Memory();
  // The server address no longer names this PC, which shows the restore ran despite the stop.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(memory.data() + 0x2C0)), "127.0.0.1");
  EXPECT_EQ(memory[0x35E], 0);  // the update flag is off again
  EXPECT_EQ(sim.Stop(), 0);
}

TEST_F(FirmwareCommandTest, RefusedBeforeTheUnitIsTouched) {
  const std::string good = testing::HexFileText(3);
  // Each case is refused before the unit is touched: exit 1 for a missing or insufficient password
  // and for a bad file, exit 2 for a malformed --host-ip.
  const struct {
    const char* name;
    std::vector<std::string> extra;
    std::string hex;
    int exit_code;
    std::string message;
  } cases[] = {
      {"no password", {}, good, 1, "needs --password of access level 3 or higher"},
      {"level 2",
       {"--password", "8109"},
       good,
       1,
       "needs access level 3 or higher; the password grants level 2"},
      {"wrong password", {"--password", "nothing"}, good, 1, Text(msg::kWrongPassword)},
      {"not an address",
       {"--password", "7162", "--host-ip", "192.168.1"},
       good,
       2,
       "--host-ip takes an IPv4 address"},
      // The file's check costs the failure's pause of 5 s; the other bad files are core's tests.
      {"bad checksum",
       {"--password", "7162"},
       ":0400000001020304F3\r\n:00000001FF\r\n",
       1,
       "line 1: wrong checksum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // sim.log is removed before each case, so the frame check below sees only this case's traffic.
    fs::remove(dir_ / "sim.log");
    // trunc replaces the previous case's HEX text with this case's text.
    std::ofstream(hex_, std::ios::binary | std::ios::trunc) << c.hex;
    // A new simulator per case keeps one case's state out of the next.
    UnitSim sim(SimArgs());
    ASSERT_FALSE(sim.path().empty());
    const ProgramRun run = Firmware(sim.path(), c.extra);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(sim.Stop(), 0);
    // Not one frame reached the Zix.
    EXPECT_EQ(ReadFile(dir_ / "sim.log").find("->"), std::string::npos);
  }
}

}  // namespace
}  // namespace vyn
