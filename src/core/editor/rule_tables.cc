/*
 * Gathers the access view sets, the layout sets and the protocol layout set, in that order, into
 * one vector built on first use. Lookup by name is a linear search that returns the first match.
 */
#include "core/editor/rule_tables.h"

#include <cstdlib>

#include "core/editor/access_view.h"
#include "core/editor/editor_layout.h"
#include "core/editor/form/call_numbers.h"

namespace vyn {
namespace {

std::vector<RuleSet> BuildSets() {
  std::vector<RuleSet> sets = AccessViewRuleSets();
  for (RuleSet& set : LayoutRuleSets()) sets.push_back(std::move(set));
  sets.push_back(ProtocolLayoutRuleSet());
  return sets;
}

constexpr LoadRuleSet kLoadSets[] = {
    {kProtocolLayoutRules, 0, 6},
};

}  // namespace

const std::vector<RuleSet>& EditorRuleSets() {
  static const std::vector<RuleSet> sets = BuildSets();
  return sets;
}

const RuleSet* FindRuleSet(std::string_view name) {
  for (const RuleSet& set : EditorRuleSets()) {
    if (set.name == name) return &set;
  }
  return nullptr;
}

const RuleSet& EditorRuleSet(std::string_view name) {
  const RuleSet* set = FindRuleSet(name);
  // An unknown name ends the program here.
  if (!set) std::abort();
  return *set;
}

std::span<const LoadRuleSet> LoadRuleSets() { return kLoadSets; }

}  // namespace vyn
