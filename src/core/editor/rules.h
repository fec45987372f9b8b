#pragma once

// The editor's one way of deciding what is shown, enabled and checked: ordered rows of rules in
// named sets. A row either makes a property follow a condition ("follow") or sets it to a value
// only while a condition holds, leaving it alone otherwise ("set when"). Rows run in order, so a
// later row reads what an earlier one set. The access view, the layout rules of the edition and
// the string table, and the enabling rules between the controls are all rule sets; a binding row
// names the sets its change or click runs, and the editor-wide load list names those that every
// LoadControls applies.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor/form/editor_form.h"
#include "core/strings/string_table.h"

namespace vyn {

enum class Property { kEnabled, kVisible, kChecked };

// What conditions read besides the form.
struct RuleEnvironment {
  const EditorForm* form = nullptr;  // null for sets that read no control
  int level = 0;                     // the access level
  std::string_view edition_name;     // string 15555
  const StringTable* strings = nullptr;
  int shown_account = 1;  // ShownSipAccount
};

// Where a rule's result goes: the form's controls, or a record of items (menus, pages, controls
// of pages that are not in the form).
class RuleTarget {
 public:
  virtual ~RuleTarget() = default;
  virtual void Set(std::string_view item, Property property, bool value) = 0;
};

// One item's states as a rule set left them (nullopt: not set).
struct ItemState {
  std::string name;             // the control's, page's or menu item's object name
  std::optional<bool> visible;  // nullopt: unchanged
  std::optional<bool> enabled;  // nullopt: unchanged
  std::optional<bool> checked;
};

// A condition over the form and the session, built from a small vocabulary.
class Condition {
 public:
  static Condition Always();
  static Condition Never();
  static Condition Checked(std::string control);
  static Condition Enabled(std::string control);
  static Condition Visible(std::string control);
  // The list's selected item has one of the codes.
  static Condition Selected(std::string list, std::vector<int> codes);
  // At least one of the six call rows' protocol lists has the code selected.
  static Condition AnyProtocol(int code);
  static Condition Level(int from, int to);
  // The edition name is one of the names.
  static Condition Edition(std::vector<std::string> names);
  static Condition ShownAccount(int account);
  // The build's string table has a non-empty text of the id.
  static Condition HasText(int string_id);
  static Condition All(std::vector<Condition> parts);
  static Condition Any(std::vector<Condition> parts);
  static Condition Not(Condition part);

  bool Holds(const RuleEnvironment& environment) const;
  // Every control the condition reads, for the table tests.
  void ControlsRead(std::vector<std::string>& names) const;

 private:
  enum class Op {
    kAlways,
    kNever,
    kChecked,
    kEnabled,
    kVisible,
    kSelected,
    kAnyProtocol,
    kLevel,
    kEdition,
    kShownAccount,
    kHasText,
    kAll,
    kAny,
    kNot,
  };
  explicit Condition(Op op) : op_(op) {}

  Op op_;
  std::string control_;
  std::vector<int> numbers_;
  std::vector<std::string> names_;
  std::vector<Condition> parts_;
};

inline Condition operator&&(Condition a, Condition b) {
  return Condition::All({std::move(a), std::move(b)});
}
inline Condition operator||(Condition a, Condition b) {
  return Condition::Any({std::move(a), std::move(b)});
}
inline Condition operator!(Condition a) { return Condition::Not(std::move(a)); }

// A named list of controls that several rules use.
using ControlGroup = std::vector<std::string>;
// The group's names followed by the other groups' names.
ControlGroup Join(std::initializer_list<std::span<const std::string>> groups);

struct Rule {
  enum class Kind {
    kFollow,   // the property becomes the condition's value
    kSetWhen,  // the property becomes `value` while the condition holds, else stays
  };
  Kind kind = Kind::kFollow;
  ControlGroup controls;
  Property property = Property::kEnabled;
  bool value = true;  // kSetWhen
  Condition condition = Condition::Always();
};

Rule Follow(ControlGroup controls, Property property, Condition condition);
Rule SetWhen(ControlGroup controls, Property property, bool value, Condition condition);

struct RuleSet {
  std::string name;
  std::vector<Rule> rules;
};

// Runs the rows in order.
void ApplyRuleSet(const RuleSet& set, const RuleEnvironment& environment, RuleTarget& target);

// The form as a rule target: its controls take the values; names it has no control for are
// recorded for the window (menu items, and controls of pages that are not built).
class FormRuleTarget : public RuleTarget {
 public:
  explicit FormRuleTarget(EditorForm& form) : form_(form) {}
  void Set(std::string_view item, Property property, bool value) override;
  std::vector<ItemState>& rest() { return rest_; }

 private:
  EditorForm& form_;
  std::vector<ItemState> rest_;
};

// Every result as an item state, in order (the access view and layout tests read these).
class RecordingRuleTarget : public RuleTarget {
 public:
  void Set(std::string_view item, Property property, bool value) override;
  std::vector<ItemState>& states() { return states_; }

 private:
  std::vector<ItemState> states_;
};

}  // namespace vyn
