#pragma once

// The choice lists of the settings file, each section read once: the editor's drop-down lists,
// the record's list values and the load validation of whole images all take them from here.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings/choice_list.h"
#include "core/settings/vyn_ini.h"

namespace vyn {

class ChoiceLists {
 public:
  explicit ChoiceLists(const VynIni& settings) : settings_(&settings) {}

  // The section's list as VynIni::FillList reads it, up to the section's capacity (every key
  // below kValueTableEnd for a section the program does not know); with `stop_at_separator`
  // the list ends before its first "---" line. The first item is selected.
  const ChoiceList& Get(std::string_view section, bool stop_at_separator = false);
  // Forgets what was read, so that the next Get reads the file again.
  void Clear() { lists_.clear(); }

 private:
  const VynIni* settings_;
  std::map<std::pair<std::string, bool>, ChoiceList, std::less<>> lists_;
};

}  // namespace vyn
