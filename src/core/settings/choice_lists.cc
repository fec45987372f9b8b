/*
 * Each section's list is read on the first Get and kept under its section and separator flag, so
 * the two variants stay apart.
 */
#include "core/settings/choice_lists.h"

namespace vyn {

const ChoiceList& ChoiceLists::Get(std::string_view section, bool stop_at_separator) {
  auto key = std::make_pair(std::string(section), stop_at_separator);
  auto it = lists_.find(key);
  if (it == lists_.end()) {
    ChoiceList list;
    std::vector<int> codes;
    const int capacity = ListCapacity(section);
    // An unknown section reads up to kValueTableEnd. The codes are discarded.
    settings_->FillList(list, section, codes, capacity > 0 ? capacity : kValueTableEnd,
                        stop_at_separator);
    it = lists_.emplace(std::move(key), std::move(list)).first;
  }
  return it->second;
}

}  // namespace vyn
