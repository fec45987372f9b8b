/*
 * Builds the editor's access rules in three named sets (common, per access level and per edition)
 * and applies them to report which controls are visible and enabled for a level and edition. Table
 * rows pair a control group with one cell for each level from 2 to 6. Each cell becomes SetWhen
 * rules whose condition is that single level, optionally split by edition. AccessView and
 * AccessViewItems fetch the sets by name through EditorRuleSet and take them in the order common,
 * level, edition, the same order in which AccessViewRuleSets returns them.
 */
#include "core/editor/access_view.h"

#include <algorithm>
#include <optional>

#include "core/editor/control_groups.h"
#include "core/editor/form/control_names.h"
#include "core/editor/rule_tables.h"
#include "core/strings/edition.h"

namespace vyn {
namespace {

using namespace groups;

// What one cell does to its items; nullopt leaves a property as it is.
struct Action {
  // A property left as nullopt produces no rule, so this action does not touch it.
  std::optional<bool> visible;
  std::optional<bool> enabled;
};

// kKeep emits nothing at all; each of the others sets one property or both, as its name says.
constexpr Action kKeep{};
constexpr Action kShow{true, std::nullopt};
constexpr Action kHide{false, std::nullopt};
constexpr Action kEnable{std::nullopt, true};
constexpr Action kDisable{std::nullopt, false};
constexpr Action kShowEnabled{true, true};
constexpr Action kShowDisabled{true, false};
constexpr Action kHideDisabled{false, false};

// One level's action, or another one in the editions named.
struct Cell {
  // Implicit, so that a plain action reads as itself in the table.
  Cell(Action a) : action(a) {}  // NOLINT(google-explicit-constructor)
  // `in` applies in the named editions and `otherwise` in all others.
  Cell(std::vector<std::string> names, Action in, Action otherwise)
      : action(otherwise), in_editions(in), editions(std::move(names)) {}
  Action action;
  Action in_editions{};
  std::vector<std::string> editions;
};

struct Row {
  ControlGroup items;
  // Index 0 is level 2, so five cells cover levels 2 to 6. For gbxUpdate, {kHide, kShow, ...}
  // hides it at level 2 and shows it at 3 to 6.
  std::vector<Cell> levels;  // levels 2 to 6
};

constexpr int kFirstLevel = 2;

const std::string kGmbH(kEditionKembGmbH);
const std::string kVelk(kEditionVelkstrom);

// The rows of one action under a condition.
void AddAction(std::vector<Rule>& rules, const ControlGroup& items, Action action,
               const Condition& condition) {
  // Up to two rules per action, one for each property it sets.
  if (action.visible)
    rules.push_back(SetWhen(items, Property::kVisible, *action.visible, condition));
  if (action.enabled)
    rules.push_back(SetWhen(items, Property::kEnabled, *action.enabled, condition));
}

RuleSet CommonPart() {
  const Condition always = Condition::Always();
  RuleSet set{std::string(kAccessCommonRules), {}};
  // The load that follows sets both boxes from the image.
  set.rules.push_back(SetWhen({"cbStaticIpEnable"}, Property::kChecked, false, always));
  set.rules.push_back(SetWhen({"cbDhcpEnable"}, Property::kChecked, true, always));
  // Every condition here is Always, so these rules hold at any level and edition, including levels
  // the level table has no column for.
  const std::pair<ControlGroup, Action> common[] = {
      {kConfigurationGroups, kEnable}, {{"gbxUpdate"}, kHide},       {{"tbshtMisc"}, kHide},
      {{"edtProductModel"}, kDisable}, {kFactoryValues, kDisable},   {{"edtCountry"}, kDisable},
      {{"edtPassword"}, kDisable},     {{"edtSip2Password"}, kHide}, {kAutoFillButtons, kHide},
      {{kSerialNumberBox}, kHide},
  };
  for (const auto& [items, action] : common) AddAction(set.rules, items, action, always);
  return set;
}

RuleSet LevelPart() {
  // Hidden in the kVelk edition, untouched in the others.
  const Cell hidden_in_velkstrom({kVelk}, kHide, kKeep);
  // At level 3 the alarm-types menu is shown in the kGmbH edition and hidden elsewhere. At level 5
  // tbshtAdvanced is hidden in kGmbH and kVelk and shown in the rest.
  const Row rows[] = {
      {kDebugWebMenus, {kHide, kHideDisabled, kHideDisabled, kHideDisabled, kShowEnabled}},
      {{"gbxUpdate"}, {kHide, kShow, kShow, kShow, kShow}},
      {kTextFileAndPasswordMenus, {kHide, kHide, kShow, kShow, kShow}},
      {{"mnuToolsConfigureAlarmTypes"}, {kHide, Cell({kGmbH}, kShow, kHide), kShow, kShow, kShow}},
      // Comparing and the backups at every level that may open files.
      {{"mnuToolsCompareDelimiter", "mnuToolsCompare", "mnuToolsCompareUnit", "mnuToolsBackups"},
       {kShow, kShow, kShow, kShow, kShow}},
      {kAnswerWithAck,
       {hidden_in_velkstrom, hidden_in_velkstrom, kKeep, Cell({kVelk}, kHide, kShow), kKeep}},
      {{"tbshtConfiguration"}, {kHide, kHide, kShow, kShow, kShow}},
      {{"tbshtAdvanced"}, {kHide, kHide, kShow, Cell({kGmbH, kVelk}, kHide, kShow), kShow}},
      {{"tbshtMisc"}, {kHide, kHide, kHide, kHide, kShow}},
      {{"tbshtIp"}, {kShowDisabled, kShowEnabled, kShowEnabled, kShowEnabled, kShowEnabled}},
      {kLineVolumes, {kDisable, kKeep, kKeep, kEnable, kKeep}},
      {{"cbNetworkEnable"}, {kDisable, kEnable, kEnable, kEnable, kEnable}},
      {{"lblNetworkEnable"}, {kDisable, kDisable, kEnable, kEnable, kEnable}},
      {{"lblMAC"}, {kDisable, kDisable, kDisable, kDisable, kDisable}},
      {kEthernetControls, {kDisable, kDisable, kKeep, kEnable, kKeep}},
      {kSipLevel3Controls, {kDisable, kKeep, kKeep, kKeep, kKeep}},
      {kSipControls, {kDisable, kDisable, kKeep, kKeep, kKeep}},
      {kServerRegistrationControls, {kDisable, kDisable, kKeep, kEnable, kKeep}},
      {kPassword, {kDisable, kDisable, kEnable, kDisable, kEnable}},
      {kConfigurationGroups,
       {kEnable, kEnable, kEnable, Cell({kGmbH}, kDisable, kEnable), kEnable}},
      {{"edtCountry"}, {kDisable, kDisable, kEnable, kEnable, kEnable}},
      {{"edtProductModel"}, {kDisable, kDisable, kDisable, kDisable, kEnable}},
      {kFactoryValues, {kDisable, kDisable, kDisable, kDisable, kEnable}},
      {{kSerialNumberBox}, {kHide, kHide, kHide, kHide, kShow}},
  };
  RuleSet set{std::string(kAccessLevelRules), {}};
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.levels.size(); ++i) {
      const int level = kFirstLevel + static_cast<int>(i);
      const Cell& cell = row.levels[i];
      // Level(level, level) is a range of one level, so a cell never reaches a neighbouring level,
      // and levels below 2 or above 6 get nothing from this set.
      const Condition at_level = Condition::Level(level, level);
      if (cell.editions.empty()) {
        AddAction(set.rules, row.items, cell.action, at_level);
        continue;
      }
      const Condition in_editions = Condition::Edition(cell.editions);
      // The edition condition and its negation split the level, so exactly one of the cell's two
      // actions applies.
      AddAction(set.rules, row.items, cell.in_editions, at_level && in_editions);
      AddAction(set.rules, row.items, cell.action, at_level && !in_editions);
    }
  }
  return set;
}

