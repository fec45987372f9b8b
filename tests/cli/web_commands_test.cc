// vynctl web-read and web-write against the configuration server simulator on loopback UDP.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "platform/udp_socket.h"
#include "support/editor_stored.h"
#include "support/run_program.h"
#include "support/spawned_program.h"
#include "support/temp_folder.h"
#include "support/unit_sim_process.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing_support::BinPath;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::ServerSim;
using testing_support::SpawnedProgram;
using testing_support::WaitUntil;

// Runs the vynctl binary's web-read and web-write commands against a spawned server simulator and
// checks exit codes, standard-error texts, written files and the simulator's log. The fixture
// fills the simulator's unit memory with a known byte pattern. It reserves one local UDP port,
// given to the simulator as --client-port and to vynctl as --local-port, and builds both command
// lines with a matching password. Each test starts the simulator with a scenario name, then either
// runs vynctl to completion or spawns it to send signals or change files mid-exchange. The log is
// read only after Log has stopped the simulator, and Text turns a message id into its built-in
// string so expectations follow the string table.
std::string Text(int id) { return StringTable::Builtin().Text(id); }

// Builds a 2048-byte image whose byte i keeps the low eight bits of i * factor + 7, so different
// factors give images that can be told apart; with factor 13, byte 1 is 20 and byte 20 is 267 -
// 256 = 11. The constructor uses factor 13 for the unit's memory and the write tests use 29.
std::string Pattern(unsigned factor) {
  std::string image(2048, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * factor + 7);
  return image;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
// Restarts the search one character past each hit, so overlapping matches are counted: "aa" in
// "aaa" gives 2.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A free local port for the programmer's side, so tests can run side by side.
std::uint16_t FreePort() {
  UdpSocket socket;
  // Binding port 0 lets the system pick an unused port, which is read back; a failed bind yields
  // 0.
  return socket.Bind(0) ? socket.LocalPort() : 0;
}

// Each test gets its own temporary folder holding unit.bin, sim.log, the data directory and the
// outputs, and its own local port, so tests do not share files.
class WebCommandsTest : public ::testing::Test {
 protected:
  // unit.bin is the simulator's unit memory, so a successful read must return exactly Pattern(13).
  WebCommandsTest() { folder_.Write("unit.bin", Pattern(13)); }

  // The simulator, quick to let the unit call, expecting our local port.
  std::unique_ptr<ServerSim> StartServer(const std::string& scenario,
                                         std::vector<std::string> extra = {}) {
    // Port 0 lets the simulator choose its own port, read back through port(); the password here
    // must match the one vynctl sends by default.
    std::vector<std::string> args = {"--port",        "0",
                                     "--scenario",    scenario,
                                     "--memory",      folder_.File("unit.bin"),
                                     "--log",         folder_.File("sim.log"),
                                     "--client-port", std::to_string(local_port_),
                                     "--unit-after",  "0",
                                     "--unit-polls",  "1",
                                     "--password",    "secret"};
    // Extra options are appended after the defaults, so a test's --unit-after or --busy-polls
    // comes after the default ones on the command line.
    args.insert(args.end(), extra.begin(), extra.end());
    auto sim = std::make_unique<ServerSim>(args);
    EXPECT_NE(sim->port(), 0);
    return sim;
  }
  std::vector<std::string> VynctlArgs(const ServerSim& sim, std::vector<std::string> args,
                                      const std::string& password = "secret") const {
    // The binary path goes first and the shared options are appended after the subcommand's own
    // arguments, so each run addresses the simulator on loopback with the fixture's local port and
    // serial 1234.
    args.insert(args.begin(), BinPath("vynctl"));
    for (const std::string& a :
         {std::string("--serial"), std::string("1234"), std::string("--password"), password,
          std::string("--server"), "127.0.0.1:" + std::to_string(sim.port()),
          std::string("--local-port"), std::to_string(local_port_), std::string("--data-dir"),
          folder_.File("data")}) {
      args.push_back(a);
    }
    return args;
  }
  ProgramRun Vynctl(const ServerSim& sim, std::vector<std::string> args,
                    const std::string& password = "secret") const {
    return RunProgram(VynctlArgs(sim, std::move(args), password));
  }
  // Whether the simulator has logged `text` so far (it flushes every line).
  bool Logged(const std::string& text) const {
    // Reads the whole log on each call; WaitUntil polls it to time signals and file changes
    // against the exchange.
    return Contains(TempFolder::Read(folder_.File("sim.log")), text);
  }
  // The simulator's log once it has ended.
  std::string Log(ServerSim& sim) {
    // Stopping first makes the log complete, including its closing summary line, before it is
    // read.
    sim.Stop();
    return TempFolder::Read(folder_.File("sim.log"));
  }

  TempFolder folder_;
  // Chosen once per fixture and passed both to the simulator as --client-port and to vynctl as
  // --local-port, so the two sides agree.
  std::uint16_t local_port_ = FreePort();
};

// Reads the unit through the server and expects the file to match the memory pattern byte for
// byte, no violation in the simulator log, and exactly one completed exchange.
TEST_F(WebCommandsTest, ReadOk) {
  auto sim = StartServer("read-ok");
  const ProgramRun run = Vynctl(*sim, {"web-read", "-o", folder_.File("out.Rodid")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(TempFolder::Read(folder_.File("out.Rodid")), Pattern(13));
  // The status texts as they change, the percentage included, then the box.
  EXPECT_TRUE(Contains(run.err, Text(msg::kServerDownloading) + " 99 %")) << run.err;
  EXPECT_TRUE(Contains(run.err, "vynctl web-read: " + Text(msg::kReadComplete) + "\n")) << run.err;
  const std::string log = Log(*sim);
  EXPECT_FALSE(Contains(log, "VIOLATION")) << log;
  EXPECT_TRUE(Contains(log, "ID:Prog_4001234,")) << log;  // the edition's country entry
  EXPECT_TRUE(Contains(log, "0 violations, 1 exchanges completed")) << log;
}

TEST_F(WebCommandsTest, WriteOk) {
  // The pattern written here differs from unit.bin's, so a successful write is visible in the unit
  // memory afterwards.
  const std::string file = folder_.Write("config.Rodid", Pattern(29));
  // sip_numbers_new.txt in the --sip-dir folder is expected to end up as sip_numbers.txt after the
  // write.
  folder_.Write("sip_numbers_new.txt", "new list");
  auto sim = StartServer("write-ok");
  const ProgramRun run =
      Vynctl(*sim, {"web-write", file, "--country", "0", "--sip-dir", folder_.Path().string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kServerUploading) + " 99 %")) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kProgrammingComplete))) << run.err;
  const std::string log = Log(*sim);
  EXPECT_FALSE(Contains(log, "VIOLATION")) << log;
  EXPECT_TRUE(Contains(log, "ID:Prog_1234,")) << log;
  // The file went through the editor's load and store, as the window would send it.
  ParameterImage pattern;
  const std::string bytes = Pattern(29);
  std::copy(bytes.begin(), bytes.end(), pattern.begin());
  // The expected unit memory is the pattern passed through the editor's load and store with
  // Values.i, not the raw file.
  const ParameterImage sent = testing_support::EditorStored(pattern, BinPath("Values.i"));
  EXPECT_EQ(TempFolder::Read(folder_.File("unit.bin")), std::string(sent.begin(), sent.end()));
  EXPECT_EQ(sent[0x161], 5);
  EXPECT_EQ(TempFolder::Read(folder_.File("sip_numbers.txt")), "new list");
}

