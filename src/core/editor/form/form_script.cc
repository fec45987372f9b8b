/*
 * Drives the editor's form from text actions and reports what the form shows. RunFormAction splits
 * "NAME=VALUE" at the first '=', finds the control's binding, refuses unknown or mismatched
 * controls and hidden or disabled ones, then passes the value to a helper chosen by the control's
 * kind. Each helper ends in the same User* call a window makes, so key filters, handlers and rule
 * sets run as for a real click or keystroke. FormEntries walks the binding tables in page and row
 * order and reports each settable control with its caption, value, visibility and enablement.
 * Visibility and enablement are worked out from the control, its group boxes and its page, the
 * same test ControlReachable makes, and nothing is cached between calls.
 */
#include "core/editor/form/form_script.h"

#include <algorithm>

#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/handlers.h"
#include "core/editor/form/numbers.h"

namespace vyn {
namespace {

// The group boxes and the page a row sits in, innermost first.
std::vector<const Control*> Containers(const EditorForm& form, const ControlBinding& row) {
  std::vector<const Control*> containers;
  // Follows each binding's group name outward until FindBinding finds none; the page is added
  // last, so a page never has to appear as a group.
  for (const ControlBinding* group = FindBinding(row.group); group;
       group = FindBinding(group->group)) {
    containers.push_back(&form.Get(group->name));
  }
  containers.push_back(&form.Get(row.page));
  return containers;
}

// The kinds a script can give a value to. Buttons are not settable but are accepted apart by
// RunFormAction; labels, groups, pages and up-downs are always refused.
bool Settable(ControlKind kind) {
  return kind == ControlKind::kEdit || kind == ControlKind::kComboBox ||
         kind == ControlKind::kCheckBox || kind == ControlKind::kRadioButton ||
         kind == ControlKind::kGrid;
}

std::string CaptionOf(const EditorForm& form, const ControlBinding& row) {
  const std::string& own = form.Get(row.name).caption();
  // A control's own caption wins even when a label is bound; the label's caption is used only when
  // the own one is empty.
  if (!own.empty() || row.label.empty()) return own;
  return form.Get(row.label).caption();
}

bool Visible(const EditorForm& form, const ControlBinding& row) {
  // False as soon as the control or any container is hidden: a shown box inside a hidden group box
  // counts as hidden.
  if (!form.Get(row.name).visible()) return false;
  const auto containers = Containers(form, row);
  return std::all_of(containers.begin(), containers.end(),
                     [](const Control* c) { return c->visible(); });
}

bool Enabled(const EditorForm& form, const ControlBinding& row) {
  if (!form.Get(row.name).enabled()) return false;
  const auto containers = Containers(form, row);
  return std::all_of(containers.begin(), containers.end(),
                     [](const Control* c) { return c->enabled(); });
}

// What typing the text gives: characters the box's key filter refuses are dropped, and the box
// takes no more than its length.
std::string Typed(const Control& box, const std::string& text) {
  std::string typed;
  for (const char c : text) {
    if (KeyAccepted(box.key_filter(), c)) typed += c;
  }
  // Filtering runs before truncation: with the hex filter and a length of 4, "12g345" loses the
  // 'g' to give "12345", then is cut to "1234".
  if (box.max_length() > 0 && static_cast<int>(typed.size()) > box.max_length())
    typed.resize(static_cast<std::size_t>(box.max_length()));
  return typed;
}

std::string SelectItem(EditorContext& context, const ControlBinding& row,
                       const std::string& value) {
  const ChoiceList& list = context.form.Get(row.name).list();
  int index = -1;
  // "#3" selects the item whose image code is 3. If the digits after '#' do not parse, the index
  // stays -1 and the value is refused.
  if (value.starts_with('#')) {
    if (const std::optional<long long> code = ParseInteger(value.substr(1)))
      index = list.PositionOfCode(static_cast<int>(*code));
  } else {
    // Any other value must equal an item's text exactly; the first matching item wins.
    for (int i = 0; i < list.Count() && index < 0; ++i) {
      if (list.Text(i) == value) index = i;
    }
  }
  // A refused value leaves the selection as it was, and no handler runs.
  if (index < 0) return row.name + " has no item \"" + value + "\"";
  UserSelectedItem(context, row.name, index);
  return {};
}

std::string SetCheck(EditorContext& context, const ControlBinding& row, const std::string& value) {
  if (value != "on" && value != "off") return row.name + " takes on or off, not \"" + value + "\"";
  const bool on = value == "on";
  const Control& box = context.form.Get(row.name);
  // Giving a box the state it already has is not an error, and it runs no handler.
  if (box.checked() == on) return {};
  // A radio button can only be switched on. Turning it off would leave its group with no choice,
  // so it is refused.
  if (row.kind == ControlKind::kRadioButton && !on) {
    return row.name + " is switched off by choosing another button of its group";
  }
  UserClickedCheckBox(context, row.name, on);
  return {};
}

std::string TypeIntoGrid(EditorContext& context, const ControlBinding& row,
                         const std::string& value) {
  const std::size_t colon = value.find(':');
  const std::optional<long long> number =
      colon == std::string::npos ? std::nullopt : ParseInteger(value.substr(0, colon));
  // A missing colon or a row that is not a number gives 0, which the range check refuses. "9:4.1"
  // writes "4.1" into row 9, because row 0 is the header.
  const int grid_row = number ? static_cast<int>(*number) : 0;
  const Control& grid = context.form.Get(row.name);
  if (grid_row < 1 || grid_row >= grid.row_count()) {
    return row.name + " takes ROW:VALUE with ROW from 1 to " + std::to_string(grid.row_count() - 1);
  }
  // The grid's own selection rule decides whether the row can be edited at the current level; a
  // refusal leaves the cell untouched.
  if (!UserSelectedCell(context, row.name, grid_row, kAdvancedValueColumn)) {
    return row.name + " row " + std::to_string(grid_row) + " cannot be edited at this level";
  }
  std::string text = value.substr(colon + 1);
  // The cell's mask lets only so many digits through.
  const std::string mask = CellEditMask(row.name, grid_row, kAdvancedValueColumn);
  // The mask uses the user's decimal separator, so a value typed with another separator may not
  // pass it.
  if (!mask.empty()) text = MaskedCellText(mask, text, context.state.decimal_separator);
  // Grid edits only set the cell; unlike the other actions, no handler or rule set runs.
  UserEditedCell(context, row.name, grid_row, kAdvancedValueColumn, std::move(text));
  return {};
}

}  // namespace

bool ControlReachable(const EditorForm& form, const ControlBinding& row) {
  return Visible(form, row) && Enabled(form, row);
}

std::vector<FormEntry> FormEntries(const EditorForm& form) {
  std::vector<FormEntry> entries;
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      if (!Settable(row.kind)) continue;
      const Control& control = form.Get(row.name);
      FormEntry entry;
      entry.page = row.page;
      entry.name = row.name;
      entry.caption = CaptionOf(form, row);
      entry.enabled = Enabled(form, row);
      entry.visible = Visible(form, row);
      switch (row.kind) {
        case ControlKind::kComboBox:
          entry.kind = FormEntry::Kind::kChoice;
          entry.value = control.list().Text(control.item_index());
          break;
        case ControlKind::kCheckBox:
        case ControlKind::kRadioButton:
          entry.kind = FormEntry::Kind::kCheck;
          entry.checked = control.checked();
          break;
        case ControlKind::kGrid:
          entry.kind = FormEntry::Kind::kGrid;
          // Row 0 is the header, so cells[0] holds grid row 1.
          for (int r = 1; r < control.row_count(); ++r)
            entry.cells.push_back(control.cell(r, kAdvancedValueColumn));
          break;
        default:
          entry.value = control.text();
          break;
      }
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::string RunFormAction(EditorContext& context, const std::string& action) {
  const std::size_t equals = action.find('=');
  const std::string name = action.substr(0, equals);
  const ControlBinding* row = FindBinding(name);
  // Refuses three cases: no binding; a value given to a button, or no value given to any other
  // control; and a kind that is neither settable nor a button. The messages below pick which
  // reason applies.
  if (!row || (equals == std::string::npos) != (row->kind == ControlKind::kButton) ||
      !(Settable(row->kind) || row->kind == ControlKind::kButton)) {
    if (row && row->kind == ControlKind::kButton) return name + " is a button: give its name alone";
    if (row && equals == std::string::npos) return name + " needs a value: " + name + "=VALUE";
    return "no control " + name + " that can be set";
  }
  // Hidden is checked before disabled, so a control that is both is reported as hidden.
  if (!Visible(context.form, *row)) return name + " is hidden";
  if (!Enabled(context.form, *row)) return name + " is disabled";
  // Everything after the first '=' is the value, so a value may itself contain '='. Buttons get an
  // empty value.
  const std::string value = equals == std::string::npos ? std::string() : action.substr(equals + 1);
  switch (row->kind) {
    case ControlKind::kButton:
      UserClickedButton(context, name);
      return {};
    case ControlKind::kComboBox:
      return SelectItem(context, *row, value);
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return SetCheck(context, *row, value);
    case ControlKind::kGrid:
      return TypeIntoGrid(context, *row, value);
    default:
      // Only edit boxes reach here. A read-only box is refused; any other box gets the text as
      // typing would leave it.
      if (context.form.Get(name).read_only()) return name + " is read only";
      UserEditedText(context, name, Typed(context.form.Get(name), value));
      return {};
  }
}

}  // namespace vyn
