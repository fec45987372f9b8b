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
inline constexpr std::string_view kNetworkRules = "NetworkRules";
inline constexpr std::string_view kNetworkRulesBelowLevel3 = "NetworkRulesBelowLevel3";
inline constexpr std::string_view kGsmRules = "GsmRules";
inline constexpr std::string_view kGsmClickRules = "cbGsmEnabledClick";
inline constexpr std::string_view kWanClickRules = "cbWanEnableClick";
inline constexpr std::string_view kOutboundProxyClickRules = "cbOutboundProxyEnableClick";
inline constexpr std::string_view kWsClickRules = "cbWsEnableClick";
inline constexpr std::string_view kStaticIpClickRules = "cbStaticIpEnableClick";
inline constexpr std::string_view kSipAccountClickRules = "cbSipAccountEnableClick";
inline constexpr std::string_view kAccountSwitchRules = "AccountSwitch";
inline constexpr std::string_view kCipPingRules = "CipPing";
inline constexpr std::string_view kFtpRules = "FtpBoxes";
inline constexpr std::string_view kKembServerRules = "cbKembServerEnableClick";
inline constexpr std::string_view kAutoRestartRules = "AutoRestart";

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
