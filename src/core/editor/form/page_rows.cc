// The rows of timers, call parameters, extended functions, configuration, IP and Misc.

#include "core/editor/form/page_rows.h"

#include <tuple>
#include <utility>

#include "core/editor/form/binding_rows.h"
#include "core/editor/form/control_names.h"
#include "core/editor/form/settings_handlers.h"
#include "core/editor/rule_tables.h"

namespace vyn {
namespace {

using namespace rows;

// Caption ids for the units, passed as the last argument of many Decimal and Box rows below.
constexpr int kSeconds = 13200;
constexpr int kMinutes = 13201;
constexpr int kHours = 13202;

// A box of the Misc page: its label keeps the form's own caption.
ControlBinding& MiscBox(Rows& r, std::string name, std::string field, A adapter,
                        std::string caption, int max_length = 0) {
  // The caption is given as text rather than as a string id, and the label's name comes from the
  // control's name through Rows::Stem.
  ControlBinding& row = r.Edit(name, max_length, std::move(field), adapter);
  row.label = "lbl" + Rows::Stem(name);
  row.label_text = std::move(caption);
  return row;
}

// A label on the line of `line_label` (captioned `line_text` where the line starts with it),
// between its boxes ("/" between two numbers).
void InlineLabel(Rows& r, std::string name, std::string line_label, std::string text,
                 std::string line_text = {}) {
  // The label is made with id 0 and takes its caption from `text`, so several inline labels can
  // share one line label.
  ControlBinding& row = r.Label(std::move(name), 0);
  row.caption_text = std::move(text);
  row.label = std::move(line_label);
  row.label_text = std::move(line_text);
}

// Each of these helpers changes the row and returns that same row, so they can be nested around
// the builders, as in Labelled(ReadOnly(r.Box(...))).
ControlBinding& Hidden(ControlBinding& row) {
  row.visible = false;
  return row;
}

ControlBinding& Disabled(ControlBinding& row) {
  row.enabled = false;
  return row;
}

// Read-only also clears enabled, so such a box is both read-only and disabled. The packet counters
// below set only read_only and stay enabled.
ControlBinding& ReadOnly(ControlBinding& row) {
  row.read_only = true;
  row.enabled = false;
  return row;
}

// The given list replaces any rule sets the row had before; it does not add to them.
ControlBinding& Runs(ControlBinding& row, std::vector<std::string_view> sets) {
  row.rule_sets = std::move(sets);
  return row;
}

}  // namespace

// The first group keeps the default page column, and the indications and date/time groups are
// placed in column 1.
std::vector<ControlBinding> TimersAndIndicationsRows() {
  Rows r("tbshtTimersAndIndications");
  r.Group("gbxAlarmActivationAndTimers", 13123);
  ControlBinding& passive =
      r.Decimal("edtPassiveAlarmInterval", 3, "PassiveAlarmInterval", 13180, 13181);
  passive.hint_id = 13715;
  // The passive interval and the reminder time get a store_cap of 254. The other timer boxes on
  // this page keep the cap their builder gives them.
  passive.store_cap = 254;
  r.Decimal("edtTimeToReminder", 3, "ReminderTime", 13182, kMinutes).store_cap = 254;
  r.Decimal("edtMaxReminder", 3, "MaxReminderAlarms", 13183);
  r.Decimal("edtTimeToMainsFailure", 3, "MainsFailureDelay", 13184, 13185).hint_id = 13714;
  ControlBinding& test =
      r.Box("edtTestAlarmInterval", 3, "TestAlarmInterval", A::kDecimalByte, 13186, 13187);
  test.hint_id = 13712;
  // Built with Box so that the adapter can be named and the row's change handler set.
  test.handler = edtTestAlarmIntervalChange;
  r.Decimal("edtBlockHomeCarePhone", 3, "BlockTime", 13188, kMinutes);
  r.Decimal("edtBatteryCheckInterval", 3, "BatteryCheckInterval", 13189, kHours);
  r.Decimal("edtMaxTimeInPresence", 3, "MaxTimeInPresence", 13190, kHours);
  r.Decimal("edtTimeBetweenInterferenceAlarm", 3, "InterferenceAlarmGap", 13191, kMinutes);
  Labelled(r.Decimal("edtRadioTestAlarmPeriod", 3, "RadioTestAlarmPeriod", 13193, kHours),
           "lblRadioTestAlarmInterval", 13193);
  r.Decimal("edtTimeToNetworkFailure", 3, "NetworkFailureDelay", 21000, kHours).hint_id = 13716;

  r.Group("gbxIndications", 13124).page_column = 1;
  r.LabelledList("cbbxWarningFunctions", "WarningFunctions", 13205);
  Labelled(r.List("cbbxSignalLevel", "SignalLevel"), "lblSignalVolume", 13206);
  Labelled(r.List("cbbxConversationLevel", "ConversationLevel"), "lblSpeechVolume", 13207);
  Labelled(r.List("cbbxPrecallSignalType", "PrecallSignalType"), "lblPreCallSignal", 13208);
  Labelled(r.Decimal("edtPrecallSignalDelay", 3, "PrecallSignalDelay", 13209, kSeconds),
           "lblPreCallSignalDuration", 13209);
  r.LabelledList("cbbxRingingSignalInSpeaker", "RingingSignalInSpeaker", 13210);
  Labelled(r.List("cbbxIndicationInBatteryMode", "IndicationInBatteryMode"),
           "lblIndicationDuringCall", 13212);
  // Two bytes read as on or off through the yes/no list.
  ControlBinding& illumination =
      r.LabelledList("cbbxAlarmButtonIllumination", "AlarmButtonIllumination", 13213);
  // The on value differs per field: 0x80 here and 1 for dialling. Only this list is pointed at the
  // yes/no section; the dialling list keeps the section its builder gives it.
  illumination.adapter = A::kListOnOff;
  illumination.list_section = std::string(kYesNoSection);
  illumination.value = 0x80;
  ControlBinding& dialling = r.LabelledList("cbbxDiallingInSpeaker", "DiallingInSpeaker", 13211);
  dialling.adapter = A::kListOnOff;
  dialling.value = 1;

  r.Group("gbxDateTime", 13125).page_column = 1;
  // Labelled returns the list's own row, so the time zone adapter set here applies to
  // cbbxTimezone.
  Labelled(r.List("cbbxTimezone", "TimeZoneIndex"), "lblTimeZone", 13214).adapter = A::kTimeZone;
  Labelled(r.Check("cbDaylightSavingEnable", 0, "DaylightSaving", A::kFlag),
           "lblDaylightSavingEnabled", 13299);
  return r.Take();
}

std::vector<ControlBinding> CallParametersRows() {
  Rows r("tbshtCallParameters");
  r.Group("gbxOutgoingCall", 13126);
  r.Decimal("edtTimeToWaitForAnswer", 3, "TimeToWaitForAnswer", 13219, kSeconds);
  r.Decimal("edtTimeBetweenCalls", 3, "TimeBetweenCalls", 13222, kSeconds);
  // The conversation time is stored in tens of seconds. Its four-character box is held to 0..2550
  // by the range check, which is 255 steps of ten, so 2550 stores as 255.
  Handled(
      r.Box("edtMaxConversationTime", 4, "MaxConversationTime", A::kTensOfSeconds, 13223, kSeconds),
      edtCheck_0_to_2550_Value);
  r.LabelledList("cbbxRequireDisconnection", "RequireDisconnection", 13226);
  // Both redial fields are single bytes: their boxes take 0 to 255.
  Labelled(r.Decimal("edtRedialMaxTime", 4, "RedialMaxTime", 30199), "lblRedialInfo", 30199);
  InlineLabel(r, "lblRedialSeparator", "lblRedialInfo", "/");
  ControlBinding& interval =
      Labelled(r.Decimal("edtRedialInterval", 4, "RedialInterval", 30199), "lblRedialInfo", 30199);
  interval.unit = "lblRedialUnit";
  interval.unit_text = "s";

  r.Group("gbxIncomingCall", 13127);
  // Shown only in a build that has its text; loaded and stored only while shown, after the
  // transmitter supervision bits of the same byte.
  ControlBinding& duration =
      r.Box("edtAutoAnswerDuration", 4, "AutoAnswerDuration", A::kTensOfSeconds, 13227, 13230);
  duration.handler = edtCheck_0_to_2550_Value;
  duration.store_when_visible = "edtAutoAnswerDuration";
  duration.load_when = Condition::Visible("edtAutoAnswerDuration");
  Labelled(r.List("cbbxTransmitterAnswer", "TransmitterAnswer"), "lblAnswerByPortableTrigger",
           13228);
  // The rings are limited twice: the change handler holds the box to 0..10, and store_cap is set
  // to 10 for the store.
  ControlBinding& rings = r.Decimal("edtAutoAnswerHomephone", 3, "RingsBeforeAnswer", 13229);
  Labelled(rings, "lblAutoAnswerHomePhoneMode", 13229).handler = edtCheck_0_to_10_Value;
  rings.store_cap = 10;

  ControlBinding& gsm = r.Group("gbxGsm", 0);
  gsm.caption_text = "GSM";
  gsm.page_column = 1;
  // GSM enable, GPRS enable and network reset all run the same two rule sets, kGsmRules and
  // kGsmClickRules.
  Runs(r.LabelledCheck("cbGsmEnable", "GsmEnable", 13194), {kGsmRules, kGsmClickRules});
  // The masked PIN box is associated with edtGsmPinCode, the clear box on the Misc page that binds
  // the same GsmPin field.
  ControlBinding& pin = r.Edit("edtGsmPinCode2", 4, "GsmPin", A::kMaskedPin);
  Labelled(pin, "lblGsmPinCode", 13195).associate = "edtGsmPinCode";
  r.Box("edtGsmServiceCenter", 25, "SmsServiceCenter", A::kText, 13199);
  r.Box("edtGsmOwnNumber", 25, "GsmOwnNumber", A::kText, 30100);
  // The number from the SIM uses a load-only text adapter and is made read-only, so the user sees
  // it but cannot edit it.
  ReadOnly(r.Box("edtGsmOwnNumberFromSim", 25, "GsmNumberFromSim", A::kLoadOnlyText, 30101));
  Runs(r.LabelledCheck("cbGprsEnable", "GprsEnable", 21002), {kGsmRules, kGsmClickRules});
  r.Box("edtGprsApn", 25, "GprsApn", A::kText, 21003);

  ControlBinding& additional_gsm = r.Group("gbxAdditionalGsm", 0);
  additional_gsm.caption_text = "Additional GSM settings";
  additional_gsm.page_column = 1;
  // The four FTP boxes go through MiscBox, so each gets a label named from its stem, the English
  // caption given here and a 25-character limit.
  for (const auto& [name, field, caption] :
       {std::tuple{"edtFtpServer", "FtpServer", "FTP server"},
        std::tuple{"edtFtpFile", "FtpFileName", "FTP filename"},
        std::tuple{"edtFtpUsername", "FtpUserName", "FTP username"},
        std::tuple{"edtFtpPassword", "FtpPassword", "FTP password"}}) {
    MiscBox(r, name, field, A::kText, caption, 25);
  }
  r.Decimal("edtGsmNetworksToUse", 3, "GsmNetworksToUse", 30201);
  Runs(r.LabelledCheck("cbGsmEnableNetworkReset", "GsmNetworkReset", 30200),
       {kGsmRules, kGsmClickRules});
  return r.Take();
}

std::vector<ControlBinding> ExtendedFunctionsRows() {
  Rows r("tbshtExtendedFunctions");
  r.Group("gbxProductInformation", 13130);
  ReadOnly(r.Box("edtApplicationVersion", 0, "ApplicationVersion", A::kVersionText, 13270));
  ReadOnly(r.Box("edtBootVersion", 0, "BootVersion", A::kVersionText, 13271));
  // The serial box uses the shared kSerialNumberBox name and a 24-bit word adapter, and runs
  // edtSerialNumberChange on edits.
  ControlBinding& serial = r.Box(kSerialNumberBox, 8, "SerialNumber", A::kWord24, 13268);
  serial.handler = edtSerialNumberChange;
  // The last six digits of the serial number, beside it.
  Labelled(Disabled(r.Edit("edtSerialNumberFilter", 8, "SerialNumber", A::kSerialFilter)),
           "lblSerialNumber", 13268);
  // The production date binds no field (empty name, A::kNone), so its text has to come from
  // outside the binding.
  Labelled(ReadOnly(r.Edit("edtProductionDate", 10, "", A::kNone)), "lblProductionDate", 13267);
  r.Box("edtProductModel", 3, "ProductModel", A::kDecimalByte, 13262);
  r.Box("edtHwVersion", 3, "HwVersion", A::kDecimalByte, 13263);
  r.Box("edtCountry", 3, "CountryCode", A::kDecimalByte, 13298);

  r.Group("gbxOtherFunctions", 13128).page_column = 1;
  Labelled(r.List("cbbxReplaceLastDigit", "ReplaceLastDigit"), "lblReplaceLastDigitInCode", 13232);
  Labelled(r.Decimal("edtUserDefinedAlarmTypeID", 3, "UserDefinedAlarmTypeId", 13233),
           "lblUserDefinedAlarmTypeId", 13233);
  r.LabelledList("cbbxAnswerRadioMessageWithAck", "AnswerRadioMessageWithAck", 13234);
  r.LabelledList("cbbxTransmitterBeepDuringConversation", "TransmitterBeep", 13247);
  r.LabelledList("cbbxResetTestAlarmTimer", "ResetTestAlarmTimer", 13192);
  r.LabelledList("cbbxPassiveAlarmOnceOnly", "PassiveAlarmOnceOnly", 13248);
  r.LabelledList("cbbxServiceCallType", "ServiceCallType", 13235);
  r.Decimal("edtServiceCallInterval", 3, "ServiceCallInterval", 13236, 13237);

  r.Group("gbxUpdate", 20102);
  // Only the enable check of the update group runs kKembServerRules. The server port box runs the
  // same port check as the other port boxes.
  Runs(Labelled(r.Check("cbKembServerEnable", 0, "ServerEnable", A::kFlag), "lblRodIdServerEnable",
                20056),
       {kKembServerRules});
  Labelled(r.Edit("edtKembServer", 63, "ServerAddress", A::kText), "lblRodIdServerAddress", 20057);
  Handled(Labelled(r.Edit("edtKembServerPort", 5, "ServerPort", A::kWord16), "lblRodIdServerPort",
                   20058),
          edtPortChange);
  // The packet counters bind no field. They set only read_only, so unlike the ReadOnly helper they
  // stay enabled.
  MiscBox(r, "edtTotPackets", "", A::kNone, "Pakete", 6).read_only = true;
  MiscBox(r, "edtUploadedPackets", "", A::kNone, "Gesendet", 6).read_only = true;
  r.Button("btnUpdateSw", 20052);
  r.Label("lblSwUpdateDescription", 20027);
  // The warning and version labels start hidden.
  Hidden(r.Label("lblSwUpdateDescriptionWarning", 20055));
  Hidden(r.Label("lblNewVersion", 20053));
  Hidden(r.Label("lblNewVersionLoaded", 0));
  return r.Take();
}

std::vector<ControlBinding> ConfigurationRows() {
  Rows r("tbshtConfiguration");
  r.Group("gbxConfiguration", 13134);
  r.Label("lblConfiguration", 20000);
  // One group of radio buttons; AT, CH, ES and FR exist but are never shown or bound.
  for (const auto& [name, caption, value] :
       {std::tuple{"rbConfigSe", "Standard", 1}, std::tuple{"rbConfigDe", "DE", 3},
        std::tuple{"rbConfigNl", "NL", 4}, std::tuple{"rbConfigUk", "UK", 8}}) {
    // Each shown button writes its own value into the single UnitConfiguration field: selecting DE
    // stores 3, NL 4, UK 8 and Standard 1.
    ControlBinding& button = r.Add(name, K::kRadioButton);
    button.caption_text = caption;
    button.field = "UnitConfiguration";
    button.adapter = A::kRadioValue;
    button.value = value;
  }
  for (const auto& [name, caption] :
       {std::pair{"rbConfigAt", "AT"}, std::pair{"rbConfigCh", "CH"}, std::pair{"rbConfigEs", "ES"},
        std::pair{"rbConfigFr", "FR"}}) {
    // These buttons get only a caption and are hidden; they have no field, adapter or value.
    Hidden(r.Add(name, K::kRadioButton)).caption_text = caption;
  }

  r.Group("gbxSecurity", 13135);
  Labelled(r.Edit("edtPassword", 8, "AccessPassword", A::kText), "lblPassword", 20002);
  Runs(r.LabelledCheck("cbDebugEnable", "DebugEnable", 30202), {kNetworkRules});

  r.Group("gbxRadioConfiguration", 20101).page_column = 1;
  r.Label("lblRadioConfiguration", 20000);
  // The frequency buttons share RadioFrequency with values 0, 1 and 2 in the order listed, so 868
  // MHz stores 1.
  for (const auto& [name, caption, value] : {std::tuple{"rbRadioConfig869", "869.2 MHz", 0},
                                             std::tuple{"rbRadioConfig868", "868 MHz", 1},
                                             std::tuple{"rbRadioConfig869_4", "869.4 MHz", 2}}) {
    ControlBinding& button = r.Add(name, K::kRadioButton);
    button.caption_text = caption;
    button.field = "RadioFrequency";
    button.adapter = A::kRadioValue;
    button.value = value;
  }
  // Both calibrations are signed. Four characters fit "-128" for the byte, and eleven fit
  // "-2147483648" for the 32-bit value.
  r.Box("edtRadioCalibration", 4, "RadioCalibration", A::kSigned8, 13269);
  r.Box("edtRadioClass1Calibration", 11, "RadioClass1Calibration", A::kSigned32, 20003);
  return r.Take();
}

std::vector<ControlBinding> IpRows() {
  Rows r("tbshtIp");
  r.Group("gbxEthernet", 13136);
  Runs(r.LabelledCheck("cbNetworkEnable", "NetworkEnable", 20100), {kNetworkRules}).hint_id = 15999;
  for (int i = 0; i < 6; ++i) {
    // The six two-character MAC boxes share MacAddress and lblMAC, with `part` set to the box's
    // index 0..5. They are read-only, with a hex key filter.
    ControlBinding& mac = ReadOnly(r.Edit("edtMac" + Number(i + 1), 2, "MacAddress", A::kMacPart));
    Labelled(mac, "lblMAC", 13273).part = i;
    mac.key_filter = KeyFilter::kHex;
  }
  Runs(r.LabelledCheck("cbWanEnable", "WanEnable", 13274), {kWanClickRules}).hint_id = 16000;
  r.Box("edtNtpServer", 63, "NtpServer", A::kText, 13275).hint_id = 16001;
  r.Box("edtStunServer", 63, "StunServer", A::kText, 13276).hint_id = 16002;
  r.Box("edtPingServer", 63, "PingServer", A::kText, 13277).hint_id = 16003;
  Runs(r.LabelledCheck("cbStaticIpEnable", "StaticIpEnable", 13283), {kStaticIpClickRules})
      .hint_id = 16008;
  // The DHCP box binds no field and stays disabled; its label text is fixed as "DHCP".
  ControlBinding& dhcp = Disabled(r.Check("cbDhcpEnable", 0, "", A::kNone));
  dhcp.label = "lblDhcpEnable";
  dhcp.label_text = "DHCP";
  // Each address is four three-character boxes, edtStaticIp1..4 and so on, that share one field
  // and label, with `part` set to 0..3.
  for (const auto& [stem, field, label, label_id] :
       {std::tuple{"edtStaticIp", "StaticIp", "lblStaticIpAddr", 13285},
        std::tuple{"edtGatewayIp", "GatewayIp", "lblGatewayIpAddress", 13286},
        std::tuple{"edtDnsServerIp", "DnsServerIp", "lblDnsServerIpAddress", 13287},
        std::tuple{"edtNetworkMask", "NetworkMask", "lblSubnetMask", 13288}}) {
    for (int i = 0; i < 4; ++i) {
      ControlBinding& part = r.Edit(stem + Number(i + 1), 3, field, A::kIpPart);
      Labelled(part, label, label_id).part = i;
      part.key_filter = KeyFilter::kHex;
    }
  }

  r.Group("gbxSIP", 13137).page_column = 1;
  // Both accounts' controls share their lines; the account switch shows one of them.
  Runs(Labelled(r.Check("cbSipAccountEnable", 0, "Sip1Enable", A::kFlag), "lblSipAccountEnabled",
                13289),
       {kSipAccountClickRules})
      .hint_id = 16009;
  Hidden(Runs(Labelled(r.Check("cbSip2AccountEnable", 0, "Sip2Enable", A::kFlag),
                       "lblSipAccountEnabled", 13289),
              {kSipAccountClickRules}));
  // Each row pairs account 1's shown box with account 2's hidden box. Both boxes get the same
  // label, length, adapter and handler; only the first gets the hint.
  struct SipBox {
    const char* one;
    const char* two;
    const char* field1;
    const char* field2;
    A adapter;
    int max_length;
    const char* label;
    int label_id;
    int hint_id;
    ControlHandler handler;
  };
  const SipBox boxes[] = {
      {"edtSipNumber", "edtSip2Number", "Sip1Number", "Sip2Number", A::kText, 63, "lblSipNumber",
       13290, 16010, nullptr},
      {"edtSipServer", "edtSip2Server", "Sip1Server", "Sip2Server", A::kText, 63, "lblSipServer",
       13291, 16011, nullptr},
      {"edtSipUserName", "edtSip2UserName", "Sip1UserName", "Sip2UserName", A::kText, 63,
       "lblSipUserName", 13292, 16012, nullptr},
      {"edtSipPassword2", "edtSip2Password2", "Sip1Password", "Sip2Password", A::kMaskedText, 63,
       "lblSipPassword", 13293, 16013, nullptr},
      {"edtSipExpire", "edtSip2Expire", "Sip1Expire", "Sip2Expire", A::kWord32, 10, "lblSipExpire",
       13294, 16014, edtSipExpireChange},
      {"edtSipServerPort", "edtSip2ServerPort", "Sip1ServerPort", "Sip2ServerPort", A::kWord16, 5,
       "lblSipServerPort", 13296, 16015, edtSipServerPortChange},
  };
  for (const SipBox& box : boxes) {
    ControlBinding& one =
        Labelled(r.Edit(box.one, box.max_length, box.field1, box.adapter), box.label, box.label_id);
    one.hint_id = box.hint_id;
    one.handler = box.handler;
    ControlBinding& two = Hidden(Labelled(r.Edit(box.two, box.max_length, box.field2, box.adapter),
                                          box.label, box.label_id));
    two.handler = box.handler;
    // Each masked password box is associated with its clear box on the Misc page: edtSipPassword
    // for account 1 and edtSip2Password for account 2.
    if (box.adapter == A::kMaskedText) {
      one.associate = "edtSipPassword";
      two.associate = "edtSip2Password";
      two.hint_id = 0;
    }
    // Only account 1's expiry box gets the seconds unit label.
    if (box.adapter == A::kWord32) {
      one.unit = "lblSipExpireUnit";
      one.unit_text = "s";
    }
  }
  Handled(r.Box("edtMySipPort", 5, "LocalSipPort", A::kWord16, 13297), edtPortChange).hint_id =
      16016;
  Handled(r.Box("edtRtpPort", 5, "RtpPort", A::kWord16, 13300), edtPortChange).hint_id = 16017;
  // Loaded only while a call row uses CIP (protocol 24), stored always.
  ControlBinding& ping1 = r.Check("cbCipPingEnable", 0, "CipPingEnable.1", A::kFlag);
  Labelled(ping1, "lblCipPingEnable", 20016).hint_id = 16018;
  ControlBinding& ping2 = Hidden(r.Check("cbCip2PingEnable", 0, "CipPingEnable.2", A::kFlag));
  Labelled(ping2, "lblCipPingEnable", 20016);
  ping1.load_when = ping2.load_when = Condition::AnyProtocol(24);
  Runs(r.LabelledCheck("cbOutboundProxyEnable", "OutboundProxyEnable", 20017),
       {kOutboundProxyClickRules});
  r.Box("edtOutboundProxy", 63, "OutboundProxy", A::kText, 20018);
  // The account switch and the production aids share a line.
  const auto buttons = [&r](const char* name, int caption_id, const char* text,
                            ControlHandler handler) -> ControlBinding& {
    // The lambda attaches the handler, sets the caption text and the shared line label
    // lblSipButtons, and returns the button so Runs can be applied to it.
    ControlBinding& button = Handled(r.Button(name, caption_id), handler);
    button.caption_text = text;
    button.label = "lblSipButtons";
    return button;
  };
  // Only the account switch runs kAccountSwitchRules. The fill and clear buttons come in pairs,
  // one per account, and each pair shares a handler.
  Runs(buttons("btnSecondSipAccount", 13503, "", btnSecondSipAccountClick), {kAccountSwitchRules});
  for (const char* name : {"btnAutoFillSip", "btnAutoFillSip2"})
    buttons(name, 0, "Auto fill", btnAutoFillSipClick);
  for (const char* name : {"btnClearSip", "btnClearSip2"})
    buttons(name, 0, "Clear", btnClearSipClick);

  r.Group("gbxWs", 13139);
  // The web service enable box starts disabled but still carries kWsClickRules. Its port box
  // shares lblWs with the server box.
  Runs(Disabled(r.LabelledCheck("cbWsEnable", "WebServiceEnable", 13278)), {kWsClickRules})
      .hint_id = 16004;
  r.Box("edtWs", 63, "WebServiceServer", A::kText, 13279).hint_id = 16005;
  Handled(Labelled(r.Edit("edtWsPort", 5, "WebServicePort", A::kWord16), "lblWs", 13279),
          edtPortChange);
  return r.Take();
}

std::vector<ControlBinding> MiscRows() {
  Rows r("tbshtMisc");
  r.Group("gbxMiscProduction", 0).caption_text = "Production";
  // The two link speed boxes replace the label MiscBox named with the shared lblLinkSpeed, and
  // each sets the same label text.
  Labelled(MiscBox(r, "edtLinkSpeedBoot", "LinkSpeedBoot", A::kDecimalByte, "", 5), "lblLinkSpeed",
           0)
      .label_text = "Link speed (boot/appl)";
  Labelled(MiscBox(r, "edtLinkSpeedAppl", "LinkSpeedApplication", A::kDecimalByte, "", 5),
           "lblLinkSpeed", 0)
      .label_text = "Link speed (boot/appl)";
  // Years use A::kYear2000 with four characters; the other date parts are single decimal bytes of
  // three characters.
  MiscBox(r, "edtPcbProductionYear", "PcbProductionData.Year", A::kYear2000, "PCB production year",
          4);
  MiscBox(r, "edtPcbProductionMonth", "PcbProductionData.Month", A::kDecimalByte,
          "PCB production month", 3);
  MiscBox(r, "edtPcbProductionDay", "PcbProductionData.Day", A::kDecimalByte, "PCB production day",
          3);
  MiscBox(r, "edtPcbProductionHour", "PcbProductionData.Hour", A::kDecimalByte,
          "PCB production hour", 3);
  MiscBox(r, "edtPcbProductionMinute", "PcbProductionData.Minute", A::kDecimalByte,
          "PCB production minute", 3);
  MiscBox(r, "edtPcbProductionSerial", "PcbProductionData.Serial", A::kSigned32,
          "PCB production serial", 11);
  MiscBox(r, "edtPcbProductionCrc", "PcbProductionData.CheckByte", A::kDecimalByte,
          "PCB production CRC", 3);
  // Only the assembly year, month and day run edtProductionDateChange; the hour, minute and check
  // byte have no handler.
  Handled(MiscBox(r, "edtAssemblyYear", "AssemblyDate.Year", A::kYear2000, "Assembly year", 4),
          edtProductionDateChange);
  Handled(
      MiscBox(r, "edtAssemblyMonth", "AssemblyDate.Month", A::kDecimalByte, "Assembly month", 3),
      edtProductionDateChange);
  Handled(MiscBox(r, "edtAssemblyDay", "AssemblyDate.Day", A::kDecimalByte, "Assembly day", 3),
          edtProductionDateChange);
  MiscBox(r, "edtAssemblyHour", "AssemblyDate.Hour", A::kDecimalByte, "Assembly hour", 3);
  MiscBox(r, "edtAssemblyMinute", "AssemblyDate.Minute", A::kDecimalByte, "Assembly minute", 3);
  MiscBox(r, "edtAssemblyCrc", "AssemblyDate.CheckByte", A::kDecimalByte, "Assembly CRC", 3);

  ControlBinding& service = r.Group("gbxMiscService", 0);
  service.caption_text = "Service";
  service.page_column = 1;
  ControlBinding& restart = r.Check("cbAutoRestartEnable", 0, "AutoRestartEnable", A::kFlag);
  restart.caption_text = "Auto restart enable";
  Runs(restart, {kAutoRestartRules});
  ControlBinding& time = MiscBox(r, "edtAutoRestartTime", "AutoRestartTime", A::kSigned32,
                                 "Time between restarts", 11);
  time.unit = "lblAutoRestartTimeUnit";
  time.unit_text = "h";
  // The clear values behind the masked boxes of the IP and call parameters pages.
  // (Their labels are named apart from the masked boxes' labels of the other pages.)
  MiscBox(r, "edtSipPassword", "Sip1Password", A::kLoadOnlyText, "SIP password", 63).label =
      "lblSipPasswordClear";
  // The clear PIN box runs the 0..9999 check, which matches its four-character limit.
  ControlBinding& pin =
      Handled(MiscBox(r, "edtGsmPinCode", "GsmPin", A::kLoadOnlyText, "GSM PIN code", 4),
              edtCheck_0_to_9999_Value);
  pin.label = "lblGsmPinCodeClear";
  MiscBox(r, "edtRandomValue", "RandomValue", A::kWord32, "Random value", 10);
  // Each upgrade request line puts a number label 1, 2 or 3 before its box, all on the line of
  // lblUpgradeRequest, and binds UpgradeRequest.1 to .3.
  for (int i = 1; i <= 3; ++i) {
    InlineLabel(r, "lblUpgradeRequest" + Number(i), "lblUpgradeRequest", Number(i),
                "Upgrade request");
    Labelled(
        r.Edit("edtUpgradeRequest" + Number(i), 3, "UpgradeRequest." + Number(i), A::kDecimalByte),
        "lblUpgradeRequest", 0)
        .label_text = "Upgrade request";
  }
  // The force test alarm check runs the same rule set as auto restart.
  ControlBinding& force = r.Check("cbForceTestAlarm", 0, "ForceTestAlarm", A::kFlag);
  force.caption_text = "Force test alarm";
  Runs(force, {kAutoRestartRules});
  // The second account's clear password is hidden, and the label MiscBox gave it is cleared, so it
  // has no label of its own.
  Hidden(MiscBox(r, "edtSip2Password", "Sip2Password", A::kLoadOnlyText, "", 63)).label.clear();
  return r.Take();
}

// Selects item 2 of the time zone list when the form is built.
void BuildTimersAndIndications(EditorForm& form, const VynIni&) {
  form.Get("cbbxTimezone").SetItemIndex(2);
}

void LoadIpAddresses(EditorContext& context, const VynData&, LoadReport&) {
  // When static IP is on, every address stays as loaded, zeros included.
  if (context.form.Get("cbStaticIpEnable").checked()) return;
  for (const char* stem : {"edtStaticIp", "edtGatewayIp", "edtDnsServerIp", "edtNetworkMask"}) {
    bool zero = true;
    for (int i = 1; i <= 4; ++i) zero = zero && context.form.Get(stem + Number(i)).text() == "0";
    if (!zero) continue;
    for (int i = 1; i <= 4; ++i) {
      Control& box = context.form.Get(stem + Number(i));
      box.SetText("");
      box.SetLoaded(LoadedValue{""});
    }
  }
}

// Runs ProductionDateChange over the form after the values have been loaded.
void LoadMiscValues(EditorContext& context, const VynData&, LoadReport&) {
  ProductionDateChange(context.form);
}

}  // namespace vyn
