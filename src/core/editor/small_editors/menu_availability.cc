/*
 * Starts from shown and lets every rule naming the item override it, the layout rules first and
 * the access view second.
 */
#include "core/editor/small_editors/menu_availability.h"

#include "core/editor/access_view.h"
#include "core/editor/editor_layout.h"
#include "core/strings/edition.h"

namespace vyn {

bool EditorMenuItemShown(const StringTable& strings, int level, std::string_view item) {
  bool shown = true;
  const auto apply = [&](const std::vector<ItemState>& states) {
    for (const ItemState& state : states) {
      // A later matching state overwrites an earlier one; a state without a visibility value
      // leaves it alone.
      if (state.name == item && state.visible) shown = *state.visible;
    }
  };
  apply(EditorLayoutRules(strings));
  apply(AccessView(level, EditionName(strings)));
  return shown;
}

}  // namespace vyn
