// The rule mechanism on a small form of its own, and the editor's rule sets against the tables:
// every control a rule names or reads is one the editor has.

#include "core/editor/rules.h"

#include <gtest/gtest.h>

#include <set>

#include "core/editor/editor_menus.h"
#include "core/editor/form/binding.h"
#include "core/editor/form/call_numbers.h"
#include "core/editor/form/editor_controls.h"
#include "core/editor/rule_tables.h"
#include "core/settings/vyn_ini.h"

namespace vyn {
namespace {

// Fixture with a small form of its own: two check boxes, two edits and, for each call row, a
// protocol combo whose list holds codes 1, 24, 25 and 28. The environment that conditions read
// points at this form, at level 3, at the edition "KEMB GmbH" and at the fixture's string table.
class RulesTest : public ::testing::Test {
 protected:
  RulesTest() {
    form_.Add("cbA", ControlKind::kCheckBox);
    form_.Add("cbB", ControlKind::kCheckBox);
    form_.Add("edtX", ControlKind::kEdit);
    form_.Add("edtY", ControlKind::kEdit);
    ChoiceList codes;
    // Each item carries its code, so SelectProtocol can find an item by code rather than by
    // position.
    for (int code : {1, 24, 25, 28}) codes.Add("item " + std::to_string(code), code);
    // The combos take their names from CallRow, so the protocol names that ConditionVocabulary
    // reads must be the ones CallRow gives for rows 0 and 2.
    for (int row = 0; row < kCallRows; ++row)
      form_.Add(CallRow(row).protocol, ControlKind::kComboBox).SetList(codes);
    environment_.form = &form_;
    environment_.level = 3;
    environment_.edition_name = "KEMB GmbH";
    environment_.strings = &strings_;
  }

  // Each call wraps the rules in a set named "Test" and applies it through a target over the
  // fixture's form. rest_ is replaced with the items that target could not place on the form.
  void Apply(std::vector<Rule> rules) {
    FormRuleTarget target(form_);
    ApplyRuleSet({"Test", std::move(rules)}, environment_, target);
    rest_ = std::move(target.rest());
  }
  // Evaluates against the form's current state, so changes made through Get show up at once.
  bool Holds(const Condition& condition) const { return condition.Holds(environment_); }
  Control& Get(const char* name) { return form_.Get(name); }
  void SelectProtocol(int row, int code) {
    Control& list = form_.Get(CallRow(row).protocol);
    // A code absent from the list gives whatever position PositionOfCode returns for it; the tests
    // only select listed codes.
    list.SetItemIndex(list.list().PositionOfCode(code));
  }