RuleSet EditionPart() {
  // The kVelk edition loses the default-configuration command at every level.
  const Condition velkstrom = Condition::Edition({kVelk});
  RuleSet set{std::string(kAccessEditionRules), {}};
  set.rules.push_back(
      SetWhen({"mnuFileChangeDefaultConfig"}, Property::kVisible, false, velkstrom));
  // The information buttons only at level 4; other editions keep their state.
  const Condition level4 = Condition::Level(4, 4);
  set.rules.push_back(SetWhen(kInfoRadioButtons, Property::kVisible, true, velkstrom && level4));
  set.rules.push_back(SetWhen(kInfoRadioButtons, Property::kVisible, false, velkstrom && !level4));
  return set;
}

}  // namespace

// Returned in the same order in which AccessView applies the names.
std::vector<RuleSet> AccessViewRuleSets() { return {CommonPart(), LevelPart(), EditionPart()}; }

std::vector<ItemState> AccessView(int level, std::string_view edition_name) {
  RuleEnvironment environment;
  environment.level = level;
  environment.edition_name = edition_name;
  RecordingRuleTarget target;
  // These must be the names the three parts give their sets, since EditorRuleSet is asked by name.
  for (std::string_view name : {kAccessCommonRules, kAccessLevelRules, kAccessEditionRules})
    ApplyRuleSet(EditorRuleSet(name), environment, target);
  return std::move(target.states());
}

std::vector<std::string> AccessViewItems() {
  std::vector<std::string> items;
  for (std::string_view name : {kAccessCommonRules, kAccessLevelRules, kAccessEditionRules}) {
    for (const Rule& rule : EditorRuleSet(name).rules) {
      // Controls are collected in first-seen order without duplicates, by a linear search of the
      // list built so far.
      for (const std::string& item : rule.controls) {
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
      }
    }
  }
  return items;
}

// Levels 4, 5 and 6 only; 3 or 7 give false.
bool AdvancedGridEditable(int level) { return level >= 4 && level <= 6; }

}  // namespace vyn
