// vynctl alarm-types and home-away: the grid as the alarm type editor shows a file, and the file
// changed through it and through the day-button modes, at the levels the editor offers them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing_support::ProgramRun;
using testing_support::RunProgram;

// Each test gets a fresh temp folder holding the delivered Default.b as unit.Rodid. stored_ is the
// file as the editor writes it back unchanged. The tests build their expected output by copying
// stored_ and changing only the bytes the command should touch, then compare whole files.
class SmallEditorsCommandTest : public ::testing::Test {
 protected:
  SmallEditorsCommandTest() {
    // With default options std::filesystem::copy_file fails if the target exists, which cannot
    // happen here because every fixture has its own new folder.
    fs::copy_file(std::string(VYN_BIN_DIR) + "/Default.b", folder_.File("unit.Rodid"));
    // The file as the editor stores it without a change, to compare with.
    EXPECT_EQ(Vynctl({"set", "unit.Rodid", "-o", "stored.Rodid"}).exit_code, 0);
    stored_ = TempFolder::Read(folder_.File("stored.Rodid"));
  }

  // The program runs with the temp folder as its working directory, so the relative names
  // unit.Rodid, out.Rodid and the data dir "data" all resolve inside it.
  ProgramRun Vynctl(std::vector<std::string> args) {
    args.insert(args.begin(), testing_support::BinPath("vynctl"));
    args.insert(args.end(), {"--data-dir", "data"});
    return RunProgram(args, folder_.Path().string());
  }
  std::string Read(const char* file) { return TempFolder::Read(folder_.File(file)); }

  TempFolder folder_;
  std::string stored_;
};

TEST_F(SmallEditorsCommandTest, PrintsTheGrid) {
  const ProgramRun run = Vynctl({"alarm-types", "unit.Rodid"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> lines;
  // Splits the output at each '\n'. Text after the last newline is dropped, so the count of 29
  // assumes every row ends with one.
  for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], "row  address  byte  Ein  Send  Mic  Lsp  Reset  Audio  Prio  ....");
  // Formats the stored byte at an address as two upper-case hex digits, e.g. 0x80 gives "0x80".
  // The cast to unsigned char keeps bytes of 0x80 and above from turning negative and printing
  // wrong.
  const auto byte = [this](int address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(stored_[address]));
    return std::string(text);
  };
  EXPECT_EQ(lines[2].substr(0, 18), "A5   0x0A5    " + byte(0x0A5));
  EXPECT_NE(lines[2].find("Anwender/Handsender & Batterie"), std::string::npos) << lines[2];
  // Each mark under its heading: the delivered default has bit 7 only at 0x0A5.
  ASSERT_EQ(stored_[0x0A5], '\x80');
  // Column 18 is where "row  address  byte" ends in the header, so the lone 'x' two places further
  // sits under "Ein", the box for bit 7.
  EXPECT_EQ(lines[2].substr(18, 48), "  x    -     -    -    -      -      -     -    ");
  EXPECT_EQ(lines[28].substr(0, 18), "E0   0x5B0    " + byte(0x5B0));
}

TEST_F(SmallEditorsCommandTest, BoxesChangeTheirBitsOnly) {
  // The box names map to an address and a bit mask: cb97_80 is bit 0x80 of 0x097, cbE0_01 is bit
  // 0x01 of 0x5B0, and cb9C_20 is bit 0x20 of 0x09C. The same box given twice takes its last
  // value, so on then off leaves 0x20 cleared.
  const ProgramRun run = Vynctl({"alarm-types", "unit.Rodid", "-o", "out.Rodid", "cb97_80=off",
                                 "cbE0_01=on", "cb9C_20=on", "cb9C_20=off"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string expected = stored_;
  expected[0x097] = static_cast<char>(expected[0x097] & 0x7F);
  expected[0x5B0] = static_cast<char>(expected[0x5B0] | 0x01);
  expected[0x09C] = static_cast<char>(expected[0x09C] & ~0x20);
  EXPECT_EQ(Read("out.Rodid"), expected);
}

// Exit code 1 is a refusal at the chosen level and 2 is a usage error. out.Rodid is checked after
// every case in the one folder, so any case that writes it also fails every later case.
TEST_F(SmallEditorsCommandTest, RefusalsWriteNothing) {
  const struct {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"alarm-types", "unit.Rodid", "-o", "out.Rodid", "cb97_80=off", "--level", "2"},
       1,
       "does not offer mnuToolsConfigureAlarmTypes at level 2"},
      {{"alarm-types", "unit.Rodid", "-o", "out.Rodid", "cbE1_80=on"}, 2, "not a box"},
      {{"alarm-types", "unit.Rodid", "-o", "out.Rodid", "cb97_80=yes"}, 2, "not a box"},
      {{"alarm-types", "unit.Rodid", "cb97_80=on"}, 2, "only with -o"},
      {{"home-away", "unit.Rodid", "-o", "out.Rodid", "5"}, 2, "1 to 4"},
      {{"home-away", "unit.Rodid", "-o", "out.Rodid"}, 2, "MODE"},
      {{"home-away", "unit.Rodid", "2"}, 2, "-o OUT is missing"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Vynctl(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back() << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_.File("out.Rodid")));
  }
}

// Every mode reads the unchanged unit.Rodid, and each result is compared with stored_, so the
// modes never build on one another. Each mode writes the same home byte at 0x096 and 0x0DF and
// clears bit 7 of 0x09C. Only mode 4 uses the other passive value 0x76 and a zero extra button.
TEST_F(SmallEditorsCommandTest, DayButtonModes) {
  const struct {
    const char* mode;
    unsigned char home, passive, extra_button;
  } cases[] = {
      {"1", 0x74, 0xF6, 4}, {"2", 0xF4, 0xF6, 4}, {"3", 0xC0, 0xF6, 4}, {"4", 0x74, 0x76, 0}};
  for (const auto& c : cases) {
    const ProgramRun run = Vynctl({"home-away", "unit.Rodid", "-o", "out.Rodid", c.mode});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string expected = stored_;
    expected[0x096] = expected[0x0DF] = static_cast<char>(c.home);
    expected[0x093] = static_cast<char>(c.passive);
    expected[0x09C] = static_cast<char>(expected[0x09C] & 0x7F);
    expected[0x0B2] = static_cast<char>(c.extra_button);
    EXPECT_EQ(Read("out.Rodid"), expected) << "mode " << c.mode;
  }
}

}  // namespace
}  // namespace vyn