TEST_F(WebCommandsTest, WrongPassword) {
  auto sim = StartServer("read-ok");
  // vynctl sends "guess" while the simulator was started with "secret".
  const ProgramRun run = Vynctl(*sim, {"web-read", "-o", folder_.File("out.Rodid")}, "guess");
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kServerWrongPassword))) << run.err;
  EXPECT_TRUE(Contains(run.err, "vynctl web-read: " + Text(msg::kWriteFailed) + "\n")) << run.err;
  // A refused read leaves no output file behind.
  EXPECT_FALSE(fs::exists(folder_.File("out.Rodid")));
  const std::string log = Log(*sim);
  EXPECT_TRUE(Contains(log, "Error in password guess")) << log;
  EXPECT_TRUE(Contains(log, "Cancel config load")) << log;
  EXPECT_FALSE(Contains(log, "VIOLATION")) << log;
}

TEST_F(WebCommandsTest, BusyThenIdle) {
  // --busy-polls 1 makes the simulator answer Busy once before going idle, so the read request is
  // sent twice, as counted in the log below.
  auto sim = StartServer("busy-then-idle", {"--busy-polls", "1"});
  const ProgramRun run = Vynctl(*sim, {"web-read", "-o", folder_.File("out.Rodid")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kServerBusy))) << run.err;
  EXPECT_EQ(TempFolder::Read(folder_.File("out.Rodid")), Pattern(13));
  const std::string log = Log(*sim);
  EXPECT_EQ(Count(log, "Read VYN IP config"), 2) << log;
  EXPECT_FALSE(Contains(log, "VIOLATION")) << log;
}

