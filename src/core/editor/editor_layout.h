#pragma once

// The detailed editor's layout rules at creation that depend on the edition and on the build's
// string table, as rule sets: which menu items and controls are shown.

#include <vector>

#include "core/editor/rules.h"
#include "core/strings/string_table.h"

namespace vyn {

// Creation steps 3, 5 and 6: the edition rules of the menus and the pages, then the controls
// that are shown only when their string is in the table (with the string as caption).
std::vector<RuleSet> LayoutRuleSets();

// The states the layout sets give for the build's table, in order.
std::vector<ItemState> EditorLayoutRules(const StringTable& strings);

// A control shown only when its string exists; its caption is `caption_id`'s text (the string
// itself, except for a unit label; 0 for a box, which keeps its value).
struct OptionalControl {
  int string_id;
  const char* name;
  int caption_id;
};
// The controls of creation step 6, in order.
const std::vector<OptionalControl>& OptionalControls();

}  // namespace vyn
