// vynctl wizard as a user runs it: answers files for the one-list and the several-lists ways
// through the pages, the configurations compared with images made independently from their
// field values (vyn-mkdefault over the default configuration's source with the expected
// changes), one run that learns a code and programs the unit simulator on a real
// pseudo-terminal, and the files and pages that are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/unit_sim_process.h"

namespace vyn {
namespace {

using testing::TempFolder;
using testing_support::BinPath;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::UnitSim;

// Runs vynctl wizard with answers files and checks the configuration it writes against an image
// built separately by vyn-mkdefault from the default configuration's source with the expected
// field values replaced. Each answer is PAGE.CONTROL = VALUE; Wizard writes them to answers.txt,
// points --default-dir at the test folder, where a page-80 save name also lands, and writes the
// result to out.Rodid. ExpectImage rebuilds the expected image and requires vynctl diff to report
// no difference. The refusal tests seed out.Rodid with "before" and check that it is untouched
// afterwards, so each refused case is shown to stop before writing.
std::string Text(int id) { return StringTable::Builtin().Text(id); }
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The answers of the one-list way: two hand transmitters, a weekly test alarm, two numbers.
constexpr char kOneList[] =
    "# one receiver list\n"
    "11.edtHowManyRadioAlarms = 2\n"
    "20.rbTestAlarmDays = on\n"
    "20.edtTestAlarmValue = 7\n"
    "60.edtPhone1 = 040123456\n"
    "60.edtPhone2 = 040654321\n"
    "60.cbbxProtocol2 = #22\n"
    "80.edtSaveConfigAs = client\n"
    "90.edtRadioCode1 = 1a2b\n"
    "100.edtAlarmCode = 123\n";

// The several-lists way with night mode: more hand transmitters than the default (so their
// alarm types are rebuilt), changed internal alarms and pre-call signal, two lists sharing
// one number.
constexpr char kSeveralLists[] =
    "11.edtHowManyRadioAlarms = 4\n"
    "12.edtHowManyRadioAlarms = 0\n"
    "21.cbInternalAlarms = off\n"
    "24.edtInternalAlarms = 30\n"
    "29.cbbxAlarmTypeExtraButton = #8\n"
    "32.cbbxPrecallType = #2\n"
    "32.edtPrecallDuration = 10\n"
    "40.rbSeveralReceiverLists = on\n"
    "50.cbAlarmTypeGroup1 = on\n50.cbAlarmTypeGroup2 = on\n50.cbAlarmTypeGroup4 = on\n"
    "50.cbAlarmTypeGroup5 = on\n50.cbAlarmTypeGroup8 = on\n50.cbAlarmTypeGroup9 = on\n"
    "50.cbAlarmTypeGroup10 = on\n"
    "51.cbAlarmTypeGroup3 = on\n51.cbAlarmTypeGroup6 = on\n51.cbAlarmTypeGroup7 = on\n"
    "55.edtPhone1 = 0401\n55.edtCallAttempts1 = 3\n"
    "55.edtPhone2 = 0402\n55.cbbxProtocol2 = #22\n"
    "56.edtPhone1 = 0403\n"
    "56.edtPhone2 = 0401\n56.edtCallAttempts2 = 3\n"
    "70.cbActivateNightMode = on\n70.edtNightModePhone = 0499\n"
    "70.edtNightModeCallAttempts = 2\n"
    "80.cbSaveConfigAs = off\n"
    "90.edtRadioCode1 = 1111\n90.edtRadioCode2 = 2222\n90.edtRadioCode8 = 8888\n"
    "100.edtAlarmCode = 4711\n";

class WizardCommandTest : public ::testing::Test {
 protected:
  ProgramRun Vynctl(std::vector<std::string> args) const {
    args.insert(args.begin(), BinPath("vynctl"));
    // --data-dir is appended last to every run so vynctl's data stays in the test folder.
    args.insert(args.end(), {"--data-dir", folder_.File("data")});
    return RunProgram(args);
  }
  ProgramRun Wizard(const std::string& answers, std::vector<std::string> extra = {}) const {
    // Overwrites answers.txt on each call, so a test may run Wizard several times with different
    // answers.
    folder_.Write("answers.txt", answers);
    std::vector<std::string> args = {"wizard",        folder_.File("answers.txt"), "-o", Out(),
                                     "--default-dir", folder_.Path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Vynctl(args);
  }
  std::string Out() const { return folder_.File("out.Rodid"); }

  // The default configuration's source with `changes` in place of its own lines, made into an
  // image by the build's generator.
  std::string Expected(const std::map<std::string, std::string>& changes) const {
    // VYN_SOURCE_DIR names the source tree at build time, so the expected image starts from the
    // checked-in default configuration text.
    std::ifstream in(std::string(VYN_SOURCE_DIR) + "/data/default_config.txt");
    std::ostringstream source;
    for (std::string line; std::getline(in, line);) {
      // A line's name is the text before " ="; a comment or blank line has none, so the whole line
      // counts as its name and it is kept unless it equals a key.
      const std::string name = line.substr(0, line.find(" ="));
      if (!changes.count(name)) source << line << "\n";
    }
    // Changed entries are appended after the kept lines, in the map's key order.
    for (const auto& [name, value] : changes) source << name << " = " << value << "\n";
    folder_.Write("expected.txt", source.str());
    const ProgramRun run = RunProgram(
        {BinPath("vyn-mkdefault"), folder_.File("expected.txt"), folder_.File("expected.bin")});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return folder_.File("expected.bin");
  }
  // `vynctl diff` of the wizard's file against the expected image: no difference at all.
  void ExpectImage(const std::map<std::string, std::string>& changes) const {
    // An exit code of 0 from diff is taken as no difference; otherwise its output and errors go
    // into the failure message.
    const ProgramRun diff = Vynctl({"diff", Expected(changes), Out(), "--bytes"});
    EXPECT_EQ(diff.exit_code, 0) << diff.out << diff.err;
  }

  TempFolder folder_;
};

TEST_F(WizardCommandTest, OneReceiverList) {
  // The radio code answered as 1a2b is expected in upper case, and the single alarm code 123 in
  // the AlarmCode entries A to D and N.
  const ProgramRun run = Wizard(kOneList);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kWizardConfigurationSaved))) << run.err;
  ExpectImage({{"TransmitterCode.1", "1A2B"},
               {"TestAlarmInterval", "107"},
               {"TelephoneNumber.A", "040123456"},
               {"TelephoneNumber.B", "040654321"},
               {"Protocol.B", "22"},
               {"AlarmCode.A", "123"},
               {"AlarmCode.B", "123"},
               {"AlarmCode.C", "123"},
               {"AlarmCode.D", "123"},
               {"AlarmCode.N", "123"}});
  // Page 80 saved the configuration before the codes and the ID number.
  std::filesystem::rename(folder_.File("client.Rodid"), Out());
  // client.Rodid, saved by page 80, is moved onto the output path so ExpectImage compares it; it
  // has the numbers and test alarm but no transmitter or alarm codes, which pages 90 and 100 add
  // later.
  ExpectImage({{"TestAlarmInterval", "107"},
               {"TelephoneNumber.A", "040123456"},
               {"TelephoneNumber.B", "040654321"},
               {"Protocol.B", "22"}});
}

