#pragma once

// The rows of the pages of timers, call parameters, extended functions, configuration, IP and
// Misc, with their page algorithms.

#include <vector>

#include "core/editor/form/binding.h"

namespace vyn {

std::vector<ControlBinding> TimersAndIndicationsRows();
std::vector<ControlBinding> CallParametersRows();
std::vector<ControlBinding> ExtendedFunctionsRows();
std::vector<ControlBinding> ConfigurationRows();
std::vector<ControlBinding> IpRows();
std::vector<ControlBinding> MiscRows();

// Creation: the time zone list starts on its third item.
void BuildTimersAndIndications(EditorForm& form, const VynIni& settings);
// Load: an address group that is all zeros shows empty boxes while the static IP is off.
void LoadIpAddresses(EditorContext& context, const VynData& data, LoadReport& report);
// Load: the production date from the assembly boxes.
void LoadMiscValues(EditorContext& context, const VynData& data, LoadReport& report);

}  // namespace vyn
