/*
 * Tests reading and applying wizard answers, which are text lines of the form STATE.CONTROL =
 * VALUE. The first two tests call ParseWizardAnswers alone: they cover the syntax it accepts and
 * the exact message for each line it refuses. The fixture builds a VynWizard from files in
 * VYN_BIN_DIR and a scripted prompter, then walks it to a page with Next. It checks that
 * ApplyWizardAnswers sets that page's controls, or otherwise returns the message of the first
 * failing line. An empty string from Apply means every answer was taken.
 */
#include "core/guided/wizard_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/scripted_prompter.h"

namespace vyn {
namespace {

TEST(WizardAnswersTest, ParsesAnswersCommentsAndBlankLines) {
  std::string error;
  const auto answers = ParseWizardAnswers(
      "# a comment\n\n  20.cbTestAlarm = on\r\n60.edtPhone1=  040 #1*  \n"
      "60.cbbxProtocol1 = #22\n90.btnLearnRadioCode2 = learn\n80.overwrite = yes\n",
      error);
  ASSERT_TRUE(answers) << error;
  ASSERT_EQ(answers->size(), 5u);
  EXPECT_EQ((*answers)[0].line, 3);
  EXPECT_EQ((*answers)[0].state, 20);
  EXPECT_EQ((*answers)[0].control, "cbTestAlarm");
  // A "#" within a value is part of it: numbers and codes carry one.
  EXPECT_EQ((*answers)[1].value, "040 #1*");
  EXPECT_EQ((*answers)[2].value, "#22");
  // FindWizardAnswer looks an answer up by page and control, and gives nullptr when that pair was
  // not answered.
  EXPECT_EQ(FindWizardAnswer(*answers, 80, "overwrite")->value, "yes");
  EXPECT_EQ(FindWizardAnswer(*answers, 80, "edtSaveConfigAs"), nullptr);
}

TEST(WizardAnswersTest, RefusesWhatNoPageCanTake) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text must be refused with exactly this message. The checks run at parse time: page
  // number, whether the control takes an answer, and the value's form. For example, edtRadioCode1
  // = 1A2B and btnLearnRadioCode1 = learn both fill position 1, so the second line is refused, and
  // 0000 is refused although it is four hex digits.
  const Case cases[] = {
      {"", "no answers"},
      {"# only a comment\n", "no answers"},
      {"cbTestAlarm = on", "line 1: not of the form STATE.CONTROL = VALUE"},
      {"20.cbTestAlarm on", "line 1: not of the form STATE.CONTROL = VALUE"},
      {"x20.cbTestAlarm = on", "line 1: not of the form STATE.CONTROL = VALUE"},
      {"19.cbTestAlarm = on", "line 1: the wizard has no page 19"},
      {"21.cbTestAlarm = on", "line 1: page 21 has no control cbTestAlarm that takes an answer"},
      {"20.lblTestAlarmTitle = x",
       "line 1: page 20 has no control lblTestAlarmTitle that takes an answer"},
      {"100.btnProgramVyn = learn",
       "line 1: page 100 has no control btnProgramVyn that takes an answer"},
      {"20.cbTestAlarm = yes", "line 1: cbTestAlarm takes on or off"},
      {"40.rbOneReceiverList = off",
       "line 1: rbOneReceiverList is switched off by choosing another button of its group"},
      {"11.edtHowManyRadioAlarms = 12", "line 1: edtHowManyRadioAlarms takes at most 1 characters"},
      {"20.edtTestAlarmValue = 2x", "line 1: edtTestAlarmValue does not take the character 'x'"},
      {"100.edtAlarmCode = 12B", "line 1: edtAlarmCode does not take the character 'B'"},
      {"90.edtRadioCode1 = 12345",
       "line 1: edtRadioCode1 takes the four hexadecimal digits of a transmitter's code"},
      {"90.edtRadioCode1 = 0000",
       "line 1: edtRadioCode1 takes the four hexadecimal digits of a transmitter's code"},
      {"90.btnLearnRadioCode1 = yes", "line 1: btnLearnRadioCode1 takes learn"},
      {"90.edtRadioCode1 = 1A2B\n90.btnLearnRadioCode1 = learn",
       "line 2: position 1 is answered twice"},
      {"80.overwrite = maybe", "line 1: overwrite takes yes or no"},
      {"70.overwrite = yes", "line 1: overwrite is an answer of page 80"},
      {"60.edtPhone1 = 1\n60.edtPhone1 = 2", "line 2: 60.edtPhone1 is answered twice"},
  };
  // A fresh error string for each case keeps an earlier case's message from being compared again.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseWizardAnswers(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

class WizardAnswersApplyTest : public ::testing::Test {
 protected:
  // prompter_ is declared before wizard_, so it is constructed before this initializer hands it to
  // the wizard. Start runs before any test walks the pages.
  WizardAnswersApplyTest()
      : wizard_({StringTable::Builtin(), prompter_, VynIni(std::string(VYN_BIN_DIR) + "/Values.i"),
                 std::string(VYN_BIN_DIR) + "/Default.b", [] { return std::string("/tmp"); }}) {
    wizard_.Start();
  }
  // A parse failure is flagged and its message returned; otherwise the result of
  // ApplyWizardAnswers is returned.
  std::string Apply(const std::string& text) {
    std::string error;
    const auto answers = ParseWizardAnswers(text, error);
    EXPECT_TRUE(answers) << error;
    return answers ? ApplyWizardAnswers(wizard_, *answers) : error;
  }
  // A failed ASSERT here only returns from GoTo, so the calling test goes on from whatever page
  // was reached.
  void GoTo(int state) {
    while (wizard_.state() != state) ASSERT_TRUE(wizard_.Next());
  }

