/*
 * These functions are the single entry point for what the user does. Each User* function changes
 * the control in the form first, then calls RunHandler, which runs the binding's handler and then
 * the rule sets the binding names, so the rules see the new value. The named handlers below are
 * the ones the bindings attach: range checks that show an error and correct the box, the
 * alarm-type lists that step over separator items, the supervision boxes' messages, the up-down
 * that writes its box, and the duplicate-transmitter check used by the editor's hooks. An error
 * box appears only when the string table has the message's text.
 */
#include "core/editor/form/handlers.h"

#include <algorithm>
#include <set>

#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/call_numbers.h"
#include "core/editor/form/control_names.h"
#include "core/editor/form/editor_controls.h"
#include "core/editor/form/numbers.h"
#include "core/image/codecs.h"
#include "core/strings/edition.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

// The row's handler, then the rule sets it names.
void RunHandler(EditorContext& context, std::string_view name) {
  const ControlBinding* row = FindBinding(name);
  // A name with no binding keeps its new value, but no handler or rule runs.
  if (!row) return;
  if (row->handler) row->handler(context, *row);
  for (std::string_view set : row->rule_sets) RunRuleSet(context, set);
}

// An error box with the message, when the build has a text for it.
void ShowError(EditorContext& context, int message) {
  // When the text is missing, the error box is skipped, but CheckRange still corrects the box.
  if (!context.strings.Has(message)) return;
  context.prompter.ShowMessage(MessageKind::kError, context.strings.Text(message),
                               MessageButtons::kOk);
}

// The range check of the boxes that take a number from 0 to `maximum`.
void CheckRange(EditorContext& context, const ControlBinding& row, long long maximum, int message) {
  Control& box = context.form.Get(row.name);
  const std::string text = box.text();
  long long number = 0;
  for (const char c : text) {
    // An empty text passes as 0. Any other character, such as '-', resets the box to "0".
    if (c < '0' || c > '9') {
      ShowError(context, message);
      box.SetText("0");
      return;
    }
    // Held just above the maximum, so that any number of digits compares without overflow.
    number = std::min(number * 10 + (c - '0'), maximum + 1);
  }
  // With a maximum of 255, "300" reaches min(300, 256) = 256, so the error shows and the box
  // becomes "255". "00042" passes unchanged.
  if (number > maximum) {
    ShowError(context, message);
    box.SetText(std::to_string(maximum));
  }
}

}  // namespace

void UserEditedText(EditorContext& context, std::string_view name, std::string text) {
  context.form.Get(name).SetText(std::move(text));
  RunHandler(context, name);
}

void UserSelectedItem(EditorContext& context, std::string_view name, int index) {
  context.form.Get(name).SetItemIndex(index);
  RunHandler(context, name);
}

void UserClickedCheckBox(EditorContext& context, std::string_view name, bool checked) {
  Control& box = context.form.Get(name);
  if (box.kind() == ControlKind::kRadioButton) {
    // A click checks a radio button; the other buttons of its group box let go.
    checked = true;
    // An unbound radio button gets checked on its own, without touching any other button.
    if (const ControlBinding* row = FindBinding(name)) {
      // The other buttons are unchecked directly, so their own handlers do not run.
      for (const ControlBinding* other : RowsInGroup(row->group)) {
        if (other->kind == ControlKind::kRadioButton && other != row)
          context.form.Get(other->name).SetChecked(false);
      }
    }
  }
  box.SetChecked(checked);
  RunHandler(context, name);
}

void UserClickedButton(EditorContext& context, std::string_view name) { RunHandler(context, name); }

void UserSteppedUpDown(EditorContext& context, std::string_view name, int steps) {
  const ControlBinding* row = FindBinding(name);
  if (!row || row->kind != ControlKind::kUpDown) return;
  Control& updown = context.form.Get(name);
  // The arrows count on from the number in the box, as far as the range goes.
  const long long base =
      ParseInteger(context.form.Get(row->associate).text()).value_or(updown.position());
  updown.SetPosition(
      static_cast<int>(std::clamp<long long>(base + steps, updown.min(), updown.max())));
  RunHandler(context, name);
}

