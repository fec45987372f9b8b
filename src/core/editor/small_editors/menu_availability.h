#pragma once

// Whether the editor offers a menu item, for the commands that run an item's flow without the
// window (vynctl): what the window shows after its creation rules and the access view of the
// level it was entered with.

#include <string_view>

#include "core/strings/string_table.h"

namespace vyn {

// The item's visibility after the edition and string-table rules of creation and the access
// view of `level` in the build's edition; an item no rule names stays shown.
bool EditorMenuItemShown(const StringTable& strings, int level, std::string_view item);

}  // namespace vyn