TEST_F(WebCommandsTest, FailuresBeforeTheExchange) {
  auto sim = StartServer("silent");
  // The local port is taken.
  UdpSocket taken;
  // Holding local_port_ here makes vynctl's own bind fail before any packet is sent.
  ASSERT_TRUE(taken.Bind(local_port_));
  ProgramRun run = Vynctl(*sim, {"web-read", "-o", folder_.File("out.Rodid")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "local UDP port " + std::to_string(local_port_) + " is in use"))
      << run.err;

  // A server name that cannot be resolved ends the exchange at once.
  run = RunProgram({BinPath("vynctl"), "web-read", "-o", folder_.File("out.Rodid"), "--serial", "1",
                    "--password", "x", "--server", "no-such-host.invalid", "--local-port",
                    std::to_string(FreePort()), "--data-dir", folder_.File("data")});
  // The name-resolution run uses a fresh port because local_port_ is still held by taken, and
  // builds its options by hand because VynctlArgs would point at the simulator.
  EXPECT_EQ(run.exit_code, 1);
  // The .invalid top-level name is reserved and never resolves; the message is matched in the
  // language vynctl prints it in.
  EXPECT_TRUE(Contains(run.err, "Server no-such-host.invalid nicht gefunden")) << run.err;
  EXPECT_FALSE(fs::exists(folder_.File("out.Rodid")));

  // A file that is no image is never sent.
  run = Vynctl(*sim, {"web-write", folder_.Write("bad.Rodid", "short")});
  // The five-byte file is refused when loaded; no ID:Prog_ entry in the simulator's log shows that
  // no request reached it.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, Text(msg::kCannotLoadConfiguration))) << run.err;
  EXPECT_FALSE(Contains(Log(*sim), "ID:Prog_"));
}

TEST_F(WebCommandsTest, QuietShowsNoStatusTexts) {
  auto sim = StartServer("read-ok");
  const ProgramRun run = Vynctl(*sim, {"web-read", "-o", folder_.File("out.Rodid"), "--quiet"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The result is still told; the progress is not.
  EXPECT_TRUE(Contains(run.err, "vynctl web-read: " + Text(msg::kReadComplete) + "\n")) << run.err;
  // Each progress text the command can show must be absent, while the result line above must still
  // appear.
  for (const int status : {msg::kServerSendingRequest, msg::kServerWaitingForAnswer,
                           msg::kServerWaitingForUnit, msg::kServerDownloading}) {
    EXPECT_FALSE(Contains(run.err, Text(status))) << run.err;
  }
}

TEST_F(WebCommandsTest, OutputIsCheckedBeforeTheExchange) {
  auto sim = StartServer("read-ok");
  // The parent folder does not exist, so the output is refused before any request goes out, as the
  // log without an ID:Prog_ entry confirms.
  const std::string out = folder_.File("no-such-folder/out.Rodid");
  const ProgramRun run = Vynctl(*sim, {"web-read", "-o", out});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, out + ": cannot be written (the folder")) << run.err;
  EXPECT_FALSE(Contains(Log(*sim), "ID:Prog_"));
}