TEST_F(WizardCommandTest, SeveralListsWithNightMode) {
  const ProgramRun run = Wizard(kSeveralLists);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // All expected differences from the default; every other field must equal the default, since
  // diff must find nothing.
  std::map<std::string, std::string> changes = {
      {"TransmitterAlarmType.5", "5"},
      {"TransmitterAlarmType.6", "6"},
      {"TransmitterAlarmType.7", "7"},
      {"TransmitterAlarmType.8", "4"},
      {"TransmitterCode.1", "1111"},
      {"TransmitterCode.2", "2222"},
      {"TransmitterCode.8", "8888"},
      {"AlarmTypeDefinition.MainsFailureAlarm", "0x00"},
      {"ReminderTime", "30"},
      {"ExtraButtonAlarmType", "8"},
      {"PrecallSignalType", "2"},
      {"PrecallSignalDelay", "10"},
      // 0401 with 3 attempts twice: A; 0402 by its protocol B; 0403 C.
      {"TelephoneNumber.A", "0401"},
      {"TelephoneNumber.B", "0402"},
      {"TelephoneNumber.C", "0403"},
      {"TelephoneNumber.N", "0499"},
      {"Protocol.B", "22"},
      {"CallAttempts.B", "5"},
      {"CallAttempts.C", "5"},
      {"CallAttempts.D", "5"},
      {"CallAttempts.N", "2"},
      {"CallSequence.1.3", "0"},
      {"CallSequence.1.4", "0"},
      {"CallSequence.2.1", "3"},
      {"CallSequence.2.2", "1"},
      {"CallSequence.3.1", "0"},
      {"CallSequence.3.2", "0"},
      {"CallSequence.4.1", "0"},
      {"SequenceNumber.Staff", "2"},
  };
  // The one alarm code from page 100 goes to each of A to D and N.
  for (const char* letter : {"A", "B", "C", "D", "N"})
    changes[std::string("AlarmCode.") + letter] = "4711";
  ExpectImage(changes);
  // With cbSaveConfigAs off, page 80 writes no separate file.
  EXPECT_FALSE(std::filesystem::exists(folder_.File("client.Rodid")));
}