void UserEditedCell(EditorContext& context, std::string_view name, int row, int column,
                    std::string text) {
  context.form.Get(name).SetCell(row, column, std::move(text));
}

bool UserSelectedCell(const EditorContext& context, std::string_view name, int row, int column) {
  // Only the advanced grid has cells that can be selected. Its select function takes the column
  // before the row.
  return name == kAdvancedGrid && sgAdvancedSelectCell(context.state, column, row);
}

std::string CellEditMask(std::string_view name, int row, int column) {
  return name == kAdvancedGrid ? sgAdvancedGetEditMask(column, row) : std::string();
}

void edtCheck_0_to_10_Value(EditorContext& context, const ControlBinding& row) {
  CheckRange(context, row, 10, msg::kValueRange0To10);
}

void edtCheck_0_to_255_Value(EditorContext& context, const ControlBinding& row) {
  CheckRange(context, row, 255, msg::kValueRange0To255);
}

void edtCheck_0_to_2550_Value(EditorContext& context, const ControlBinding& row) {
  CheckRange(context, row, 2550, msg::kValueRange0To2550);
}

void edtCheck_0_to_9999_Value(EditorContext& context, const ControlBinding& row) {
  CheckRange(context, row, 9999, msg::kValueRange0To9999);
}

void edtCallAttemptsChange(EditorContext& context, const ControlBinding& row) {
  const long long attempts = IntegerOrZero(context.form.Get(row.name).text());
  // Unlike CheckRange, this only warns: the box keeps its text, and text that is not a number
  // counts as 0.
  if (IsVelkstrom(context.state.edition_name)) {
    if (attempts < 0 || attempts > 100) ShowError(context, msg::kCallAttemptsRange0To100);
  } else if (attempts < 0 || attempts > 255) {
    ShowError(context, msg::kValueRange0To255);
  }
}

void cbbxAlarmTypePosNSelect(EditorContext& context, const ControlBinding& row) {
  Control& list = context.form.Get(row.name);
  int& previous = context.state.alarm_type_positions[static_cast<std::size_t>(row.tag)];
  const int index = list.item_index();
  // A separator at index 0 stays selected. Any other separator moves one step onward in the
  // direction of travel: from 2 to a separator at 5 gives 6, and from 4 to a separator at 1 gives
  // 0.
  if (index > 0 && list.list().Text(index).starts_with(kListSeparator)) {
    int moved = index > previous ? index + 1 : index - 1;
    // A separator at the end of the list has nothing below it.
    if (moved >= list.list().Count()) moved = index - 1;
    list.SetItemIndex(moved);
  }
  // The final selection is recorded even when nothing moved, so the next choice's direction
  // compares with it.
  previous = list.item_index();
}

void cbTestRadioPosClick(EditorContext& context, const ControlBinding& row) {
  // LoadControls switches this off while it sets the boxes.
  if (!context.state.test_box_messages_on) return;
  const int message = context.form.Get(row.name).checked() ? msg::kSupervisionSwitchedOn
                                                           : msg::kSupervisionSwitchedOff;
  context.prompter.ShowMessage(MessageKind::kInformation,
                               Format(context.strings.Text(message), {std::to_string(row.tag)}),
                               MessageButtons::kOk);
}

void udClick(EditorContext& context, const ControlBinding& row) {
  Control& box = context.form.Get(row.associate);
  // Copies the arrows' position into the box, then runs the box's own handler so that its checks
  // apply to the new number.
  box.SetText(std::to_string(context.form.Get(row.name).position()));
  RunHandler(context, row.associate);
}

bool edtCheck_RepeatedRadio_ID(const EditorForm& form) {
  std::set<int> seen;
  for (int n = 1; n <= kTransmitterPositions; ++n) {
    const std::array<std::uint8_t, 2> code =
        EncodeTransmitterCode(form.Get(TransmitterCodeBoxName(n)).text());
    // The two code bytes are compared as one number. A code of 0 never counts as a repeat, so any
    // number of positions may share it.
    const int value = code[0] << 8 | code[1];
    if (value != 0 && !seen.insert(value).second) return true;
  }
  return false;
}

}  // namespace vyn