  EditorForm form_;
  // Text 40000 is non-empty and 40001 is empty, which the two HasText cases rely on.
  StringTable strings_ = StringTable::Builtin().WithText(40000, "present").WithText(40001, "");
  RuleEnvironment environment_;
  std::vector<ItemState> rest_;
};

// Every condition kind is checked against one fixed form state, including a control name the form
// lacks, which reads as false rather than failing.
TEST_F(RulesTest, ConditionVocabulary) {
  using C = Condition;
  // cbB keeps its default unchecked state and is also disabled; edtX stays visible; only row 2's
  // protocol is selected, so AnyProtocol(24) finds no row.
  Get("cbA").SetChecked(true);
  Get("cbB").SetEnabled(false);
  Get("edtY").SetVisible(false);
  SelectProtocol(2, 28);
  const struct {
    const char* what;
    Condition condition;
    bool holds;
  } cases[] = {
      {"always", C::Always(), true},
      {"never", C::Never(), false},
      {"checked", C::Checked("cbA"), true},
      {"unchecked", C::Checked("cbB"), false},
      {"enabled", C::Enabled("cbA"), true},
      {"disabled", C::Enabled("cbB"), false},
      {"visible", C::Visible("edtX"), true},
      {"hidden", C::Visible("edtY"), false},
      {"no such control", C::Checked("cbNone"), false},
      {"selected one of the codes", C::Selected("cbbxProtocolC", {25, 28}), true},
      {"selected none of the codes", C::Selected("cbbxProtocolA", {25, 28}), false},
      {"any protocol 28", C::AnyProtocol(28), true},
      {"any protocol 24", C::AnyProtocol(24), false},
      {"level within", C::Level(3, 6), true},
      {"level below", C::Level(4, 6), false},
      {"edition named", C::Edition({"KEMB UK", "KEMB GmbH"}), true},
      {"edition not named", C::Edition({"Velkstrom"}), false},
      {"shown account", C::ShownAccount(1), true},
      {"other account", C::ShownAccount(2), false},
      {"text present", C::HasText(40000), true},
      {"empty text", C::HasText(40001), false},
      {"all", C::Checked("cbA") && C::Level(3, 3), true},
      {"all, one false", C::Checked("cbA") && C::Checked("cbB"), false},
      {"any", C::Checked("cbB") || C::Enabled("cbA"), true},
      {"not", !C::Checked("cbB"), true},
  };
  // The case label is printed on failure, so a broken case can be found without counting rows.
  for (const auto& c : cases) EXPECT_EQ(Holds(c.condition), c.holds) << c.what;
}

// Follow writes the condition's value every time it runs, true or false, unlike SetWhen.
TEST_F(RulesTest, FollowSetsThePropertyBothWays) {
  Apply({Follow({"edtX", "edtY"}, Property::kEnabled, Condition::Checked("cbA"))});
  EXPECT_FALSE(Get("edtX").enabled());
  EXPECT_FALSE(Get("edtY").enabled());
  Get("cbA").SetChecked(true);
  Apply({Follow({"edtX", "edtY"}, Property::kEnabled, Condition::Checked("cbA"))});
  EXPECT_TRUE(Get("edtX").enabled());
  EXPECT_TRUE(Get("edtY").enabled());
}

// SetWhen writes its value only while its condition holds and otherwise leaves the property as it
// is.
TEST_F(RulesTest, SetWhenLeavesThePropertyAloneWhileItsConditionFails) {
  Get("edtX").SetVisible(false);
  Get("edtY").SetVisible(true);
  const std::vector<Rule> rules = {
      SetWhen({"edtX"}, Property::kVisible, true, Condition::Level(4, 4)),
      SetWhen({"edtY"}, Property::kVisible, false, Condition::Level(4, 4)),
      SetWhen({"cbB"}, Property::kChecked, true, Condition::Level(3, 3)),
  };
  Apply(rules);  // level 3: only the check box's row holds
  EXPECT_FALSE(Get("edtX").visible());
  EXPECT_TRUE(Get("edtY").visible());
  EXPECT_TRUE(Get("cbB").checked());
  // At level 4 the first two rows now hold. cbB's row fails but cbB stays checked, because a
  // failing SetWhen does not undo it.
  environment_.level = 4;
  Apply(rules);
  EXPECT_TRUE(Get("edtX").visible());
  EXPECT_FALSE(Get("edtY").visible());
}

// Rows run in order against the live form, so the second row's condition sees the enabling the
// first row just wrote.
TEST_F(RulesTest, ALaterRowReadsWhatAnEarlierRowSet) {
  // edtX follows "cbB checked and enabled", where cbB's enabling is the first row's result.
  Get("cbB").SetChecked(true);
  const std::vector<Rule> rules = {
      Follow({"cbB"}, Property::kEnabled, Condition::Checked("cbA")),
      Follow({"edtX"}, Property::kEnabled, Condition::Checked("cbB") && Condition::Enabled("cbB")),
  };
  // cbA is unchecked, so the first row disables cbB and the second fails even though cbB is
  // checked.
  Apply(rules);
  EXPECT_FALSE(Get("edtX").enabled());
  Get("cbA").SetChecked(true);
  Apply(rules);
  EXPECT_TRUE(Get("edtX").enabled());
}

// A name not on the form comes back in rest_, carrying only the property the rule set; the others
// stay unset.
TEST_F(RulesTest, NamesOutsideTheFormAreHandedBack) {
  Apply({SetWhen({"edtX", "mnuSomething"}, Property::kEnabled, false, Condition::Always())});
  EXPECT_FALSE(Get("edtX").enabled());
  ASSERT_EQ(rest_.size(), 1u);
  EXPECT_EQ(rest_[0].name, "mnuSomething");
  EXPECT_EQ(rest_[0].enabled, false);
  EXPECT_EQ(rest_[0].visible, std::nullopt);
}

// Checks the editor's real rule sets against the form built from the delivered Values.ini. A name
// passes if it is a form control, an editor menu item or a pending control.
TEST(EditorRuleSetsTest, EveryControlARuleNamesOrReadsIsTheEditors) {
  const VynIni settings(VYN_SOURCE_DIR "/data/Values.ini");
  const EditorForm form = BuildEditorForm(StringTable::Builtin(), settings);
  std::set<std::string_view> pending;
  for (const PendingControl& control : PendingControls()) pending.insert(control.name);
  for (const RuleSet& set : EditorRuleSets()) {
    for (const Rule& rule : set.rules) {
      std::vector<std::string> names = rule.controls;
      // ControlsRead appends to names, so the check covers both the controls a rule writes and the
      // ones its condition reads.
      rule.condition.ControlsRead(names);
      for (const std::string& name : names) {
        EXPECT_TRUE(form.Find(name) || IsEditorMenuItem(name) || pending.contains(name))
            << set.name << " names " << name;
      }
    }
  }
}

// Rule set names must be unique, and every set named by a load entry or by a page row must resolve
// through FindRuleSet.
TEST(EditorRuleSetsTest, EveryRuleSetNamedIsDefinedOnce) {
  std::set<std::string> names;
  for (const RuleSet& set : EditorRuleSets())
    EXPECT_TRUE(names.insert(set.name).second) << set.name;
  for (const LoadRuleSet& set : LoadRuleSets())
    EXPECT_NE(FindRuleSet(set.name), nullptr) << set.name;
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      for (std::string_view set : row.rule_sets)
        EXPECT_NE(FindRuleSet(set), nullptr) << row.name << " runs " << set;
    }
  }
}

}  // namespace
}  // namespace vyn
