#pragma once

// The detailed editor's menus as a table: the menus and their items in order, with their
// captions, shortcuts (Ctrl + the letter) and separators. The window builds its menu bar from
// it and starts the command named after an item ("mnuFileNewClick"); the rules show, hide,
// enable and disable the items by these names.

#include <span>
#include <string_view>

namespace vyn {

struct EditorMenuItem {
  std::string_view name;  // mnuFileNew; a named separator (mnuHelpDelimiter); "" a separator
  std::string_view menu;  // mnuFile; empty for a menu of the menu bar itself
  int caption_id = 0;
  char shortcut = 0;  // with Ctrl
  bool separator = false;
  bool enabled = true;  // as created
};

std::span<const EditorMenuItem> EditorMenuItems();
// Whether a menu item, menu or named separator has the name.
bool IsEditorMenuItem(std::string_view name);

}  // namespace vyn
