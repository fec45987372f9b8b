#pragma once

// Lists of controls that several rules of the editor name, each named once.

#include "core/editor/rules.h"

namespace vyn::groups {

inline const ControlGroup kDebugWebMenus = {"mnuCommDebugReadWeb", "mnuCommDebugWriteWeb"};
inline const ControlGroup kTextFileAndPasswordMenus = {"mnuToolsCreateTextFile",
                                                       "mnuToolsChangePasswords"};
inline const ControlGroup kAnswerWithAck = {"lblAnswerRadioMessageWithAck",
                                            "cbbxAnswerRadioMessageWithAck"};
inline const ControlGroup kLineVolumes = {"cbbxLineVolume1", "cbbxLineVolume2", "cbbxLineVolume3",
                                          "cbbxLineVolumeExtra"};
// The Ethernet group without the network enable box and label and without the boxes that are
// always disabled (MAC address, DHCP).
inline const ControlGroup kEthernetControls = {
    "cbWanEnable",         "lblWanEnable",          "edtNtpServer",    "lblNtpServer",
    "edtStunServer",       "lblStunServer",         "edtPingServer",   "lblPingServer",
    "cbStaticIpEnable",    "lblStaticIpEnable",     "lblDhcpEnable",   "edtStaticIp1",
    "edtStaticIp2",        "edtStaticIp3",          "edtStaticIp4",    "lblStaticIpAddr",
    "edtGatewayIp1",       "edtGatewayIp2",         "edtGatewayIp3",   "edtGatewayIp4",
    "lblGatewayIpAddress", "edtDnsServerIp1",       "edtDnsServerIp2", "edtDnsServerIp3",
    "edtDnsServerIp4",     "lblDnsServerIpAddress", "edtNetworkMask1", "edtNetworkMask2",
    "edtNetworkMask3",     "edtNetworkMask4",       "lblSubnetMask",
};
// The SIP controls that level 3 leaves as they are: the account boxes, both accounts' number,
// server, user name and password, the outbound proxy and the local ports, and the account
// switch, without which the second account's boxes could not be reached.
inline const ControlGroup kSipLevel3Controls = {
    "cbSipAccountEnable",
    "cbSip2AccountEnable",
    "lblSipAccountEnabled",
    "edtSipNumber",
    "edtSip2Number",
    "lblSipNumber",
    "edtSipServer",
    "edtSip2Server",
    "lblSipServer",
    "edtSipUserName",
    "edtSip2UserName",
    "lblSipUserName",
    "edtSipPassword2",
    "edtSip2Password2",
    "lblSipPassword",
    "cbOutboundProxyEnable",
    "lblOutboundProxyEnable",
    "edtOutboundProxy",
    "lblOutboundProxy",
    "edtMySipPort",
    "lblMySipPort",
    "edtRtpPort",
    "lblRtpPort",
    "btnSecondSipAccount",
};
// The other SIP controls.
inline const ControlGroup kSipControls = {
    "edtSipExpire",      "edtSip2Expire",    "lblSipExpire",    "edtSipServerPort",
    "edtSip2ServerPort", "lblSipServerPort", "cbCipPingEnable", "cbCip2PingEnable",
    "lblCipPingEnable",  "btnAutoFillSip",   "btnAutoFillSip2", "btnClearSip",
    "btnClearSip2",
};
inline const ControlGroup kServerRegistrationControls = {"cbWsEnable", "lblWsEnable", "edtWs",
                                                         "lblWs", "edtWsPort"};
inline const ControlGroup kPassword = {"lblPassword", "edtPassword"};
inline const ControlGroup kConfigurationGroups = {"gbxConfiguration", "gbxRadioConfiguration"};
inline const ControlGroup kFactoryValues = {"edtHwVersion", "edtRadioCalibration",
                                            "edtRadioClass1Calibration"};
inline const ControlGroup kAutoFillButtons = {"btnAutoFillSip", "btnAutoFillSip2", "btnClearSip",
                                              "btnClearSip2"};
inline const ControlGroup kInfoRadioButtons = {
    "bbtnInfoRadioPos1", "bbtnInfoRadioPos2", "bbtnInfoRadioPos3", "bbtnInfoRadioPos4",
    "bbtnInfoRadioPos5", "bbtnInfoRadioPos6", "bbtnInfoRadioPos7", "bbtnInfoRadioPos8",
};

}  // namespace vyn::groups
