#pragma once

// The editor driven by a script instead of a window: every control a user can set as the
// editor shows it, and the user's actions by name ("edtTimeToReminder=15", "cbGsmEnable=on",
// "cbbxTimezone=#3", "sgAdvanced=9:4.1", "btnSecondSipAccount"), run exactly as the window runs
// them, with its key filters, checks, handlers and rules.

#include <string>
#include <vector>

#include "core/editor/form/binding.h"

namespace vyn {

// One control as the editor shows it after a load.
struct FormEntry {
  std::string page;  // the tab sheet
  std::string name;
  std::string caption;  // its own, else its label's
  enum class Kind { kText, kChoice, kCheck, kGrid } kind = Kind::kText;
  std::string value;               // boxes and lists: the shown text
  bool checked = false;            // check boxes and radio buttons
  std::vector<std::string> cells;  // the grid: its rows' value cells
  bool enabled = true;             // as the user meets it: its page and groups included
  bool visible = true;
};
// Every edit box, list, check box, radio button and the grid, in table order.
std::vector<FormEntry> FormEntries(const EditorForm& form);

// Whether the user can reach the control now: it, its group boxes and its page are shown and
// enabled.
bool ControlReachable(const EditorForm& form, const ControlBinding& row);

// Runs one action. Empty when it ran, else why it was refused (an unknown control, one that is
// hidden or disabled, a value the control cannot take).
std::string RunFormAction(EditorContext& context, const std::string& action);

}  // namespace vyn
