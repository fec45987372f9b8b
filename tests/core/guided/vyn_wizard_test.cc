/*
 * Drives the guided setup wizard page by page through its named controls. It checks both the order
 * of the pages and the bytes each page leaves in the working image. The fixture starts the wizard
 * from the default configuration and the value file in the build's binary folder, and keeps the
 * image it starts with. WalkTo presses Next page after page, running any action given for a page
 * first; ExpectRefused checks that Next stays on its page with a given message. The device fixture
 * adds a scripted Zix port and a fake unit, for learning radio codes and for programming.
 */
#include "core/guided/vyn_wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/image/image_file.h"
#include "core/image/number_pool.h"
#include "core/link/fake_unit.h"
#include "core/link/scripted_port.h"
#include "core/session/scripted_prompter.h"
#include "core/strings/message_ids.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace ws = wizard_state;
using testing::ByteReply;
using testing::Bytes;
using testing::CommandOf;
using testing::FrameReply;
using testing::Reply;

const StringTable& Strings() { return StringTable::Builtin(); }
std::string Text(int id) { return Strings().Text(id); }
// Image address of a named field from the catalogue, so bytes are compared by field name.
int At(const std::string& field) { return FindField(field)->address; }

using PageActions = std::map<int, std::function<void(VynWizard&)>>;

// What a page needs so that Next leaves it, unless a test says otherwise: the single list's
// first number, and no file saved.
PageActions Passable(PageActions actions) {
  // emplace keeps any action a test already gave for the same page, so these defaults only fill
  // pages left out. The single list gets a first number so it passes, and saving is switched off
  // so no file is written.
  actions.emplace(ws::kSingleList, [](VynWizard& w) { w.EditText("edtPhone1", "0401"); });
  actions.emplace(ws::kSave, [](VynWizard& w) { w.ClickCheckBox("cbSaveConfigAs", false); });
  return actions;
}

// Ticks exactly the groups given (1-10) on a group page.
std::function<void(VynWizard&)> Groups(std::set<int> groups) {
  return [groups](VynWizard& w) {
    // Every group box is set, so groups not named are unticked rather than left as they were.
    for (int g = 1; g <= kWizardGroups; ++g) w.ClickCheckBox(GroupBoxName(g), groups.count(g) > 0);
  };
}

// A row not given becomes this: an empty phone, protocol 1 and attempts "5".
struct Row {
  std::string phone;
  int protocol = 1;
  std::string attempts = "5";
};
// Fills a number page's rows; rows not given are emptied.
std::function<void(VynWizard&)> Rows(std::vector<Row> rows) {
  return [rows](VynWizard& w) {
    for (int r = 1; r <= kWizardAttempts; ++r) {
      // Rows beyond those given take Row{}, which clears their phone box.
      const Row row = r <= static_cast<int>(rows.size()) ? rows[r - 1] : Row{};
      w.EditText(PhoneBoxName(r), row.phone);
      const Control& list = w.form().Get(ProtocolListName(r));
      // The protocol is chosen by its code; the list gives the item position that holds that code.
      w.SelectItem(ProtocolListName(r), list.list().PositionOfCode(row.protocol));
      w.EditText(AttemptsBoxName(r), row.attempts);
    }
  };
}

std::function<void(VynWizard&)> Several() {
  return [](VynWizard& w) { w.ClickRadioButton("rbSeveralReceiverLists"); };
}

class WizardTest : public ::testing::Test {
 protected:
  // Start runs before default_ is taken, so default_ is the image as the wizard set it up from
  // Default.b.
  WizardTest() : wizard_(Environment(std::string(VYN_BIN_DIR) + "/Default.b")) {
    wizard_.Start();
    default_ = wizard_.data().WorkingImage;
  }

  WizardEnvironment Environment(std::string default_configuration) {
    // The last member gives the temp folder's path, where the save page writes its files.
    return {Strings(), prompter_, VynIni(std::string(VYN_BIN_DIR) + "/Values.i"),
            std::move(default_configuration), [this] { return folder_.Path().string(); }};
  }

  // Next from where the wizard stands until `target`, running a page's action before its Next;
  // the states passed are recorded.
  void WalkTo(int target, const PageActions& actions = Passable({})) {
    // The state is recorded before its action and Next, so visited_ lists each page left and not
    // the target. The guard of 60 stops a walk that never reaches the target.
    for (int guard = 0; wizard_.state() != target && guard < 60; ++guard) {
      visited_.push_back(wizard_.state());
      if (auto it = actions.find(wizard_.state()); it != actions.end()) it->second(wizard_);
      // A failing ASSERT returns from WalkTo only. The message gives the page and the last box
      // shown, which holds the refusal text if there was one.
      ASSERT_TRUE(wizard_.Next()) << "stuck on " << wizard_.state() << ": " << LastBox();
    }
    ASSERT_EQ(wizard_.state(), target);
  }
  // Runs the page's action and Next, which must refuse with `message`.
  void ExpectRefused(const std::function<void(VynWizard&)>& action, int message,
                     const std::string& insert = {}) {
    // Events are cleared first, so LastBox can only be a box this Next showed.
    const int state = wizard_.state();
    prompter_.events.clear();
    if (action) action(wizard_);
    EXPECT_FALSE(wizard_.Next());
    EXPECT_EQ(wizard_.state(), state);
    // The message is formatted with one insert, which is empty unless a test passes one.
    EXPECT_EQ(LastBox(), Format(Text(message), {insert}));
  }