  testing::ScriptedPrompter prompter_;
  VynWizard wizard_;
};

// With cbTestAlarm cleared, edtTestAlarmValue is disabled. The answers listed before the checkbox
// still land, because checkboxes are applied first.
TEST_F(WizardAnswersApplyTest, CheckBoxesGoFirstSoTheirControlsTakeTheRest) {
  GoTo(20);
  wizard_.ClickCheckBox("cbTestAlarm", false);
  ASSERT_FALSE(wizard_.form().Get("edtTestAlarmValue").enabled());
  EXPECT_EQ(Apply("20.edtTestAlarmValue = 7\n20.rbTestAlarmDays = on\n20.cbTestAlarm = on"), "");
  EXPECT_EQ(wizard_.form().Get("edtTestAlarmValue").text(), "7");
  EXPECT_TRUE(wizard_.form().Get("rbTestAlarmDays").checked());
}

TEST_F(WizardAnswersApplyTest, AnswersOfThePageShownOnly) {
  GoTo(20);
  // The page-21 answer does not make this fail while page 20 is shown.
  EXPECT_EQ(Apply("20.cbTestAlarm = on\n20.rbTestAlarmDays = on\n20.edtTestAlarmValue = 7\n"
                  "21.edtInternalAlarms = 9"),
            "");
  EXPECT_TRUE(wizard_.form().Get("rbTestAlarmDays").checked());
  EXPECT_EQ(wizard_.form().Get("edtTestAlarmValue").text(), "7");
  EXPECT_EQ(Apply("20.cbTestAlarm = off\n20.edtTestAlarmValue = 8"),
            "line 2: edtTestAlarmValue is disabled on this page");
  GoTo(22);
  EXPECT_EQ(Apply("22.edtInternalAlarms = 9"),
            "line 1: edtInternalAlarms is not shown on this page");
}

// A list value is either # followed by an item code, or an item's text; Text(1) is used so the
// test does not depend on the string table's wording.
TEST_F(WizardAnswersApplyTest, ListsTakeTheirItemsTextOrCode) {
  GoTo(32);
  const ChoiceList& list = wizard_.form().Get("cbbxPrecallType").list();
  EXPECT_EQ(Apply("32.cbbxPrecallType = #3"), "");
  EXPECT_EQ(list.SelectedCode(), 3);
  EXPECT_EQ(Apply("32.cbbxPrecallType = " + list.Text(1)), "");
  EXPECT_EQ(list.SelectedCode(), list.Code(1));
  EXPECT_EQ(Apply("32.cbbxPrecallType = #99"), "line 1: cbbxPrecallType has no item \"#99\"");
  EXPECT_EQ(Apply("32.cbbxPrecallType = Laut"), "line 1: cbbxPrecallType has no item \"Laut\"");
}

// Page 11 counts two radio alarms, so position 2 takes a code and position 8 is refused; the code
// is stored in upper case, 1a2b becoming 1A2B.
TEST_F(WizardAnswersApplyTest, CodesGoOnlyToCountedPositions) {
  GoTo(11);
  wizard_.EditText("edtHowManyRadioAlarms", "2");
  while (wizard_.state() != 60) ASSERT_TRUE(wizard_.Next());
  wizard_.EditText("edtPhone1", "1");
  ASSERT_TRUE(wizard_.Next());
  ASSERT_TRUE(wizard_.Next());
  wizard_.ClickCheckBox("cbSaveConfigAs", false);
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(Apply("90.edtRadioCode2 = 1a2b"), "");
  EXPECT_EQ(wizard_.form().Get("edtRadioCode2").text(), "1A2B");
  EXPECT_EQ(Apply("90.edtRadioCode8 = 1a2c"), "line 1: position 8 has no transmitter counted");
}

}  // namespace
}  // namespace vyn
