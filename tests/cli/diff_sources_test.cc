// vynctl diff against the unit (the simulator on a real pseudo-terminal) and against the
// backups of the data folder, and the editor's comparison with --form.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/backup/unit_backups.h"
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
using testing_support::UnitSim;

// The delivered default configuration, with another byte at `address` where given.
std::string Configuration(int address = -1, char value = 0) {
  // Reads the default image from disk on each call, so every caller gets its own copy. With the
  // default address of -1 the bytes come back unchanged; otherwise the caller must pass an address
  // inside the image.
  std::string bytes = TempFolder::Read(BinPath("Default.b"));
  // Example: Configuration(0x0C2, 12) gives the default bytes with byte 0x0C2 set to 12, which the
  // diffs below report as TestAlarmInterval: 12.
  if (address >= 0) bytes[static_cast<std::size_t>(address)] = value;
  return bytes;
}

class DiffSourcesTest : public ::testing::Test {
 protected:
  // The file under test and the simulator's memory start as the same default image. A diff of
  // client.Rodid against the unit therefore finds nothing until a test writes a changed copy.
  DiffSourcesTest() {
    file_ = folder_.Write("client.Rodid", Configuration());
    folder_.Write("memory.bin", Configuration());
  }

  // The arguments are taken by value and --data-dir is appended after the caller's words. Every
  // run of a test thus shares one data folder and the backups kept in it.
  ProgramRun Vynctl(std::vector<std::string> args) const {
    args.insert(args.begin(), BinPath("vynctl"));
    args.insert(args.end(), {"--data-dir", Data()});
    return RunProgram(args);
  }
  // The simulator serves memory.bin and logs to sim.log in the temporary folder. Extra options
  // such as --ready-after are added after these.
  std::vector<std::string> Sim(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--memory", folder_.File("memory.bin"), "--log",
                                     folder_.File("sim.log")};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string Data() const { return folder_.File("data"); }
  // ListBackups counts the files here to tell which runs kept a read of the unit.
  std::string Backups() const { return folder_.File("data/backups"); }

  TempFolder folder_;
  // Path returned by Write for client.Rodid; it is the left side of most diffs.
  std::string file_;
};