TEST_F(WizardCommandTest, ProgramsTheUnitAfterLearningAPosition) {
  // The unit starts with its own pattern, byte i being the low eight bits of i * 7 + 3, so bytes
  // the wizard must not touch can be told apart from the wizard's.
  std::string unit(2048, '\0');
  for (std::size_t i = 0; i < unit.size(); ++i) unit[i] = static_cast<char>(i * 7 + 3);
  folder_.Write("memory.bin", unit);
  // The simulator is given radio code C0DE with --radio-after 2, and its pseudo-terminal path
  // becomes vynctl's --port; an empty path ends the test.
  UnitSim sim({"--memory", folder_.File("memory.bin"), "--radio-code", "C0DE", "--radio-after", "2",
               "--log", folder_.File("sim.log")});
  ASSERT_FALSE(sim.path().empty());
  std::string answers = kOneList;
  // Learning position 2 makes the wizard prompt for it, and that prompt, ending in " 2", is
  // checked below.
  answers += "90.btnLearnRadioCode2 = learn\n";
  const ProgramRun run = Wizard(answers, {"--program", "--port", sim.path()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kProgrammingComplete))) << run.err;
  EXPECT_TRUE(Contains(run.err, Text(msg::kWizardLearnPrompt) + " " + Text(11331) + " 2"))
      << run.err;
  sim.Stop();
  const std::string memory = TempFolder::Read(folder_.File("memory.bin"));
  const std::string out = TempFolder::Read(Out());
  ASSERT_EQ(memory.size(), 2048u);
  ASSERT_EQ(out.size(), 2048u);
  // Code 1, answered as 1a2b, and code 2, learned as C0DE, fill the first four bytes of the unit's
  // memory.
  EXPECT_EQ(memory.substr(0, 4), std::string("\x1A\x2B\xC0\xDE", 4));
  // Apart from the nine bytes 0x0F7 to 0x0FF, the unit's memory equals the saved output file.
  EXPECT_EQ(memory.substr(0, 0x0F7), out.substr(0, 0x0F7));
  EXPECT_EQ(memory.substr(0x100), out.substr(0x100));
  // The product data and the serial number are the unit's.
  EXPECT_EQ(memory.substr(0x0F7, 9), unit.substr(0x0F7, 9));
}

