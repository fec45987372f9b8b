/*
 * Builds the rule sets that enable, show and check the network, SIP, GSM, web service and server
 * controls. The conditions at the top read check boxes, the call rows' protocol lists, the access
 * level and the account shown, and the sets combine them. kNetworkRules covers the whole page from
 * the boxes. Each click set touches only the controls its box affects, and most of them add L3.
 */
#include "core/editor/network_rules.h"

#include "core/editor/control_groups.h"
#include "core/editor/rule_tables.h"

namespace vyn {
namespace {

using namespace groups;
using C = Condition;

constexpr auto kEnabled = Property::kEnabled;
constexpr auto kVisible = Property::kVisible;

// The boxes the rules read.
const C N = C::Checked("cbNetworkEnable");
const C W = C::Checked("cbWanEnable");
// GPRS counts only while GSM is checked too, so the APN and FTP boxes need both boxes checked.
const C G = C::Checked("cbGprsEnable") && C::Checked("cbGsmEnable");
const C S = C::Checked("cbStaticIpEnable");
const C S1 = C::Checked("cbSipAccountEnable");
const C S2 = C::Checked("cbSip2AccountEnable");
const C P = C::Checked("cbOutboundProxyEnable");
const C Cip = C::AnyProtocol(24);
// K also reads whether cbWsEnable is enabled. In kNetworkRules the cbWsEnable row comes first, so
// when the target writes to the form the environment reads, the web service row sees the enabling
// that row just set.
const C K = C::Checked("cbWsEnable") && C::Enabled("cbWsEnable");
// Below level 3 the clicks keep the network controls disabled whatever the boxes say.
const C L3 = C::Level(3, 6);

RuleSet Set(std::string_view name, std::vector<Rule> rules) {
  return {std::string(name), std::move(rules)};
}

// The controls of the network rules' table with the server registration group.
ControlGroup NetworkControls() {
  // The below-level-3 set disables every one of these through SetWhen with Always, which always
  // sets false.
  return Join({ControlGroup{"cbWanEnable", "lblWanEnable", "cbStaticIpEnable", "lblStaticIpEnable",
                            "lblDhcpEnable", "cbOutboundProxyEnable", "lblOutboundProxyEnable",
                            "edtOutboundProxy", "lblOutboundProxy", "cbSipAccountEnable",
                            "cbSip2AccountEnable", "lblSipAccountEnabled"},
               kTimeServers, kStaticAddresses, kNetworkMask, kSipLabels, kSip1Boxes, kSip2Boxes,
               kCipPing, kLocalPorts, kServerRegistrationControls});
}

// The shown account's boxes follow its enable box; the other account's stay as they are.
std::vector<Rule> ShownAccountBoxes() {
  // SetWhen is used instead of Follow because a Follow on "shown and enabled" would also disable
  // the hidden account's boxes. With account 1 shown, the account 2 boxes keep whatever an earlier
  // rule gave them.
  return {
      SetWhen(kSip1Boxes, kEnabled, true, C::ShownAccount(1) && S1),
      SetWhen(kSip1Boxes, kEnabled, false, C::ShownAccount(1) && !S1),
      SetWhen(kSip2Boxes, kEnabled, true, C::ShownAccount(2) && S2),
      SetWhen(kSip2Boxes, kEnabled, false, C::ShownAccount(2) && !S2),
  };
}

std::vector<Rule> AccountSwitch() {
  // Outside level 4 the button rows do nothing, so the buttons keep their visibility. The
  // shown-account groups switch at every level.
  const C level4 = C::Level(4, 4);
  return {
      Follow(kSip1Shown, kVisible, C::ShownAccount(1)),
      Follow(kSip2Shown, kVisible, C::ShownAccount(2)),
      // Only level 4 offers the production aids, for the account shown.
      SetWhen(kSip1Buttons, kVisible, true, level4 && C::ShownAccount(1)),
      SetWhen(kSip1Buttons, kVisible, false, level4 && C::ShownAccount(2)),
      SetWhen(kSip2Buttons, kVisible, true, level4 && C::ShownAccount(2)),
      SetWhen(kSip2Buttons, kVisible, false, level4 && C::ShownAccount(1)),
  };
}

// a is taken by value, so the caller's list is untouched and the result is a followed by b.
std::vector<Rule> Concat(std::vector<Rule> a, const std::vector<Rule>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Rows run in order within a set. The SIP account click set enables the enable boxes and local
// ports with neither N nor L3, then sets the labels, the shown account's boxes, the CIP PING boxes
// and the account switch rows. The static IP click unchecks cbDhcpEnable whenever cbStaticIpEnable
// is checked. The FTP boxes show only at levels 4 and 6, so level 5 hides them.
std::vector<RuleSet> NetworkRuleSets() {
  return {
      Set(kNetworkRules,
          {
              Follow({"cbWanEnable", "lblWanEnable"}, kEnabled, N),
              Follow({"edtNtpServer", "lblNtpServer"}, kEnabled, (N && W) || G),
              Follow({"edtStunServer", "lblStunServer", "edtPingServer", "lblPingServer"},
                     kEnabled, N && W),
              Follow({"cbStaticIpEnable", "lblStaticIpEnable", "lblDhcpEnable"}, kEnabled, N),
              Follow(kStaticAddresses, kEnabled, N && S),
              Follow(kNetworkMask, kEnabled, N),
              Follow({"cbOutboundProxyEnable", "lblOutboundProxyEnable"}, kEnabled, N),
              Follow({"edtOutboundProxy", "lblOutboundProxy"}, kEnabled, N && P),
              Follow({"cbSipAccountEnable", "cbSip2AccountEnable", "lblSipAccountEnabled"},
                     kEnabled, N),
              Follow(kSipLabels, kEnabled, N && (S1 || S2)),
              Follow(kSip1Boxes, kEnabled, N && S1),
              Follow(kSip2Boxes, kEnabled, N && S2),
              Follow(kCipPing, kEnabled, Cip && (S1 || S2) && N),
              Follow(kLocalPorts, kEnabled, N),
              Follow({"cbWsEnable", "lblWsEnable"}, kEnabled, N || G),
              Follow(kWebService, kEnabled, K),
          }),
      Set(kNetworkRulesBelowLevel3, {SetWhen(NetworkControls(), kEnabled, false, C::Always())}),
      Set(kGsmRules,
          {
              Follow(kGsmBoxes, kEnabled, C::Checked("cbGsmEnable")),
              Follow(Join({ControlGroup{"edtGprsApn", "lblGprsApn"}, kFtp}), kEnabled, G),
          }),
      // The click does more than the load.
      Set(kGsmClickRules,
          {
              Follow({"cbWsEnable", "lblWsEnable"}, kEnabled, (N || G) && L3),
              Follow(kWebService, kEnabled, K && L3),
              Follow({"edtNtpServer"}, kEnabled, (N || G) && L3),
          }),
      Set(kWanClickRules, {Follow(kTimeServers, kEnabled, W && L3)}),
      // The outbound proxy takes the place of the STUN server.
      Set(kOutboundProxyClickRules,
          {
              Follow({"edtOutboundProxy", "lblOutboundProxy"}, kEnabled, P && L3),
              Follow({"edtStunServer", "lblStunServer"}, kEnabled, !P && L3),
          }),
      Set(kWsClickRules, {Follow(kWebService, kEnabled, C::Checked("cbWsEnable") && L3)}),
      Set(kStaticIpClickRules,
          {
              Follow({"cbDhcpEnable"}, Property::kChecked, !S),
              Follow(kStaticAddresses, kEnabled, S),
          }),
      Set(kSipAccountClickRules,
          Concat(Concat({Follow(Join({ControlGroup{"cbSipAccountEnable", "cbSip2AccountEnable"},
                                      kLocalPorts}),
                               kEnabled, C::Always()),
                         Follow(kSipLabels, kEnabled, S1 || S2)},
                        ShownAccountBoxes()),
                 Concat({Follow(kCipPing, kEnabled, Cip && (S1 || S2) && N)}, AccountSwitch()))),
      Set(kAccountSwitchRules, AccountSwitch()),
      // A call protocol of 24 (CIP) in any row offers the CIP PING boxes.
      Set(kCipPingRules, {Follow(kCipPing, kEnabled, Cip && (S1 || S2) && N && L3)}),
      // The FTP boxes are for the installer's and the manufacturer's levels.
      Set(kFtpRules, {Follow(kFtp, kVisible, C::Level(4, 4) || C::Level(6, 6))}),
      Set(kKembServerRules,
          {Follow({"edtKembServer", "edtKembServerPort"}, kEnabled,
                  C::Checked("cbKembServerEnable"))}),
      Set(kAutoRestartRules,
          {Follow({"edtAutoRestartTime"}, kEnabled, C::Checked("cbAutoRestartEnable"))}),
  };
}

}  // namespace vyn