TEST_F(DiffSourcesTest, AFileAgainstTheUnitReadAsReadReadsIt) {
  UnitSim sim(Sim());
  // An empty path means the simulator opened no pseudo-terminal, so the test stops before running
  // vynctl against no port.
  ASSERT_FALSE(sim.path().empty());
  ProgramRun run = Vynctl({"diff", file_, "--unit", "--port", sim.path()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The read is kept, as vynctl read keeps it.
  EXPECT_EQ(ListBackups(Backups()).size(), 1u);

  // The file differs from the unit in one field: the file is the left of "->".
  const std::string changed = folder_.Write("changed.Rodid", Configuration(0x0C2, 12));
  // Exit 3 means differences were found. The file's byte is printed left of the arrow; the unit's
  // value on the right is not checked here.
  run = Vynctl({"diff", changed, "--unit", "--port", sim.path()});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_NE(run.out.find("0x0C2 TestAlarmInterval: 12 -> "), std::string::npos) << run.out;
  run = Vynctl({"diff", changed, "--unit", "--port", sim.path(), "--form"});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  // With --form the header names the file by its base name and the unit as the right-hand column,
  // using the editor's German labels.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Seite\tFeld\tchanged.Rodid\taus VYN IP/GSM ausgelesen\tAdresse");
  EXPECT_NE(run.out.find("\t12\t"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\t0x0C2\n"), std::string::npos) << run.out;
  // Three backups: the first diff and the two diffs of changed.Rodid each kept one read.
  EXPECT_EQ(ListBackups(Backups()).size(), 3u);
}

TEST_F(DiffSourcesTest, AUnitThatDoesNotAnswerGivesTheReadsMessage) {
  // --ready-after 1000 keeps the simulator from answering in time. vynctl gives up with exit 1
  // and, since no read succeeded, writes no backup.
  UnitSim sim(Sim({"--ready-after", "1000"}));
  ASSERT_FALSE(sim.path().empty());
  const ProgramRun run = Vynctl({"diff", file_, "--unit", "--port", sim.path()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Keine Verbindung mit VYN IP/GSM"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(ListBackups(Backups()).empty());
}

TEST_F(DiffSourcesTest, AFileAgainstTheLatestBackupOfItsUnitAfterARead) {
  // Before any read the data folder holds no backup for the file's serial number, so "latest"
  // cannot be resolved.
  ProgramRun run = Vynctl({"diff", file_, "--backup", "latest"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("holds no backup of serial number"), std::string::npos) << run.err;

  {
    // The inner scope ends the simulator before the next diff, which then works from the backup
    // alone and needs no unit.
    UnitSim sim(Sim());
    ASSERT_FALSE(sim.path().empty());
    run = Vynctl({"read", "-o", folder_.File("read.Rodid"), "--port", sim.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  run = Vynctl({"diff", file_, "--backup", "latest"});
  EXPECT_EQ(run.exit_code, 0) << run.err << run.out;
  // The chosen backup is named on stderr, which keeps stdout for the differences alone.
  EXPECT_NE(run.err.find("the latest backup is"), std::string::npos) << run.err;

  const std::string changed = folder_.Write("changed.Rodid", Configuration(0x0C2, 12));
  run = Vynctl({"diff", changed, "--backup", "latest", "--bytes"});
  EXPECT_EQ(run.exit_code, 3);
  // The right-hand value is the default byte, because the simulator's memory held the default
  // image when it was read. The line still names its field under --bytes.
  EXPECT_EQ(run.out, "0x0C2 TestAlarmInterval: 12 -> " +
                         std::to_string(static_cast<int>(Configuration()[0x0C2])) + "\n");

  // By the name `vynctl backups` lists, or the file's name alone.
  const std::string path = ListBackups(Backups()).front().path;
  // The full path and the bare file name both select the same backup.
  for (const std::string& name : {path, fs::path(path).filename().string()}) {
    run = Vynctl({"diff", changed, "--backup", name});
    EXPECT_EQ(run.exit_code, 3) << name << run.err;
  }
  // A well-formed backup name with no file behind it is refused with exit 1, like the case of an
  // empty folder.
  run = Vynctl({"diff", changed, "--backup", "00000001_20200101-000000_read.Rodid"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("holds no backup"), std::string::npos) << run.err;
}

TEST_F(DiffSourcesTest, ABackupOfTheWrongSizeIsReported) {
  // No read has made the backup folder, so it is created here. The 100-byte file fits neither
  // image size, and the error gives that size after the standard load message.
  fs::create_directories(Backups());
  const std::string broken =
      folder_.Write("data/backups/00000000_20240501-120000_read.Rodid", std::string(100, '\0'));
  const ProgramRun run = Vynctl({"diff", file_, "--backup", broken});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Kann ausgewählte Konfiguration nicht laden."), std::string::npos);
  EXPECT_NE(run.err.find("100 bytes"), std::string::npos) << run.err;
}

TEST_F(DiffSourcesTest, TheEditorsComparisonOfTwoFiles) {
  EXPECT_EQ(Vynctl({"diff", file_, file_, "--form"}).exit_code, 0);
  const std::string changed = folder_.Write("changed.Rodid", Configuration(0x0C2, 12));
  // At --level 2 the comparison groups its rows by the editor's pages.
  ProgramRun run = Vynctl({"diff", file_, changed, "--form", "--level", "2"});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  // The first line after the header starts with the page name "Zeiten und Signale" followed by a
  // tab.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1).substr(0, 19), "Zeiten und Signale\t");
}

TEST_F(DiffSourcesTest, UsageErrors) {
  // Each case must end with exit 2: a single file and no second source, a second file together
  // with --unit, --unit with --backup, --bytes with --form, --level without --form, level 7 with
  // --form, and --backup with no value.
  const std::vector<std::vector<std::string>> cases = {
      {"diff", file_},
      {"diff", file_, file_, "--unit"},
      {"diff", file_, "--unit", "--backup", "latest"},
      {"diff", file_, file_, "--bytes", "--form"},
      {"diff", file_, file_, "--level", "3"},
      {"diff", file_, file_, "--form", "--level", "7"},
      {"diff", file_, "--backup"},
  };
  for (const std::vector<std::string>& args : cases) {
    const ProgramRun run = Vynctl(args);
    // The argument count is printed so a failing case can be told apart from the others.
    EXPECT_EQ(run.exit_code, 2) << args.size() << run.err;
  }
}

}  // namespace
}  // namespace vyn