TEST_F(WebCommandsTest, ImageThatCannotBeSavedAfterTheExchangeIsInTheBackup) {
  // The output's folder goes away while the unit is being waited for.
  auto sim = StartServer("read-ok", {"--unit-after", "3"});
  fs::create_directories(folder_.File("out"));
  SpawnedProgram vynctl(VynctlArgs(*sim, {"web-read", "-o", folder_.File("out/unit.Rodid")}),
                        folder_.Path());
  // Removing the folder only after the server has queued the request tests the failure after the
  // exchange, not the early output check.
  ASSERT_TRUE(WaitUntil([&] { return Logged("Read request queued secret"); })) << vynctl.Err();
  fs::remove_all(folder_.File("out"));
  ASSERT_TRUE(vynctl.Wait());
  const std::string err = vynctl.Err();
  EXPECT_EQ(vynctl.exit_code(), 1) << err;
  EXPECT_TRUE(Contains(err, folder_.File("out/unit.Rodid") + ": cannot be written (")) << err;
  const std::size_t saved = err.find("the image read through the server is saved in ");
  ASSERT_NE(saved, std::string::npos) << err;
  // 46 is the length of the quoted lead text, so the substring runs from just after it to the end
  // of that line and is the backup path.
  const std::string backup = err.substr(saved + 46, err.find('\n', saved) - saved - 46);
  EXPECT_TRUE(backup.ends_with("_read.Rodid")) << backup;
  // The backup holds the full image as read, Pattern(13).
  EXPECT_EQ(TempFolder::Read(backup), Pattern(13));
}