  // Text of the last box shown, or empty when none was.
  std::string LastBox() const {
    const auto boxes = prompter_.Boxes();
    return boxes.empty() ? "" : boxes.back().text;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : prompter_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  const ParameterImage& Image() const { return wizard_.data().WorkingImage; }
  // Returned as ints so that expectations can be written as plain int lists.
  std::vector<int> Bytes(int first, int count) const {
    return {Image().begin() + first, Image().begin() + first + count};
  }
  std::string Caption(const std::string& name) const { return wizard_.form().Get(name).caption(); }

  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  VynWizard wizard_;
  ParameterImage default_{};
  // States that WalkTo left, in order.
  std::vector<int> visited_;
};

// ---- The way through the pages

TEST_F(WizardTest, NextGoesThroughThePagesOfEachReceiverMode) {
  // Pages every receiver mode goes through, from the start page to the receivers page. Each case
  // adds its own pages up to the program page.
  const std::vector<int> common = {0,  11, 12, 13, 14, 15, 16, 20, 21, 22, 23,
                                   24, 25, 26, 27, 28, 29, 30, 31, 32, 40};
  struct Case {
    const char* name;
    PageActions actions;
    std::vector<int> rest;
  };
  // With all groups on the first group page, the second group page is skipped and one number page
  // is left. Four lists take four group pages and four number pages.
  const Case cases[] = {
      {"one list", Passable({}), {60, 70, 80, 90}},
      {"two lists",
       Passable({{40, Several()},
                 {50, Groups({1, 2, 3, 4, 5})},
                 {51, Groups({6, 7, 8, 9, 10})},
                 {55, Rows({{"111"}})},
                 {56, Rows({{"222"}})}}),
       {50, 51, 55, 56, 70, 80, 90}},
      {"all groups on the first list",
       Passable(
           {{40, Several()}, {50, Groups({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}, {55, Rows({{"111"}})}}),
       {50, 55, 70, 80, 90}},
      {"four lists",
       Passable({{40, Several()},
                 {50, Groups({1, 2})},
                 {51, Groups({3, 4})},
                 {52, Groups({5, 6})},
                 {53, Groups({7, 8, 9, 10})},
                 {55, Rows({{"1"}})},
                 {56, Rows({{"2"}})},
                 {57, Rows({{"3"}})},
                 {58, Rows({{"4"}})}}),
       {50, 51, 52, 53, 55, 56, 57, 58, 70, 80, 90}},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    visited_.clear();
    WalkTo(ws::kProgram, c.actions);
    std::vector<int> expected = common;
    expected.insert(expected.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(visited_, expected) << c.name;
    // step() counts the pages passed, one per Next.
    EXPECT_EQ(wizard_.step(), static_cast<int>(expected.size())) << c.name;
  }
}

TEST_F(WizardTest, EveryPageShowsItsSheetPictureAndButtons) {
  EXPECT_TRUE(wizard_.form().Get("tbs0").visible());
  EXPECT_FALSE(wizard_.form().Get("lblStep").visible());
  // Back is disabled on the first page.
  EXPECT_FALSE(wizard_.form().Get("btnBack").enabled());
  WalkTo(ws::kPrecall);
  EXPECT_TRUE(wizard_.form().Get("tbs4").visible());
  EXPECT_FALSE(wizard_.form().Get("tbs3").visible());
  EXPECT_EQ(wizard_.form().Get("pgcWizard").tag(), 4);
  EXPECT_EQ(wizard_.form().Get("imgWizard").tag(), 6);
  // The pre-call page comes after the first 19 entries of the common path, and the step label
  // shows 19.
  EXPECT_EQ(Caption("lblStep"), Text(11003) + " 19");
  EXPECT_TRUE(wizard_.form().Get("btnBack").enabled());
  EXPECT_EQ(Caption("btnCancel"), Text(14003));
  WalkTo(ws::kProgram);
  // On the program page Next is disabled and also refuses when called.
  EXPECT_FALSE(wizard_.form().Get("btnNext").enabled());
  EXPECT_EQ(Caption("btnCancel"), Text(11353));
  EXPECT_FALSE(wizard_.Next());
}

TEST_F(WizardTest, BackReturnsAlongThePathTaken) {
  // Back follows the path actually taken. From the first number page it returns to the second
  // group page if there was one, otherwise to the first.
  const PageActions two_lists = Passable({{40, Several()},
                                          {50, Groups({1, 2, 3, 4, 5})},
                                          {51, Groups({6, 7, 8, 9, 10})},
                                          {55, Rows({{"111"}})},
                                          {56, Rows({{"222"}})}});
  const PageActions all_on_first =
      Passable({{40, Several()}, {50, Groups({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}});
  struct Case {
    const char* name;
    PageActions actions;
    int from, to;
  };
  const Case cases[] = {
      {"first category", Passable({}), 11, 0},
      {"next category", Passable({}), 14, 13},
      {"test alarm", Passable({}), 20, 16},
      {"first internal alarm", Passable({}), 21, 20},
      {"pre-call", Passable({}), 32, 31},
      {"receivers", Passable({}), 40, 32},
      {"single list", Passable({}), 60, 40},
      {"night mode, one list", Passable({}), 70, 60},
      {"first group page", two_lists, 50, 40},
      {"second group page", two_lists, 51, 50},
      {"first number page after two group pages", two_lists, 55, 51},
      {"first number page after one group page", all_on_first, 55, 50},
      {"night mode, two lists", two_lists, 70, 56},
      {"save", Passable({}), 80, 70},
      {"learn", Passable({}), 90, 80},
      {"program", Passable({}), 100, 90},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    WalkTo(c.from, c.actions);
    const int step = wizard_.step();
    EXPECT_TRUE(wizard_.Back()) << c.name;
    EXPECT_EQ(wizard_.state(), c.to) << c.name;
    // Back lowers the step by one, except on returning to the start page, which resets it to 0.
    EXPECT_EQ(wizard_.step(), c.to == 0 ? 0 : step - 1) << c.name;
  }
  wizard_.Start();
  EXPECT_FALSE(wizard_.Back());  // on the first page
}

TEST_F(WizardTest, BackToTheFirstPageStartsAfresh) {
  WalkTo(ws::kFirstCategory);
  wizard_.EditText("edtHowManyRadioAlarms", "5");
  ASSERT_TRUE(wizard_.Next());
  ASSERT_TRUE(wizard_.Back());
  // Back shows the value that Next stored.
  EXPECT_EQ(wizard_.form().Get("edtHowManyRadioAlarms").text(), "5");
  wizard_.EditText("edtHowManyRadioAlarms", "6");
  ASSERT_TRUE(wizard_.Back());
  EXPECT_EQ(wizard_.state(), ws::kStart);
  // Going back to the start page starts afresh: the first category's count is 3 again, neither the
  // 5 stored nor the 6 typed.
  EXPECT_EQ(wizard_.Count(1), 3);
}

TEST_F(WizardTest, AMissingDefaultConfigurationIsSaidAndTheWizardGoesOn) {
  // The default file named is in the empty temp folder, so it does not exist.
  VynWizard wizard(Environment(folder_.File("default.bin")));
  wizard.Start();
  ASSERT_EQ(prompter_.Boxes().size(), 1u);
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
  EXPECT_EQ(prompter_.Boxes()[0].text.rfind(Text(msg::kDefaultBinMissing), 0), 0u);
  EXPECT_TRUE(wizard.Next());
}

// ---- Transmitters

TEST_F(WizardTest, TheCountsRebuildTheTransmitterAlarmTypesOnlyAboveTheirDefaults) {
  const int first = At("TransmitterAlarmType.1");
  struct Case {
    std::vector<std::string> counts;
    std::vector<int> types;  // 0x0A8-0x0B0
  };
  // The nine type bytes of the default, expected back whenever no count rises above its default.
  std::vector<int> kept(default_.begin() + first, default_.begin() + first + 9);
  // Counts 4,0,1,1,1,1 add up to 8 and give eight types plus a zero ninth byte. Counts
  // 0,2,"",0,0,1 give three types and six zeros, so the empty count adds nothing.
  const Case cases[] = {
      {{"3", "1", "1", "1", "1", "1"}, kept},
      {{"4", "0", "1", "1", "1", "1"}, {1, 1, 1, 1, 5, 6, 7, 4, 0}},
      {{"0", "2", "", "0", "0", "1"}, {12, 12, 4, 0, 0, 0, 0, 0, 0}},
      {{"2", "1", "1", "1", "1", "1"}, kept},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    PageActions actions;
    for (int k = 0; k < kWizardCategories; ++k) {
      const std::string count = c.counts[static_cast<std::size_t>(k)];
      // Each category page from kFirstCategory gets its own count.
      actions[ws::kFirstCategory + k] = [count](VynWizard& w) {
        w.EditText("edtHowManyRadioAlarms", count);
      };
    }
    WalkTo(ws::kTestAlarm, actions);
    EXPECT_EQ(Bytes(first, 9), c.types) << c.counts[0] << c.counts[1];
  }
}

TEST_F(WizardTest, MoreThanEightTransmittersStayOnTheLastCategory) {
  WalkTo(ws::kLastCategory, {{11, [](VynWizard& w) { w.EditText("edtHowManyRadioAlarms", "4"); }}});
  // With the first count raised to 4, a 1 on the last category is refused, and the first count
  // stays 4.
  ExpectRefused([](VynWizard& w) { w.EditText("edtHowManyRadioAlarms", "1"); },
                msg::kWizardTooManyTransmitters);
  EXPECT_EQ(wizard_.Count(1), 4);

  // Counts beyond the box's one digit from a caller are held to it: their sum cannot wrap
  // around to pass the check.
  wizard_.Start();
  PageActions huge;
  for (int k = 0; k < kWizardCategories; ++k)
    huge[ws::kFirstCategory + k] = [](VynWizard& w) {
      w.EditText("edtHowManyRadioAlarms", "999999999");
    };
  // The box keeps one digit, so every count reads 9. Six categories give 54, which is still
  // refused.
  WalkTo(ws::kLastCategory, huge);
  ExpectRefused([](VynWizard& w) { w.EditText("edtHowManyRadioAlarms", "999999999"); },
                msg::kWizardTooManyTransmitters);
  EXPECT_EQ(wizard_.Count(1), 9);
}

TEST_F(WizardTest, TheCategoryPageAsksForItsCategory) {
  // The count box shows that category's default of 1.
  WalkTo(13);
  EXPECT_EQ(Caption("lblRadioAlarmsText"), Text(11016));
  EXPECT_EQ(Caption("lblHowManyRadioAlarms"), Format(Text(11020), {Text(11333), "1"}));
  EXPECT_EQ(wizard_.form().Get("edtHowManyRadioAlarms").text(), "1");
  EXPECT_EQ(wizard_.form().Get("imgWizard").tag(), 3);
}

// ---- Test alarm and internal alarms

TEST_F(WizardTest, TheTestAlarmIntervalIsStoredWithItsUnit) {
  const int definition = At("AlarmTypeDefinition.TestAlarm");
  const int interval = At("TestAlarmInterval");
  struct Case {
    bool ticked;
    bool days;
    std::string value;
    int message;  // 0: Next goes on
    int stored;
    bool active;
  };
  // Hours are stored as given, from 1 to 100. Days are stored as 100 plus the days, so 7 days is
  // 107 and 100 days is 200. Unticked, the value stays 24 and bit 0x80 is clear.
  const Case cases[] = {
      {false, false, "48", 0, 24, false},
      {true, false, "48", 0, 48, true},
      {true, false, "100", 0, 100, true},
      {true, true, "7", 0, 107, true},
      {true, true, "100", 0, 200, true},
      // Days beyond 100 would be minutes to the unit.
      {true, true, "101", msg::kWizardTestAlarmDaysRange, 24, true},
      {true, true, "156", msg::kWizardTestAlarmDaysRange, 24, true},
      {true, false, "0", msg::kWizardTestAlarmHoursRange, 24, true},
      {true, false, "101", msg::kWizardTestAlarmHoursRange, 24, true},
      // An empty interval stays with its message, the test alarm switched off at 24 hours.
      {true, true, "", msg::kWizardTestAlarmDaysRange, 24, false},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    WalkTo(ws::kTestAlarm);
    // Each restart shows the page's defaults: ticked, and 24.
    EXPECT_TRUE(wizard_.form().Get("cbTestAlarm").checked());
    EXPECT_EQ(wizard_.form().Get("edtTestAlarmValue").text(), "24");
    const auto answer = [&c](VynWizard& w) {
      w.ClickCheckBox("cbTestAlarm", c.ticked);
      w.ClickRadioButton(c.days ? "rbTestAlarmDays" : "rbTestAlarmHours");
      w.EditText("edtTestAlarmValue", c.value);
    };
    if (c.message != 0) {
      ExpectRefused(answer, c.message);
    } else {
      answer(wizard_);
      EXPECT_TRUE(wizard_.Next()) << c.value;
    }
    EXPECT_EQ(Image()[interval], c.stored) << c.value;
    // Bit 0x80 of the test alarm's definition byte says whether it is active.
    EXPECT_EQ((Image()[definition] & 0x80) != 0, c.active) << c.value;
  }
  // A stored day interval shows as days.
  wizard_.Back();
  // A stored 7 days comes back on Back as the days button and 7, so 107 is turned back into days.
  wizard_.Start();
  WalkTo(ws::kTestAlarm);
  wizard_.ClickRadioButton("rbTestAlarmDays");
  wizard_.EditText("edtTestAlarmValue", "7");
  ASSERT_TRUE(wizard_.Next());
  ASSERT_TRUE(wizard_.Back());
  EXPECT_TRUE(wizard_.form().Get("rbTestAlarmDays").checked());
  EXPECT_EQ(wizard_.form().Get("edtTestAlarmValue").text(), "7");
}

TEST_F(WizardTest, TheTestAlarmBoxEnablesItsInterval) {
  WalkTo(ws::kTestAlarm);
  // Unticking disables the value box and both unit buttons; ticking enables the box again.
  wizard_.ClickCheckBox("cbTestAlarm", false);
  for (const char* name : {"edtTestAlarmValue", "rbTestAlarmHours", "rbTestAlarmDays"})
    EXPECT_FALSE(wizard_.form().Get(name).enabled()) << name;
  wizard_.ClickCheckBox("cbTestAlarm", true);
  EXPECT_TRUE(wizard_.form().Get("edtTestAlarmValue").enabled());
}

TEST_F(WizardTest, EachInternalAlarmTimeHasItsLimit) {
  struct Case {
    int state;
    const char* definition;
    const char* time;
    int limit;
    int message;
    int unit;
  };
  // Each internal alarm page has its own limit, message and unit label. A limit of 254 or 255 lets
  // limit + 1 test the refusal.
  const Case cases[] = {
      {21, "MainsFailureAlarm", "MainsFailureDelay", 255, 11045, 13202},
      {24, "ReminderAlarm", "ReminderTime", 254, 11075, 13201},
      {25, "AutoReadyIndication", "MaxTimeInPresence", 255, 11085, 13202},
      {27, "RadioInterferenceAlarm", "InterferenceAlarmGap", 255, 11105, 13201},
      {31, "PassiveAlarm", "PassiveAlarmInterval", 254, 11155, 13202},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    WalkTo(c.state);
    EXPECT_EQ(Caption("lblInternalAlarmsUnit"), Text(c.unit)) << c.state;
    // The box starts with the default image's byte for that time.
    EXPECT_EQ(wizard_.form().Get("edtInternalAlarms").text(), std::to_string(default_[At(c.time)]))
        << c.state;
    // Missing or too large, also while the alarm is off; Back checks it as well.
    for (const std::string& value : {std::string(), std::to_string(c.limit + 1)}) {
      ExpectRefused(
          [&](VynWizard& w) {
            w.ClickCheckBox("cbInternalAlarms", false);
            w.EditText("edtInternalAlarms", value);
          },
          c.message);
      EXPECT_FALSE(wizard_.Back()) << c.state;
    }
    // The limit itself passes, is stored as the byte, and sets the definition's active bit.
    wizard_.ClickCheckBox("cbInternalAlarms", true);
    wizard_.EditText("edtInternalAlarms", std::to_string(c.limit));
    ASSERT_TRUE(wizard_.Next()) << c.state;
    EXPECT_EQ(Image()[At(c.time)], c.limit) << c.state;
    EXPECT_NE(Image()[At(std::string("AlarmTypeDefinition.") + c.definition)] & 0x80, 0);
  }
}

TEST_F(WizardTest, TheOtherInternalAlarmPagesStoreTheirByte) {
  WalkTo(22);
  // Page 22 has no value box, only the check box with its own captions.
  EXPECT_FALSE(wizard_.form().Get("edtInternalAlarms").visible());
  EXPECT_EQ(Caption("cbInternalAlarms"), Text(11053));
  EXPECT_EQ(Caption("lblInternalAlarmsValue"), Text(11054));
  wizard_.ClickCheckBox("cbInternalAlarms", true);
  // The tick on page 22 is stored as the active bit of MainsOkIndication's definition.
  WalkTo(29);
  EXPECT_NE(Image()[At("AlarmTypeDefinition.MainsOkIndication")] & 0x80, 0);
  // The extra button's type from its list, which ends before the separator line.
  const Control& list = wizard_.form().Get("cbbxAlarmTypeExtraButton");
  EXPECT_TRUE(list.visible());
  EXPECT_FALSE(wizard_.form().Get("cbInternalAlarms").visible());
  EXPECT_EQ(list.list().PositionOfCode(12), -1);
  // Code 8, chosen by its position, becomes the extra button's type.
  wizard_.SelectItem("cbbxAlarmTypeExtraButton", list.list().PositionOfCode(8));
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(Image()[At("ExtraButtonAlarmType")], 8);
  EXPECT_EQ(Caption("cbInternalAlarms"), Text(11133));
  // The next page's box starts ticked; unticked, it stores 0 in TransmitterAnswer.
  EXPECT_TRUE(wizard_.form().Get("cbInternalAlarms").checked());
  wizard_.ClickCheckBox("cbInternalAlarms", false);
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(Image()[At("TransmitterAnswer")], 0);
}

TEST_F(WizardTest, ThePreCallPageStoresTypeAndDuration) {
  WalkTo(ws::kPrecall);
  const Control& list = wizard_.form().Get("cbbxPrecallType");
  // The list starts at the default image's signal type.
  EXPECT_EQ(list.list().Code(list.item_index()), default_[At("PrecallSignalType")]);
  wizard_.SelectItem("cbbxPrecallType", list.list().PositionOfCode(3));
  wizard_.EditText("edtPrecallDuration", "");
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(Image()[At("PrecallSignalType")], 3);
  // An empty duration is stored as 0.
  EXPECT_EQ(Image()[At("PrecallSignalDelay")], 0);
  ASSERT_TRUE(wizard_.Back());
  // A duration beyond a byte would be stored cut.
  ExpectRefused([](VynWizard& w) { w.EditText("edtPrecallDuration", "300"); },
                msg::kValueRange0To255);
}

// ---- Receiver lists

TEST_F(WizardTest, TheGroupCheckSaysWhatIsUnassignedOrTwiceAssigned) {
  // Group names are the inserts of the group messages.
  const std::string group5 = Text(11315);
  const std::string group10 = Text(11320);
  // Lists 1 and 2 with group 5 in both: union complete, the check fails.
  WalkTo(51, {{40, Several()}, {50, Groups({1, 2, 3, 4, 5})}});
  ExpectRefused(Groups({5, 6, 7, 8, 9, 10}), msg::kWizardGroupInSeveralLists, group5);
  // A group page without a group, while groups remain.
  ExpectRefused(Groups({}), msg::kWizardNoGroupTicked);
  // The fourth list leaves group 10 to none: said, and the check passes.
  WalkTo(53, {{51, Groups({6})}, {52, Groups({7})}});
  prompter_.events.clear();
  // Lists 1-4 hold groups 1-5, 6, 7 and 8-9. Group 10 is in none, so one box names it, and Next
  // still goes on to the first number page.
  Groups({8, 9})(wizard_);
  EXPECT_TRUE(wizard_.Next());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(Text(11231), {group10})});
  EXPECT_EQ(wizard_.state(), ws::kFirstNumberPage);
}

TEST_F(WizardTest, AllGroupsOnAnEarlierPageClearTheLaterLists) {
  WalkTo(52, {{40, Several()}, {50, Groups({1, 2})}, {51, Groups({3})}});
  // Group 4 is ticked on the third page, then all ten on the first. Next then skips the other
  // group pages, lists 2-4 lose their groups, and list 1 is the last one used.
  Groups({4})(wizard_);
  ASSERT_TRUE(wizard_.Back());
  ASSERT_TRUE(wizard_.Back());
  Groups({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})(wizard_);
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(wizard_.state(), ws::kFirstNumberPage);
  for (int list = 2; list <= 4; ++list) EXPECT_EQ(wizard_.List(list).groups, 0) << list;
  EXPECT_EQ(wizard_.LastUsedList(), 1);
}

TEST_F(WizardTest, TheNumberPageNamesTheListsGroups) {
  WalkTo(56, {{40, Several()},
              {50, Groups({1, 2, 3, 4, 5, 6, 7, 8})},
              {51, Groups({9, 10})},
              {55, Rows({{"111"}})}});
  // The number page of list 2 names groups 9 and 10, joined by a comma and a space.
  EXPECT_EQ(Caption("mmoReceiverGroups"), Text(11319) + ", " + Text(11320));
  EXPECT_EQ(Caption("lblNumbersTitle"), Text(11182));
  EXPECT_TRUE(wizard_.form().Get("edtPhone1").enabled());
  ExpectRefused(Rows({}), msg::kWizardFirstNumberMissing);
}

// The expected bytes of numbers A-D with their protocols and attempts.
struct Letters {
  std::vector<std::string> numbers;  // A-D
  std::vector<int> protocols;
  std::vector<int> attempts;
};

TEST_F(WizardTest, TheListsNumbersBecomeNumbersAToD) {
  struct Case {
    const char* name;
    std::vector<std::vector<Row>> lists;  // the rows of lists 1 and 2
    Letters letters;
    std::vector<int> sequences;  // CallSequence 1.1 to 4.4
  };
  // Numbers, protocols and attempts of both lists are gathered into letters A-D. CallSequence
  // holds four steps for each of four lists, each step a letter number 1-4 or 0.
  const Case cases[] = {
      {"the same number, protocol and attempts share a letter",
       {{{"111"}, {"222"}}, {{"222"}, {"111"}}},
       {{"111", "222", "", ""}, {1, 1, 1, 1}, {5, 5, 5, 5}},
       {1, 2, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"another protocol takes a letter of its own",
       {{{"111", 1}}, {{"111", 22}}},
       {{"111", "111", "", ""}, {1, 22, 1, 1}, {5, 5, 5, 5}},
       {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"other attempts too, an empty count is 5",
       {{{"111", 1, "3"}, {"111", 1, ""}}, {{"111", 1, "3"}}},
       {{"111", "111", "", ""}, {1, 1, 1, 1}, {3, 5, 5, 5}},
       {1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"four different numbers",
       {{{"1"}, {"2"}, {"", 1, "5"}, {"3"}}, {{"4"}, {"1"}}},
       {{"1", "2", "3", "4"}, {1, 1, 1, 1}, {5, 5, 5, 5}},
       {1, 2, 0, 3, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    WalkTo(ws::kNightMode, Passable({{40, Several()},
                                     {50, Groups({1, 2, 3, 4, 5})},
                                     {51, Groups({6, 7, 8, 9, 10})},
                                     {55, Rows(c.lists[0])},
                                     {56, Rows(c.lists[1])}}));
    const NumberTexts numbers = FetchNumbers(Image(), false);
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 4), c.letters.numbers)
        << c.name;
    EXPECT_EQ(Bytes(At("Protocol.A"), 4), c.letters.protocols) << c.name;
    EXPECT_EQ(Bytes(At("CallAttempts.A"), 4), c.letters.attempts) << c.name;
    EXPECT_EQ(Bytes(At("CallSequence.1.1"), 16), c.sequences) << c.name;
    // Groups 1-5 point to list 1 and groups 6-10 to list 2.
    EXPECT_EQ(Bytes(At("SequenceNumber.User"), 10),
              (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}))
        << c.name;
    // N and V and the ID numbers stay.
    EXPECT_EQ(numbers[4], "");
    // 0x040-0x06F, the 48 bytes of six eight-byte fields, stay the default's.
    EXPECT_EQ(Bytes(0x040, 48),
              std::vector<int>(default_.begin() + 0x040, default_.begin() + 0x070));
  }
}

TEST_F(WizardTest, AFifthDifferentNumberIsRefused) {
  WalkTo(57, {{40, Several()},
              {50, Groups({1, 2, 3})},
              {51, Groups({4, 5, 6})},
              {52, Groups({7, 8, 9, 10})},
              {55, Rows({{"1"}, {"2"}})},
              {56, Rows({{"3"}, {"4"}})}});
  // Lists 1 and 2 already use all four letters, so two new numbers on list 3 would need six.
  ExpectRefused(Rows({{"5"}, {"6"}}), msg::kWizardTooManyNumbers);
  EXPECT_EQ(prompter_.Boxes().back().kind, MessageKind::kError);
  // The refusal stores no numbers, and letter A is still empty.
  EXPECT_EQ(FetchNumbers(Image(), false)[0], "");
  // Using a number of the earlier lists instead passes.
  Rows({{"1"}, {"4"}})(wizard_);
  EXPECT_TRUE(wizard_.Next());
}

TEST_F(WizardTest, ANumberClearedLaterLeavesItsStepEmpty) {
  WalkTo(ws::kNightMode, Passable({{40, Several()},
                                   {50, Groups({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
                                   {55, Rows({{"111"}, {"222"}})}}));
  EXPECT_EQ(Bytes(At("CallSequence.1.1"), 2), (std::vector<int>{1, 2}));
  ASSERT_TRUE(wizard_.Back());
  Rows({{"111"}})(wizard_);
  ASSERT_TRUE(wizard_.Next());
  // Clearing the second number stores 0 for its step and empties letter B.
  EXPECT_EQ(Bytes(At("CallSequence.1.1"), 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(FetchNumbers(Image(), false)[1], "");
}

TEST_F(WizardTest, NumbersOfAListThatLostItsGroupsTakeNoLetter) {
  // Three lists with two numbers each would be six letters; once the groups go to the first
  // list alone, the numbers left on the other lists must not count.
  WalkTo(57, {{40, Several()},
              {50, Groups({1, 2, 3})},
              {51, Groups({4, 5, 6})},
              {52, Groups({7, 8, 9, 10})},
              {55, Rows({{"1"}, {"2"}})},
              {56, Rows({{"3"}, {"4"}})}});
  Rows({{"5"}, {"6"}})(wizard_);
  // Four Backs go from 57 through 56, 55 and 52 to 51.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(wizard_.Back());
  ASSERT_EQ(wizard_.state(), 51);
  // Group page 2 is cleared, then all groups go on page 1. Next from 50 leads to 55, and from 55,
  // the only number page left, to night mode.
  Groups({})(wizard_);
  ASSERT_TRUE(wizard_.Back());
  Groups({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})(wizard_);
  ASSERT_TRUE(wizard_.Next());
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(wizard_.state(), ws::kNightMode);
  // Only list 1's two numbers take letters.
  EXPECT_EQ(Bytes(At("CallSequence.1.1"), 8), (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WizardTest, TheSingleListWritesNumbersAToDAndKeepsTheSequences) {
  WalkTo(ws::kSingleList);
  EXPECT_FALSE(wizard_.form().Get("mmoReceiverGroups").visible());
  EXPECT_EQ(Caption("lblPhone1"), Text(11247));
  // The single list also refuses an empty first number.
  ExpectRefused([](VynWizard& w) { w.EditText("edtPhone1", ""); }, msg::kWizardFirstNumberMissing);
  wizard_.EditText("edtPhone1", "0401");
  wizard_.EditText("edtPhone3", "0403");
  wizard_.EditText("edtCallAttempts1", "");
  wizard_.EditText("edtCallAttempts3", "9");
  wizard_.SelectItem("cbbxProtocol3",
                     wizard_.form().Get("cbbxProtocol3").list().PositionOfCode(22));
  ASSERT_TRUE(wizard_.Next());
  // Rows go to A-D in order, so the empty second and fourth rows leave B and D empty; an empty
  // attempt count becomes 5.
  const NumberTexts numbers = FetchNumbers(Image(), false);
  EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 4),
            (std::vector<std::string>{"0401", "", "0403", ""}));
  EXPECT_EQ(Image()[At("CallAttempts.A")], 5);
  EXPECT_EQ(Image()[At("CallAttempts.C")], 9);
  EXPECT_EQ(Image()[At("Protocol.C")], 22);
  // 0x070-0x089, 26 bytes, stay the default's.
  EXPECT_EQ(Bytes(0x070, 26), std::vector<int>(default_.begin() + 0x070, default_.begin() + 0x08A));
  // Back shows what was stored, through the pool.
  ASSERT_TRUE(wizard_.Back());
  EXPECT_EQ(wizard_.form().Get("edtPhone3").text(), "0403");
}

TEST_F(WizardTest, NumbersThatDoNotFitThePoolStayOnThePage) {
  WalkTo(ws::kSingleList);
  // Three numbers of full box length, each one digit repeated, do not fit the pool.
  for (int row = 1; row <= 3; ++row)
    wizard_.EditText(PhoneBoxName(row),
                     std::string(kWizardPhoneLength, static_cast<char>('1' + row)));
  ExpectRefused({}, msg::kStorePoolOverflow);
  // Nothing is stored, so A stays empty.
  EXPECT_EQ(FetchNumbers(Image(), false)[0], "");
}

// ---- Night mode, save, learn

TEST_F(WizardTest, NightModeStoresNumberN) {
  WalkTo(ws::kNightMode);
  // Night mode starts switched off with its number box disabled, and ticking it without a number
  // is refused.
  EXPECT_FALSE(wizard_.form().Get("cbActivateNightMode").checked());
  EXPECT_FALSE(wizard_.form().Get("edtNightModePhone").enabled());
  ExpectRefused([](VynWizard& w) { w.ClickCheckBox("cbActivateNightMode", true); },
                msg::kWizardNightModeNumberMissing);
  wizard_.EditText("edtNightModePhone", "0409");
  wizard_.EditText("edtNightModeCallAttempts", "7");
  ASSERT_TRUE(wizard_.Next());
  // The night number is letter N, index 4. A still holds the single list's number from Passable.
  EXPECT_EQ(FetchNumbers(Image(), false)[4], "0409");
  EXPECT_EQ(FetchNumbers(Image(), false)[0], "0401");
  EXPECT_EQ(Image()[At("CallAttempts.N")], 7);
  // Switched off again: the number goes.
  ASSERT_TRUE(wizard_.Back());
  EXPECT_TRUE(wizard_.form().Get("cbActivateNightMode").checked());
  wizard_.ClickCheckBox("cbActivateNightMode", false);
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(FetchNumbers(Image(), false)[4], "");
}

TEST_F(WizardTest, TheSavePageWritesTheFileBeforeCodesAndIdNumber) {
  WalkTo(ws::kSave, Passable({}));
  // Save ticked without a name is refused, and so is a name that leaves the folder.
  ExpectRefused([](VynWizard& w) { w.ClickCheckBox("cbSaveConfigAs", true); },
                msg::kWizardSaveNameMissing);
  ExpectRefused([](VynWizard& w) { w.EditText("edtSaveConfigAs", "../elsewhere"); },
                msg::kCannotSaveConfiguration);
  const std::string path = folder_.File("client.Rodid");
  folder_.Write("client.Rodid", "old");
  // The file exists: Cancel stays and keeps it, OK replaces it.
  prompter_.answers = {MessageButton::kCancel};
  ExpectRefused([](VynWizard& w) { w.EditText("edtSaveConfigAs", "client"); },
                msg::kOverwriteQuestion);
  EXPECT_EQ(testing::TempFolder::Read(path), "old");
  prompter_.events.clear();
  prompter_.answers = {MessageButton::kOk};
  ASSERT_TRUE(wizard_.Next());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(15013), Text(11275)}));
  // The image as saved. The codes and ID number entered afterwards must not reach the file.
  const ParameterImage saved = Image();
  wizard_.EditText("edtRadioCode1", "1A2B");
  ASSERT_TRUE(wizard_.Next());
  wizard_.EditText("edtAlarmCode", "123");
  ASSERT_TRUE(wizard_.EnterIdNumber());
  VynData file;
  ASSERT_EQ(ReadImageFile(path, file), ImageFileResult::kOk);
  EXPECT_EQ(file.WorkingImage, saved);
  EXPECT_EQ(file.WorkingImage[0], 0);
  EXPECT_EQ(FetchAlarmCodes(file.WorkingImage)[0], "");
  EXPECT_EQ(FetchAlarmCodes(Image())[0], "123");
  // Radio code 1A2B is stored high byte first in position 1's two bytes.
  EXPECT_EQ(Image()[0], 0x1A);
}

TEST_F(WizardTest, TheLearnPageNamesThePositionsByCategory) {
  WalkTo(ws::kLearn,
         Passable({{11, [](VynWizard& w) { w.EditText("edtHowManyRadioAlarms", "2"); }},
                   {12, [](VynWizard& w) { w.EditText("edtHowManyRadioAlarms", "0"); }},
                   {14, [](VynWizard& w) { w.EditText("edtHowManyRadioAlarms", "2"); }}}));
  // A category with two transmitters gets numbered captions, one with a single transmitter an
  // unnumbered caption, and one with none no position. Position 8 has its own caption and stays
  // disabled.
  const std::vector<std::string> expected = {Text(11331) + " 1", Text(11331) + " 2", Text(11333),
                                             Text(11334) + " 1", Text(11334) + " 2", Text(11335),
                                             Text(11336),        Text(11285)};
  for (int p = 1; p <= kWizardPositions; ++p) {
    EXPECT_EQ(Caption(LearnButtonName(p)), expected[static_cast<std::size_t>(p - 1)]) << p;
    EXPECT_EQ(wizard_.form().Get(LearnButtonName(p)).enabled(), p < 8) << p;
    EXPECT_TRUE(wizard_.form().Get(CodeBoxName(p)).read_only());
  }
}

TEST_F(WizardTest, DuplicateCodesAreRefusedAndTheOthersStored) {
  WalkTo(ws::kLearn);
  ExpectRefused(
      [](VynWizard& w) {
        w.EditText("edtRadioCode1", "1A2B");
        // Codes are compared without regard to case.
        w.EditText("edtRadioCode5", "1a2b");
      },
      msg::kWizardDuplicateTransmitterCodes);
  EXPECT_EQ(prompter_.Boxes().back().kind, MessageKind::kError);
  wizard_.EditText("edtRadioCode5", "C0DE");
  ASSERT_TRUE(wizard_.Next());
  // Each position takes two bytes from 0x000, so position 5 starts at 2 × (5 − 1) = 8.
  EXPECT_EQ(Bytes(0, 16),
            (std::vector<int>{0x1A, 0x2B, 0, 0, 0, 0, 0, 0, 0xC0, 0xDE, 0, 0, 0, 0, 0, 0}));
}

// ---- Through the Zix

// A Zix with a unit behind it: radio codes for the learning, a memory for the programming.
class WizardDeviceTest : public WizardTest {
 protected:
  // clock_ is declared before port_, unit_ and link_, so it exists when they are given it. The
  // base fixture and its wizard are already built by then.
  WizardDeviceTest() : port_(clock_), unit_(port_), link_(port_, clock_) {
    original_ = unit_.memory;
    auto blocks = port_.responder;
    // Every command is logged. "s1" is acknowledged only while start_ack_ is set and otherwise
    // gets no reply; "s0" is always acknowledged; "c1" answers radio_code_ followed by "0000".
    port_.responder = [this, blocks](const testing::Bytes& frame) -> Reply {
      const std::string command = CommandOf(frame);
      commands_.push_back(command);
      if (command == "O") return ByteReply(ready_ ? kAck : kNak);
      if (command == "G") return ByteReply(static_cast<std::uint8_t>(memory_kind_));
      if (command == "s1") return start_ack_ ? ByteReply(kAck) : Reply{};
      if (command == "s0") return ByteReply(kAck);
      if (command == "c1") return FrameReply(radio_code_ + "0000");
      return blocks(frame);
    };
  }
  WizardDevice Device() { return {link_, session_, pump_, clock_}; }
  // Only W blocks are counted, each read as four hex digits of address and two of count.
  std::set<int> WrittenAddresses() const {
    std::set<int> addresses;
    for (const std::string& c : unit_.commands) {
      if (c[0] != 'W') continue;
      const int address = std::stoi(c.substr(1, 4), nullptr, 16);
      for (int a = address; a < address + std::stoi(c.substr(5, 2), nullptr, 16); ++a)
        addresses.insert(a);
    }
    return addresses;
  }

  FakeClock clock_;
  testing::ScriptedPort port_;
  testing::FakeUnit unit_;
  ParameterImage original_{};
  ZixLink link_;
  Session session_;
  NoEventPump pump_;
  std::vector<std::string> commands_;
  bool ready_ = true;
  bool start_ack_ = true;
  char memory_kind_ = '5';
  std::string radio_code_ = "BEEF";
};

TEST_F(WizardDeviceTest, LearningPutsTheCodeIntoThePositionsBox) {
  WalkTo(ws::kLearn);
  ClockWait wait(clock_);
  // Learning into position 4 puts the code from the "c1" reply into that position's box.
  const LearnOutcome outcome = wizard_.LearnRadioCode(4, link_, wait);
  EXPECT_EQ(outcome.result, LearnOutcome::Result::kLearned);
  EXPECT_EQ(wizard_.form().Get("edtRadioCode4").text(), "BEEF");
  // A start the Zix does not take ends without a word and leaves the box.
  start_ack_ = false;
  prompter_.events.clear();
  EXPECT_EQ(wizard_.LearnRadioCode(4, link_, wait).result, LearnOutcome::Result::kNotStarted);
  EXPECT_TRUE(prompter_.events.empty());
  EXPECT_EQ(wizard_.form().Get("edtRadioCode4").text(), "BEEF");
}

TEST_F(WizardDeviceTest, TheLearningPromptNamesThePosition) {
  WalkTo(ws::kLearn);
  std::string prompt;
  // The wait's prompt callback keeps the text, which names position 2 by its category.
  ClockWait wait(clock_, {}, [&](const std::string&, const std::string& p) { prompt = p; });
  wizard_.LearnRadioCode(2, link_, wait);
  EXPECT_EQ(prompt, Text(11286) + " " + Text(11331) + " 2");
}

TEST_F(WizardDeviceTest, ProgrammingWritesTheNormalMemoryAndVerifiesIt) {
  WalkTo(ws::kProgram);
  wizard_.EditText("edtAlarmCode", "123");
  EXPECT_EQ(wizard_.ProgramVyn(Device()), WizardProgramResult::kDone);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(15004)});
  EXPECT_EQ(Caption("lblProgramVynNowStatus"), Text(15003));
  const std::set<int> written = WrittenAddresses();
  // 0x000, 0x0F6, 0x100 and 0x7FF are written while 0x0F7-0x0FF are not, so the write covers
  // normal memory up to 0x7FF around a nine-byte gap.
  for (const int address : {0x000, 0x0F6, 0x100, 0x7FF}) EXPECT_TRUE(written.count(address));
  for (int address = 0x0F7; address <= 0x0FF; ++address)
    EXPECT_FALSE(written.count(address)) << address;
  // The ID number in A-D and N; the unit's product data and PIN stay.
  const std::vector<std::uint8_t> field123 = {0x12, 0x3A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  // A-D and N carry the ID number; V does not.
  for (const char* letter : {"A", "B", "C", "D", "N"}) {
    const int address = At(std::string("AlarmCode.") + letter);
    EXPECT_EQ(std::vector<std::uint8_t>(unit_.memory.begin() + address,
                                        unit_.memory.begin() + address + 8),
              field123)
        << letter;
  }
  EXPECT_NE(std::vector<std::uint8_t>(unit_.memory.begin() + At("AlarmCode.V"),
                                      unit_.memory.begin() + At("AlarmCode.V") + 8),
            field123);
  EXPECT_EQ(unit_.memory[At("GsmPin")], original_[At("GsmPin")]);
  EXPECT_EQ(unit_.memory[0x0F8], original_[0x0F8]);
  EXPECT_FALSE(link_.IsOpen());
}

TEST_F(WizardDeviceTest, ProgrammingRefusesWhatItCannotWrite) {
  struct Case {
    const char* name;
    std::string id_number;
    char kind;
    bool ready;
    WizardProgramResult result;
    std::vector<std::string> boxes;
  };
  // Kinds '1' and '3' fail before any write. Not ready shows its box, and the write still
  // completes.
  const Case cases[] = {
      {"no ID number", "", '5', true, WizardProgramResult::kIdNumberMissing, {Text(11297)}},
      {"extended memory", "123", '1', true, WizardProgramResult::kWriteFailed, {Text(15006)}},
      {"512 bytes", "123", '3', true, WizardProgramResult::kWriteFailed, {Text(15006)}},
      // Not ready is said, and the write is tried all the same.
      {"not ready", "123", '5', false, WizardProgramResult::kDone, {Text(15008), Text(15004)}},
  };
  for (const Case& c : cases) {
    wizard_.Start();
    WalkTo(ws::kProgram);
    unit_.commands.clear();
    prompter_.events.clear();
    memory_kind_ = c.kind;
    ready_ = c.ready;
    wizard_.EditText("edtAlarmCode", c.id_number);
    EXPECT_EQ(wizard_.ProgramVyn(Device()), c.result) << c.name;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
    // A write that did not complete must have sent no W block at all.
    if (c.result != WizardProgramResult::kDone) {
      EXPECT_TRUE(WrittenAddresses().empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace vyn
