/*
 * Evaluates conditions against a RuleEnvironment and applies rule sets to a target. The factories
 * store their operands in control_, numbers_, names_ and parts_, which Holds reads according to
 * op_. ApplyRuleSet hands each row's result to the target's Set once per control in the row.
 * FormRuleTarget writes form controls and keeps the other names as ItemStates, while
 * RecordingRuleTarget keeps every call.
 */
#include "core/editor/rules.h"

#include <algorithm>

#include "core/editor/form/call_numbers.h"

namespace vyn {
namespace {

std::optional<bool> ControlState(const RuleEnvironment& environment, const std::string& name,
                                 Property property) {
  // A missing form or control gives nullopt, which Holds reads as false. So Checked on a control
  // the form lacks is false, and its Not is true.
  if (!environment.form) return std::nullopt;
  const Control* control = environment.form->Find(name);
  if (!control) return std::nullopt;
  switch (property) {
    case Property::kEnabled:
      return control->enabled();
    case Property::kVisible:
      return control->visible();
    case Property::kChecked:
      return control->checked();
  }
  return std::nullopt;
}

bool SelectedOneOf(const RuleEnvironment& environment, const std::string& list,
                   const std::vector<int>& codes) {
  if (!environment.form) return false;
  const Control* control = environment.form->Find(list);
  if (!control) return false;
  // No form, no list or no selection counts as not selected.
  const std::optional<int> code = control->list().SelectedCode();
  return code && std::find(codes.begin(), codes.end(), *code) != codes.end();
}

ItemState StateOf(std::string_view item, Property property, bool value) {
  // Only the given property gets a value and the other two stay nullopt, so each call gives one
  // entry for one property, not a merged state of the item.
  ItemState state{std::string(item), std::nullopt, std::nullopt, std::nullopt};
  switch (property) {
    case Property::kEnabled:
      state.enabled = value;
      break;
    case Property::kVisible:
      state.visible = value;
      break;
    case Property::kChecked:
      state.checked = value;
      break;
  }
  return state;
}

}  // namespace

Condition Condition::Always() { return Condition(Op::kAlways); }
Condition Condition::Never() { return Condition(Op::kNever); }

Condition Condition::Checked(std::string control) {
  Condition c(Op::kChecked);
  c.control_ = std::move(control);
  return c;
}

Condition Condition::Enabled(std::string control) {
  Condition c(Op::kEnabled);
  c.control_ = std::move(control);
  return c;
}

Condition Condition::Visible(std::string control) {
  Condition c(Op::kVisible);
  c.control_ = std::move(control);
  return c;
}

Condition Condition::Selected(std::string list, std::vector<int> codes) {
  Condition c(Op::kSelected);
  c.control_ = std::move(list);
  c.numbers_ = std::move(codes);
  return c;
}

Condition Condition::AnyProtocol(int code) {
  Condition c(Op::kAnyProtocol);
  c.numbers_ = {code};
  return c;
}

Condition Condition::Level(int from, int to) {
  Condition c(Op::kLevel);
  // numbers_ holds from, then to; Holds reads them as an inclusive range.
  c.numbers_ = {from, to};
  return c;
}

Condition Condition::Edition(std::vector<std::string> names) {
  Condition c(Op::kEdition);
  c.names_ = std::move(names);
  return c;
}

Condition Condition::ShownAccount(int account) {
  Condition c(Op::kShownAccount);
  c.numbers_ = {account};
  return c;
}

Condition Condition::HasText(int string_id) {
  Condition c(Op::kHasText);
  c.numbers_ = {string_id};
  return c;
}

Condition Condition::All(std::vector<Condition> parts) {
  Condition c(Op::kAll);
  c.parts_ = std::move(parts);
  return c;
}

Condition Condition::Any(std::vector<Condition> parts) {
  Condition c(Op::kAny);
  c.parts_ = std::move(parts);
  return c;
}

Condition Condition::Not(Condition part) {
  Condition c(Op::kNot);
  c.parts_ = {std::move(part)};
  return c;
}

bool Condition::Holds(const RuleEnvironment& environment) const {
  switch (op_) {
    case Op::kAlways:
      return true;
    case Op::kNever:
      return false;
    case Op::kChecked:
      return ControlState(environment, control_, Property::kChecked).value_or(false);
    case Op::kEnabled:
      return ControlState(environment, control_, Property::kEnabled).value_or(false);
    case Op::kVisible:
      return ControlState(environment, control_, Property::kVisible).value_or(false);
    case Op::kSelected:
      return SelectedOneOf(environment, control_, numbers_);
    case Op::kAnyProtocol:
      // Checks rows 0 to kCallRows - 1 and stops at the first protocol list that has the code
      // selected.
      for (int row = 0; row < kCallRows; ++row) {
        if (SelectedOneOf(environment, CallRow(row).protocol, numbers_)) return true;
      }
      return false;
    case Op::kLevel:
      // Both ends count: Level(3, 6) holds at 3 and at 6, but not at 2.
      return environment.level >= numbers_[0] && environment.level <= numbers_[1];
    case Op::kEdition:
      return std::find(names_.begin(), names_.end(), environment.edition_name) != names_.end();
    case Op::kShownAccount:
      return environment.shown_account == numbers_[0];
    case Op::kHasText:
      // False when the environment has no string table.
      return environment.strings && environment.strings->Has(numbers_[0]);
    case Op::kAll:
      // An empty All holds and an empty Any does not. Both stop at the first part that decides the
      // result.
      return std::all_of(parts_.begin(), parts_.end(),
                         [&](const Condition& part) { return part.Holds(environment); });
    case Op::kAny:
      return std::any_of(parts_.begin(), parts_.end(),
                         [&](const Condition& part) { return part.Holds(environment); });
    case Op::kNot:
      return !parts_[0].Holds(environment);
  }
  return false;
}

void Condition::ControlsRead(std::vector<std::string>& names) const {
  // Names may repeat. Selected adds its list and AnyProtocol adds every row's protocol list;
  // Level, Edition, ShownAccount and HasText add nothing.
  if (!control_.empty()) names.push_back(control_);
  if (op_ == Op::kAnyProtocol) {
    for (int row = 0; row < kCallRows; ++row) names.push_back(CallRow(row).protocol);
  }
  for (const Condition& part : parts_) part.ControlsRead(names);
}

ControlGroup Join(std::initializer_list<std::span<const std::string>> groups) {
  ControlGroup joined;
  // Names keep their order, and duplicates stay.
  for (std::span<const std::string> group : groups)
    joined.insert(joined.end(), group.begin(), group.end());
  return joined;
}

Rule Follow(ControlGroup controls, Property property, Condition condition) {
  // value is unused for kFollow, because ApplyRuleSet takes the condition's result instead.
  return {Rule::Kind::kFollow, std::move(controls), property, true, std::move(condition)};
}

Rule SetWhen(ControlGroup controls, Property property, bool value, Condition condition) {
  return {Rule::Kind::kSetWhen, std::move(controls), property, value, std::move(condition)};
}

void ApplyRuleSet(const RuleSet& set, const RuleEnvironment& environment, RuleTarget& target) {
  for (const Rule& rule : set.rules) {
    // Each row's condition is read once, before any control of that row is set. A group holding a
    // control that its own condition reads therefore sees the old state; the next row sees the new
    // one.
    const bool holds = rule.condition.Holds(environment);
    if (rule.kind == Rule::Kind::kSetWhen && !holds) continue;
    const bool value = rule.kind == Rule::Kind::kFollow ? holds : rule.value;
    for (const std::string& control : rule.controls) target.Set(control, rule.property, value);
  }
}

void FormRuleTarget::Set(std::string_view item, Property property, bool value) {
  Control* control = form_.Find(item);
  // Each call for a missing item adds its own entry, so one item can appear several times, each
  // time with a single property set.
  if (!control) {
    rest_.push_back(StateOf(item, property, value));
    return;
  }
  switch (property) {
    case Property::kEnabled:
      control->SetEnabled(value);
      break;
    case Property::kVisible:
      control->SetVisible(value);
      break;
    case Property::kChecked:
      control->SetChecked(value);
      break;
  }
}

void RecordingRuleTarget::Set(std::string_view item, Property property, bool value) {
  // Records every call, form controls included, in the order the rows made them.
  states_.push_back(StateOf(item, property, value));
}

}  // namespace vyn