TEST_F(WebCommandsTest, WrittenImagesAreBackedUpAsSent) {
  const std::string file = folder_.Write("config.Rodid", Pattern(29));
  auto sim = StartServer("write-ok");
  const ProgramRun run =
      Vynctl(*sim, {"web-write", file, "--country", "0", "--sip-dir", folder_.Path().string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The backups command lists stored images from the same data directory; the sent one's line
  // starts with the 11-character label of two spaces, "sent" and five spaces, after which the path
  // runs to the line's end.
  const ProgramRun list =
      RunProgram({BinPath("vynctl"), "backups", "--data-dir", folder_.File("data")});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  const std::size_t sent = list.out.find("  sent     ");
  ASSERT_NE(sent, std::string::npos) << list.out;
  const std::string path = list.out.substr(sent + 11, list.out.find('\n', sent) - sent - 11);
  EXPECT_TRUE(path.ends_with("_sent.Rodid")) << path;
  // The backup equals what the unit received, the editor-stored image, not the input file.
  EXPECT_EQ(TempFolder::Read(path), TempFolder::Read(folder_.File("unit.bin")));
}

TEST_F(WebCommandsTest, CtrlCInTheBusyWaitIsOnePressOfCancel) {
  // The server is busy for long; one Ctrl+C ends the busy wait as Cancel does, the request goes
  // again, and the exchange goes on to its end.
  auto sim = StartServer("busy-then-idle", {"--busy-polls", "100"});
  SpawnedProgram vynctl(VynctlArgs(*sim, {"web-read", "-o", folder_.File("out.Rodid")}),
                        folder_.Path());
  // The signal is sent only once the simulator has logged a Busy status, so it lands in the busy
  // wait rather than in an earlier step.
  ASSERT_TRUE(WaitUntil([&] { return Logged("Get status:secret -> Busy"); })) << vynctl.Err();
  vynctl.Signal(SIGINT);
  ASSERT_TRUE(vynctl.Wait());
  EXPECT_EQ(vynctl.exit_code(), 0) << vynctl.Err();
  EXPECT_EQ(TempFolder::Read(folder_.File("out.Rodid")), Pattern(13));
  const std::string log = Log(*sim);
  // Two requests in the log and no cancel show that the press restarted the request instead of
  // ending the exchange.
  EXPECT_EQ(Count(log, "Read VYN IP config"), 2) << log;
  EXPECT_FALSE(Contains(log, "Cancel config load")) << log;
}

TEST_F(WebCommandsTest, SecondCtrlCStopsTheExchangeAtOnce) {
  auto sim = StartServer("busy-then-idle", {"--busy-polls", "100"});
  SpawnedProgram vynctl(VynctlArgs(*sim, {"web-read", "-o", folder_.File("out.Rodid")}),
                        folder_.Path());
  ASSERT_TRUE(WaitUntil([&] { return Logged("Get status:secret -> Busy"); })) << vynctl.Err();
  vynctl.Signal(SIGINT);
  // The pause keeps the two signals apart so vynctl sees two presses; two SIGINTs sent back to
  // back can merge into one while pending.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  vynctl.Signal(SIGINT);
  // The five-second limit checks that the second press ends the exchange promptly even though the
  // server would stay busy.
  ASSERT_TRUE(vynctl.Wait(std::chrono::seconds(5)));
  EXPECT_EQ(vynctl.exit_code(), 1) << vynctl.Err();
  EXPECT_TRUE(Contains(vynctl.Err(), "the exchange was stopped")) << vynctl.Err();
  EXPECT_FALSE(fs::exists(folder_.File("out.Rodid")));
  // The first press ended the busy wait and sent the request again, as Cancel does; the second
  // ended the exchange before anything else went.
  const std::string log = Log(*sim);
  // At most two, because the second press may arrive before the repeated request is sent.
  EXPECT_LE(Count(log, "Read VYN IP config"), 2) << log;
  EXPECT_EQ(Count(log, "Cancel config load"), 1) << log;
  // The cancel must be answered and be the last exchange before the simulator's summary line.
  EXPECT_TRUE(Contains(log, "Cancel config load:secret -> cancelled\n0 violations")) << log;
}

TEST_F(WebCommandsTest, UsageErrors) {
  // Each case must exit with 2 and print the usage line: 2147483648 is 2^31 and 4294967296 is
  // 2^32, and a 33-character password, country 6, port 0 in --server and local port 70000, above
  // 65535, are refused too.
  const std::vector<std::vector<std::string>> cases = {
      {"web-read", "--serial", "1", "--password", "p"},                // no -o
      {"web-read", "-o", "x", "--password", "p"},                      // no serial
      {"web-read", "-o", "x", "--serial", "12ab", "--password", "p"},  // not a number
      // Too large for the messages' identifier, which would name unit 0.
      {"web-read", "-o", "x", "--serial", "2147483648", "--password", "p"},
      {"web-write", "f", "--serial", "4294967296", "--password", "p"},
      {"web-read", "-o", "x", "--serial", "1"},  // no password
      {"web-read", "-o", "x", "--serial", "1", "--password", std::string(33, 'p')},
      {"web-read", "-o", "x", "--serial", "1", "--password", "p", "--country", "6"},
      {"web-read", "-o", "x", "--serial", "1", "--password", "p", "--server", "h:0"},
      {"web-read", "-o", "x", "--serial", "1", "--password", "p", "--local-port", "70000"},
      {"web-read", "-o", "x", "--serial", "1", "--password", "p", "--local-port", "80:2000"},
      {"web-write", "--serial", "1", "--password", "p"},  // no file
  };
  for (std::vector<std::string> args : cases) {
    args.insert(args.begin(), BinPath("vynctl"));
    args.push_back("--data-dir");
    args.push_back(folder_.File("data"));
    const ProgramRun run = RunProgram(args);
    // args[0] is the binary, so printing the next two arguments names the failing case.
    EXPECT_EQ(run.exit_code, 2) << args[1] << " " << args[2] << " " << run.err;
    EXPECT_TRUE(Contains(run.err, "usage: vynctl web-")) << run.err;
  }
}

}  // namespace
}  // namespace vyn
