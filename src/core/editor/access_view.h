#pragma once

// What each access level and edition does to the detailed editor, as rule sets: for every item
// (a page, a menu item, a control, by its object name) whether it is shown or hidden and enabled
// or disabled at a level, in an edition; a cell that leaves an item unchanged has no row.

#include <string>
#include <string_view>
#include <vector>

#include "core/editor/rules.h"

namespace vyn {

// ApplyAccessLevel's sets in their order: the common part, the levels' part, the edition rule.
std::vector<RuleSet> AccessViewRuleSets();

// The states the access view's sets give at a level in an edition, in order (a later entry for
// the same item overrides an earlier one).
std::vector<ItemState> AccessView(int level, std::string_view edition_name);

// Every item the access view's sets name, once each.
std::vector<std::string> AccessViewItems();

// Whether the advanced grid's value column can be edited at the level (4, 5 and 6).
bool AdvancedGridEditable(int level);

}  // namespace vyn
