#pragma once

// The enabling rules between the network, SIP, GSM and server controls, and the few rules of
// the service values, as rule sets.

#include <vector>

#include "core/editor/rules.h"

namespace vyn {

std::vector<RuleSet> NetworkRuleSets();

}  // namespace vyn
