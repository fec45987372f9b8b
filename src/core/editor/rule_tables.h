#pragma once

// Every rule set of the editor by its name, and the sets every LoadControls applies.

#include <span>
#include <string_view>
#include <vector>

#include "core/editor/rules.h"

namespace vyn {

// The sets' names.
inline constexpr std::string_view kAccessCommonRules = "AccessViewCommon";
inline constexpr std::string_view kAccessLevelRules = "AccessViewLevels";
inline constexpr std::string_view kAccessEditionRules = "AccessViewEdition";
inline constexpr std::string_view kEditionLayoutRules = "EditionLayout";
inline constexpr std::string_view kStringTableLayoutRules = "StringTableLayout";
inline constexpr std::string_view kProtocolLayoutRules = "ProtocolLayout";

const std::vector<RuleSet>& EditorRuleSets();
// The set of the name; a name no set has is a programming error (the table test resolves every
// name a binding row or the load list gives).
const RuleSet& EditorRuleSet(std::string_view name);
const RuleSet* FindRuleSet(std::string_view name);

// A set that every LoadControls applies at the levels given, after the pages are loaded.
struct LoadRuleSet {
  std::string_view name;
  int from_level;
  int to_level;
};
std::span<const LoadRuleSet> LoadRuleSets();

}  // namespace vyn