TEST_F(WizardCommandTest, AnswersFilesThatAreRefusedBeforeAnythingIsDone) {
  // out.Rodid starts as "before" so each refused case can be shown to leave it unwritten.
  folder_.Write("out.Rodid", "before");
  struct Case {
    const char* name;
    std::string answers;
    std::string said;
  };
  const Case cases[] = {
      {"empty", "", "no answers"},
      {"comments only", "# nothing\n\n", "no answers"},
      {"not an answer", "60.edtPhone1 040\n", "line 1: not of the form STATE.CONTROL = VALUE"},
      {"a control of another page", "60.cbTestAlarm = on\n",
       "line 1: page 60 has no control cbTestAlarm that takes an answer"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Wizard(c.answers);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_TRUE(Contains(run.err, c.said)) << c.name << ": " << run.err;
    EXPECT_EQ(TempFolder::Read(Out()), "before") << c.name;
  }
  const ProgramRun missing =
      Vynctl({"wizard", folder_.File("missing.txt"), "-o", Out(), "--default-dir", "/"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(Contains(missing.err, "missing.txt: cannot be read (not found)")) << missing.err;
  // Without -o the command is a usage error, exit code 2, rather than a run failure, exit code 1.
  EXPECT_EQ(Vynctl({"wizard", folder_.File("answers.txt")}).exit_code, 2);
}

TEST_F(WizardCommandTest, APageThatRefusesItsAnswersEndsTheRun) {
  folder_.Write("out.Rodid", "before");
  struct Case {
    const char* name;
    std::string answers;
    std::string said;
  };
  const Case cases[] = {
      {"no first number", "80.cbSaveConfigAs = off\n", Text(msg::kWizardFirstNumberMissing)},
      {"no file name", "60.edtPhone1 = 1\n", Text(msg::kWizardSaveNameMissing)},
      {"nine transmitters", "11.edtHowManyRadioAlarms = 4\n60.edtPhone1 = 1\n",
       Text(msg::kWizardTooManyTransmitters)},
      {"a page not shown", "60.edtPhone1 = 1\n80.cbSaveConfigAs = off\n55.edtPhone1 = 2\n",
       "line 3: page 55 was not shown"},
      {"a disabled box",
       "20.cbTestAlarm = off\n20.edtTestAlarmValue = 3\n60.edtPhone1 = 1\n80.cbSaveConfigAs = "
       "off\n",
       "line 2: edtTestAlarmValue is disabled on this page"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Wizard(c.answers);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_TRUE(Contains(run.err, c.said)) << c.name << ": " << run.err;
    EXPECT_EQ(TempFolder::Read(Out()), "before") << c.name;
  }
}

TEST_F(WizardCommandTest, AnExistingFileIsReplacedOnlyWhenTheAnswerSaysSo) {
  folder_.Write("client.Rodid", "old");
  const std::string answers = "60.edtPhone1 = 1\n80.edtSaveConfigAs = client\n";
  // client.Rodid already exists and no overwrite answer is given, so the run fails and the file
  // keeps "old".
  EXPECT_EQ(Wizard(answers).exit_code, 1);
  EXPECT_EQ(TempFolder::Read(folder_.File("client.Rodid")), "old");
  // An explicit no also fails.
  EXPECT_EQ(Wizard(answers + "80.overwrite = no\n").exit_code, 1);
  // An answer for a page the run passed by stops it before the save page writes.
  const ProgramRun passed = Wizard(answers + "80.overwrite = yes\n55.edtPhone1 = 2\n");
  EXPECT_EQ(passed.exit_code, 1);
  EXPECT_TRUE(Contains(passed.err, "page 55 was not shown")) << passed.err;
  // Even with the yes given, the file must still read "old" afterwards.
  EXPECT_EQ(TempFolder::Read(folder_.File("client.Rodid")), "old");
  const ProgramRun run = Wizard(answers + "80.overwrite = yes\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Only yes with no other refused answer replaces the file, with a full 2048-byte image.
  EXPECT_EQ(TempFolder::Read(folder_.File("client.Rodid")).size(), 2048u);
}

}  // namespace
}  // namespace vyn
