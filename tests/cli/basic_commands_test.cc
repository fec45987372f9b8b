// vynctl basic-write and basic-read against the unit simulator on a real pseudo-terminal, and
// through the configuration server simulator on loopback UDP.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "platform/udp_socket.h"
#include "support/run_program.h"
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
using testing_support::UnitSim;

// Looks up a message's text in the built-in string table, so the checks below match vynctl's
// stderr without spelling out the wording.
std::string Text(int id) { return StringTable::Builtin().Text(id); }

// Byte i is (i * factor + offset) cut to 8 bits: Pattern(13, 1) starts 1, 14, 27 and has byte 20 =
// 261 mod 256 = 5. The configuration uses (13, 1) and the unit (7, 3); these agree only where 6i ≡
// 2 (mod 256), 16 of the 2048 addresses, so most checks can tell which side a byte came from.
std::string Pattern(unsigned factor, unsigned offset) {
  std::string image(2048, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * factor + offset);
  return image;
}

// A start past the end of the image makes substr throw; a count running past the end is cut short.
std::string Bytes(const std::string& image, int first, int count) {
  return image.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The alarm-code field of the ID number 123.
const std::string kField123("\x12\x3A\xAA\xAA\xAA\xAA\xAA\xAA", 8);

// Each test gets its own TempFolder; configuration_ names a file holding Pattern(13, 1), and unit_
// is the memory every simulated unit starts with, Pattern(7, 3).
class BasicCommandsTest : public ::testing::Test {
 protected:
  BasicCommandsTest() {
    configuration_ = folder_.Write("client.Rodid", Pattern(13, 1));
    unit_ = Pattern(7, 3);
  }

  // A unit holding `unit_`, with the memory kind given.
  std::unique_ptr<UnitSim> StartUnit(const std::string& kind) {
    // The memory file is rewritten on every call, so each run in a loop starts from unit_ and not
    // from what the last run left.
    folder_.Write("memory.bin", unit_);
    auto sim = std::make_unique<UnitSim>(
        std::vector<std::string>{"--memory", folder_.File("memory.bin"), "--memory-kind", kind,
                                 "--log", folder_.File("sim.log")});
    // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions returning
    // void; an empty path means no simulator is running.
    EXPECT_FALSE(sim->path().empty());
    return sim;
  }
  std::string Memory() const { return TempFolder::Read(folder_.File("memory.bin")); }

  // The --data-dir goes last and always points into the test's folder.
  ProgramRun Vynctl(std::vector<std::string> args) const {
    args.insert(args.begin(), BinPath("vynctl"));
    args.push_back("--data-dir");
    args.push_back(folder_.File("data"));
    return RunProgram(args);
  }
  ProgramRun BasicWrite(const std::string& port, std::vector<std::string> extra) const {
    std::vector<std::string> args = {"basic-write", configuration_, "--port", port};
    args.insert(args.end(), extra.begin(), extra.end());
    return Vynctl(args);
  }

  TempFolder folder_;
  std::string configuration_;
  std::string unit_;
};

// The three handlings of the transmitter positions, with and without PIN, on a unit with the
// normal and with the extended memory.
TEST_F(BasicCommandsTest, WriteTheThreeHandlings) {
  // The same bytes as the configuration file, so expected configuration values can be taken from
  // it.
  const std::string file = Pattern(13, 1);
  const struct {
    const char* codes;
    int kept;  // bytes of 0x000.. the unit keeps; the rest of the sixteen is cleared
  } handlings[] = {{"keep", 16}, {"delete-2-8", 2}, {"delete-all", 0}};
  for (const char* kind : {"5", "1"}) {
    for (const auto& h : handlings) {
      for (const bool pin : {false, true}) {
        // 2 kinds × 3 handlings × 2 PIN settings give 12 runs, each on a freshly started unit.
        SCOPED_TRACE(std::string("kind ") + kind + ", " + h.codes + (pin ? ", PIN" : ""));
        auto sim = StartUnit(kind);
        std::vector<std::string> extra = {"--id-number", "123", "--radio-codes", h.codes};
        // With the PIN, 0x191-0x192 must become 00 2A (42 as a 16-bit value, high byte first), and
        // 0x193-0x194 come from the file. Without it, all four bytes stay as the unit had them.
        if (pin) extra.insert(extra.end(), {"--pin", "0042"});
        const ProgramRun run = BasicWrite(sim->path(), extra);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(Contains(run.err, Text(msg::kProgrammingComplete))) << run.err;
        sim->Stop();
        const std::string memory = Memory();
        ASSERT_EQ(memory.size(), 2048u);
        // The sixteen transmitter-position bytes 0x000-0x00F: for delete-2-8, kept = 2, so bytes 0
        // and 1 stay 3 and 10 (unit_'s values) and bytes 2 to 15 must be zero.
        for (int a = 0; a < 16; ++a) {
          EXPECT_EQ(memory[a], a < h.kept ? unit_[a] : '\0') << a;
        }
        // Six 8-byte slots, 0x040 up to 0x068 + 7 = 0x06F, all receive the field for ID number
        // 123.
        for (int slot = 0; slot < 6; ++slot)
          EXPECT_EQ(Bytes(memory, 0x040 + 8 * slot, 8), kField123);
        EXPECT_EQ(Bytes(memory, 0x191, 4), pin ? std::string("\x00\x2A", 2) + Bytes(file, 0x193, 2)
                                               : Bytes(unit_, 0x191, 4));
        EXPECT_EQ(memory[0x1B1], '\x01');
        EXPECT_EQ(memory[0x200], file[0x200]);
        EXPECT_EQ(Bytes(memory, 0x0FD, 3), Bytes(unit_, 0x0FD, 3));  // the serial number
      }
    }
  }
}

// A --simple write keeps 0x000-0x001 and the twelve bytes 0x0F7-0x102 from the unit, takes
// 0x002-0x00F from the file, fills only the first ID slot, and still writes 0x2FF from the file.
TEST_F(BasicCommandsTest, SimpleWriteKeepsPositionOneAndTheProductData) {
  for (const char* kind : {"5", "1"}) {
    SCOPED_TRACE(std::string("kind ") + kind);
    auto sim = StartUnit(kind);
    const ProgramRun run = BasicWrite(sim->path(), {"--id-number", "123", "--simple"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    sim->Stop();
    const std::string memory = Memory();
    const std::string file = Pattern(13, 1);
    EXPECT_EQ(Bytes(memory, 0x000, 2), Bytes(unit_, 0x000, 2));
    EXPECT_EQ(Bytes(memory, 0x002, 14), Bytes(file, 0x002, 14));
    EXPECT_EQ(Bytes(memory, 0x0F7, 12), Bytes(unit_, 0x0F7, 12));
    EXPECT_EQ(Bytes(memory, 0x040, 8), kField123);
    EXPECT_EQ(memory[0x300 - 1], file[0x300 - 1]);
  }
}

TEST_F(BasicCommandsTest, WhatTheBoxesWouldRefuseIsAUsageError) {
  // Cases in order: a non-digit, 17 digits and a space in the ID number; a non-digit PIN and a
  // five-digit PIN; an unknown --radio-codes word; --simple with --pin; --simple with --web; and
  // no --id-number at all.
  const std::vector<std::vector<std::string>> cases = {
      {"--id-number", "12B"},
      {"--id-number", "12345678901234567"},
      {"--id-number", "1 2"},
      {"--id-number", "1", "--pin", "12a4"},
      {"--id-number", "1", "--pin", "12345"},
      {"--id-number", "1", "--radio-codes", "some"},
      {"--id-number", "1", "--simple", "--pin", "1234"},
      {"--id-number", "1", "--simple", "--web", "--serial", "1", "--password", "p"},
      {"--pin", "1234"},
  };
  for (const std::vector<std::string>& c : cases) {
    const ProgramRun run = BasicWrite("/nonexistent/zix", c);
    // c[1] labels the case; for the last case it is the PIN "1234".
    EXPECT_EQ(run.exit_code, 2) << c[1] << "\n" << run.err;
    EXPECT_TRUE(Contains(run.err, "usage:")) << run.err;
  }
}

// An empty ID number stops the write before the Zix is opened (which is not there), and a
// configuration that cannot be read after that.
TEST_F(BasicCommandsTest, FailuresBeforeTheZix) {
  // An empty ID number is not a usage error: it exits with 1, and its message comes without the
  // Zix message, with and without --simple.
  for (const bool simple : {false, true}) {
    std::vector<std::string> extra = {"--id-number", ""};
    if (simple) extra.push_back("--simple");
    const ProgramRun run = BasicWrite("/nonexistent/zix", extra);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, Text(msg::kIdNumberMissing))) << run.err;
    EXPECT_FALSE(Contains(run.err, Text(msg::kZixNotFound))) << run.err;
  }
  // A 100-byte file stands in as the configuration; both write modes must fail to load it with
  // exit 1.
  configuration_ = folder_.Write("short.Rodid", std::string(100, 'x'));
  ProgramRun run = BasicWrite("/nonexistent/zix", {"--id-number", "1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, Text(msg::kCannotLoadConfiguration))) << run.err;
  run = BasicWrite("/nonexistent/zix", {"--id-number", "1", "--simple"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, Text(msg::kCannotLoadConfiguration))) << run.err;

  // Without the Zix.
  configuration_ = folder_.Write("client.Rodid", Pattern(13, 1));
  // With a readable configuration back in place, the run gets as far as the port and reports the
  // missing Zix.
  run = BasicWrite("/nonexistent/zix", {"--id-number", "1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, Text(msg::kZixNotFound))) << run.err;
}

// Each case builds its UnitSim directly, since StartUnit cannot add fault options; the memory file
// is rewritten first so each case starts from unit_.
TEST_F(BasicCommandsTest, FailedWritesExitWithOne) {
  const struct {
    std::vector<std::string> sim;
    int message;
  } cases[] = {
      {{"--memory-kind", "4"}, msg::kUnsupportedMemoryKind},
      // A block that the unit refuses at every try.
      {{"--fault", "202:nak"}, msg::kProgrammingError},
      {{"--stuck-byte", "300"}, msg::kVerifyFailed},
  };
  for (const auto& c : cases) {
    // Labels the case by its first and last simulator argument, such as "--memory-kind 4".
    SCOPED_TRACE(c.sim.front() + " " + c.sim.back());
    folder_.Write("memory.bin", unit_);
    std::vector<std::string> args = {"--memory", folder_.File("memory.bin"), "--log",
                                     folder_.File("sim.log")};
    args.insert(args.end(), c.sim.begin(), c.sim.end());
    UnitSim sim(args);
    ASSERT_FALSE(sim.path().empty());
    const ProgramRun run = BasicWrite(sim.path(), {"--id-number", "1"});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, Text(c.message))) << run.err;
  }
}

TEST_F(BasicCommandsTest, ReadWithTheRecord) {
  // With this field at 0x040 of the unit, the record's title and text must name the ID number
  // 4711.
  const std::string id("\x47\x11\xAA\xAA\xAA\xAA\xAA\xAA", 8);
  unit_.replace(0x040, 8, id);
  auto sim = StartUnit("5");
  const std::string out = folder_.File("read.Rodid");
  const std::string pdf = folder_.File("read.pdf");
  const ProgramRun run = Vynctl({"basic-read", "-o", out, "--record", pdf, "--port", sim->path()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The image file must equal the unit's memory byte for byte.
  EXPECT_EQ(TempFolder::Read(out), unit_);
  // The print job's title names the ID number, the header where the image came from.
  const ProgramRun info = RunProgram({"/usr/bin/pdfinfo", pdf});
  EXPECT_TRUE(Contains(info.out, "VYN IP/GSM Programmierdaten (4711)")) << info.out;
  const ProgramRun text = RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"});
  EXPECT_TRUE(Contains(text.out, "Teilnehmernummer 4711")) << text.out;
  EXPECT_TRUE(Contains(text.out, Text(msg::kReadFromUnitSource))) << text.out;

  // A read that fails writes nothing.
  sim->Stop();
  // Removed first, so the check after the failed read shows that the read created no file.
  fs::remove(out);
  const ProgramRun failed = Vynctl({"basic-read", "-o", out, "--port", "/nonexistent/zix"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_TRUE(Contains(failed.err, Text(msg::kZixNotFound))) << failed.err;
  EXPECT_FALSE(fs::exists(out));

  // Two names of one file are refused before the unit is read.
  const std::string dotted = folder_.File(".") + "/read.Rodid";
  const ProgramRun same =
      Vynctl({"basic-read", "-o", out, "--record", dotted, "--port", "/nonexistent/zix"});
  EXPECT_EQ(same.exit_code, 2) << same.err;
  EXPECT_TRUE(Contains(same.err, "the record and the image need two files")) << same.err;
}

// Through the server: the unit is read, then written with the same entries; it keeps its
// product data and, with delete-2-8, its transmitter position 1.
TEST_F(BasicCommandsTest, WriteAndReadThroughTheServer) {
  folder_.Write("server-unit.bin", unit_);
  std::string local_port;
  {
    UdpSocket probe;  // a free port for the programmer's side, so tests can run side by side
    ASSERT_TRUE(probe.Bind(0));
    // The probe is closed at the end of the block, so the port is free again when vynctl binds it
    // through --local-port.
    local_port = std::to_string(probe.LocalPort());
  }
  // Port 0 lets the server simulator choose its own port, read back through server.port();
  // --client-port tells it where the programmer's side listens.
  ServerSim server({"--port", "0", "--scenario", "read-write", "--memory",
                    folder_.File("server-unit.bin"), "--log", folder_.File("server.log"),
                    "--client-port", local_port, "--unit-after", "0", "--unit-polls", "1"});
  ASSERT_NE(server.port(), 0);
  const std::vector<std::string> web = {"--web",
                                        "--serial",
                                        "1234",
                                        "--password",
                                        "pw",
                                        "--server",
                                        "127.0.0.1:" + std::to_string(server.port()),
                                        "--local-port",
                                        local_port};
  // No --radio-codes is given. The checks below find bytes 0-1 kept and bytes 2-15 cleared, the
  // delete-2-8 result from the test's heading.
  std::vector<std::string> args = {"basic-write", configuration_, "--id-number", "123"};
  args.insert(args.end(), web.begin(), web.end());
  const ProgramRun write = Vynctl(args);
  EXPECT_EQ(write.exit_code, 0) << write.err;
  const std::string memory = TempFolder::Read(folder_.File("server-unit.bin"));
  EXPECT_EQ(Bytes(memory, 0x000, 2), Bytes(unit_, 0x000, 2));
  EXPECT_EQ(Bytes(memory, 0x002, 14), std::string(14, '\0'));
  EXPECT_EQ(Bytes(memory, 0x040, 8), kField123);
  EXPECT_EQ(Bytes(memory, 0x0FD, 3), Bytes(unit_, 0x0FD, 3));
  // No PIN is given, so 0x191-0x192 stay as the unit had them.
  EXPECT_EQ(Bytes(memory, 0x191, 2), Bytes(unit_, 0x191, 2));

  args = {"basic-read", "-o", folder_.File("web.Rodid")};
  args.insert(args.end(), web.begin(), web.end());
  const ProgramRun read = Vynctl(args);
  EXPECT_EQ(read.exit_code, 0) << read.err;
  // The read through the server must return exactly the memory the write left.
  EXPECT_EQ(TempFolder::Read(folder_.File("web.Rodid")), memory);
  server.Stop();
  // The server simulator's log, read after Stop, must report that it found no violations.
  EXPECT_TRUE(Contains(TempFolder::Read(folder_.File("server.log")), "0 violations"));
}

}  // namespace
}  // namespace vyn
