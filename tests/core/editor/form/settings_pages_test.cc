// The pages of timers, call parameters, extended functions, configuration, IP and Misc: their
// conversions, checks and rules, in core.

#include <filesystem>

#include "core/editor/form/editor_fixture.h"
#include "core/editor/form/settings_handlers.h"
#include "core/image/field_catalogue.h"
#include "core/strings/message_ids.h"

namespace vyn::testing {
namespace {

class SettingsPagesTest : public EditorFixture {
 protected:
  SettingsPagesTest() { image_ = DeliveredDefault(); }

  std::uint8_t& At(const char* field) { return image_[FindField(field)->address]; }
  std::uint8_t Stored(const char* field) { return data_.WorkingImage[FindField(field)->address]; }
  // The image with the user's changes stored over it.
  void StoreOk() {
    const StoreOutcome outcome = Store();
    ASSERT_EQ(outcome.result, StoreResult::kOk) << outcome.control;
  }
  std::string Text(const std::string& name) { return Get(name).text(); }
  std::string Message(int id) { return StringTable::Builtin().Text(id); }

  ParameterImage image_;
};

TEST_F(SettingsPagesTest, NumbersConvertBothWays) {
  const struct {
    const char* box;
    const char* field;
    int byte;
    const char* shown;
    const char* typed;
    int stored;
  } cases[] = {
      {"edtMaxConversationTime", "MaxConversationTime", 18, "180", "185", 18},
      {"edtMaxConversationTime", "MaxConversationTime", 0, "0", "5", 0},
      {"edtPassiveAlarmInterval", "PassiveAlarmInterval", 12, "12", "255", 254},
      {"edtTimeToReminder", "ReminderTime", 254, "254", "255", 254},
      {"edtAutoAnswerHomephone", "RingsBeforeAnswer", 3, "3", "12", 10},
      {"edtPcbProductionYear", "PcbProductionData.Year", 11, "2011", "2012", 12},
      {"edtRadioCalibration", "RadioCalibration", 0xF6, "-10", "-128", 0x80},
  };
  for (const auto& c : cases) {
    At(c.field) = static_cast<std::uint8_t>(c.byte);
    Load(image_);
    EXPECT_EQ(Text(c.box), c.shown) << c.box;
    // Past the box's check, as the store sees a value a check let through.
    Get(c.box).SetText(c.typed);
    StoreOk();
    EXPECT_EQ(Stored(c.field), c.stored) << c.box << " " << c.typed;
  }
  // A random value with its top bit set reads unsigned and comes back unchanged; the PCB serial
  // is little-endian and signed.
  for (int i = 0; i < 4; ++i) image_[0x163 + i] = static_cast<std::uint8_t>(0xF0 + i);
  image_[0x14B] = 0xFE;
  for (int i = 1; i < 4; ++i) image_[0x14B + i] = 0xFF;
  Load(image_);
  EXPECT_EQ(Text("edtRandomValue"), "4042388211");
  EXPECT_EQ(Text("edtPcbProductionSerial"), "-2");
  StoreOk();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data_.WorkingImage[0x163 + i], 0xF0 + i);
  EXPECT_EQ(data_.WorkingImage[0x14B], 0xFE);
  // The auto-restart time shows signed and stores as "%lu" reads it.
  Get("edtAutoRestartTime").SetText("-1");
  StoreOk();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data_.WorkingImage[0x18C + i], 0xFF);
}

// A number beyond the bytes its store writes is not cut to its low bits: the store fails on
// that box with its range message, and nothing of it is written.
TEST_F(SettingsPagesTest, NumbersThatDoNotFitTheirBytesFailTheStore) {
  const struct {
    const char* box;
    const char* typed;
    int message;
  } cases[] = {
      {"edtMaxNoCallAttempts", "300", msg::kValueRange0To255},
      {"edtCallAttemptsA", "-1", msg::kValueRange0To255},
      {"edtAutoAnswerHomephone", "266", msg::kValueRange0To255},
      {"edtMaxConversationTime", "2560", msg::kValueRange0To2550},
      {"edtStaticIp2", "256", msg::kValueRange0To255},
      {"edtSipServerPort", "65536", msg::kValueRange0To65535},
      {"edtSerialNumber", "16777216", msg::kValueRange0To16777215},
      {"edtAssemblyYear", "1999", msg::kValueRange0To255},
      {"edtGsmPinCode2", "70000", msg::kValueRange0To65535},
  };
  for (const auto& c : cases) {
    Load(image_);
    Get(c.box).SetText(c.typed);
    const StoreOutcome outcome = Store();
    EXPECT_EQ(outcome.result, StoreResult::kConversionError) << c.box;
    EXPECT_EQ(outcome.control, c.box);
    EXPECT_EQ(outcome.error_text, Message(c.message)) << c.box;
  }
  // Empty boxes and texts that are no numbers still store 0; a location code box that holds
  // hexadecimal letters too.
  Load(image_);
  for (const char* box : {"edtMaxNoCallAttempts", "edtAssemblyYear", "edtLocationCode1"})
    Get(box).SetText("1F");
  Get("edtRepeatSequence").SetText("");
  StoreOk();
  EXPECT_EQ(Stored("MaxCallAttempts"), 0);
  EXPECT_EQ(Stored("AssemblyDate.Year"), 0);
  EXPECT_EQ(Stored("LocationCode.1"), 0);
  EXPECT_EQ(Stored("RepeatSequence"), 0);
}

// "Unchanged" in the access view means as the editor was created: the same level shows the
// same editor whichever level came before.
TEST_F(SettingsPagesTest, TheSameLevelShowsTheSameEditorWhateverCameBefore) {
  const auto states = [this] {
    std::vector<std::pair<bool, bool>> all;
    for (const Control& control : Form().controls())
      all.emplace_back(control.visible(), control.enabled());
    return all;
  };
  EnterAt(6);
  Load(image_);
  const auto first = states();
  for (const int before : {2, 5, 3, 4}) {
    EnterAt(before);
    Load(image_);
    EnterAt(6);
    Load(image_);
    EXPECT_EQ(states(), first) << "after level " << before;
  }
  EnterAt(2);
  EnterAt(6);
  EXPECT_TRUE(Get("cbbxLineVolume1").enabled());
}

TEST_F(SettingsPagesTest, TimeZone) {
  At("TimeZoneGroup") = 0xF3;  // -13
  EXPECT_EQ(Load(image_), 320);
  EXPECT_EQ(Get("cbbxTimezone").item_index(), 14);
  At("TimeZoneGroup") = 0;
  At("TimeZoneIndex") = 4;
  EXPECT_EQ(Load(image_), kLoadOk);
  EXPECT_EQ(Get("cbbxTimezone").item_index(), 4);
  SelectCode("cbbxTimezone", 3);
  StoreOk();
  EXPECT_EQ(Stored("TimeZoneIndex"), 3);
  EXPECT_EQ(Stored("TimeZoneGroup"), 1);
  for (const auto& [code, group] :
       {std::pair{1, 0}, std::pair{7, 2}, std::pair{13, 2}, std::pair{14, 14}}) {
    SelectCode("cbbxTimezone", code);
    StoreOk();
    EXPECT_EQ(Stored("TimeZoneGroup"), group) << code;
  }
}

TEST_F(SettingsPagesTest, ListsReadAsOnOff) {
  At("AlarmButtonIllumination") = 0x01;
  At("DiallingInSpeaker") = 2;
  Load(image_);
  EXPECT_EQ(Get("cbbxAlarmButtonIllumination").list().SelectedCode(), 1);
  EXPECT_EQ(Get("cbbxDiallingInSpeaker").list().SelectedCode(), 1);
  StoreOk();
  EXPECT_EQ(Stored("AlarmButtonIllumination"), 0x80);
  EXPECT_EQ(Stored("DiallingInSpeaker"), 1);
  SelectCode("cbbxAlarmButtonIllumination", 0);
  StoreOk();
  EXPECT_EQ(Stored("AlarmButtonIllumination"), 0);
}

TEST_F(SettingsPagesTest, TestAlarmInterval) {
  At("TestAlarmInterval") = 0;
  EXPECT_EQ(Load(image_), 0x0C2);
  const std::string message = Message(msg::kTestAlarmIntervalRange1To255);
  const struct {
    const char* typed;
    const char* shown;
    int messages;
  } cases[] = {{"a", "1", 2},     {"0", "1", 1},   {"", "1", 1},
               {"300", "255", 1}, {"24", "24", 0}, {"0000000024", "0000000024", 0}};
  for (const auto& c : cases) {
    Type("edtTestAlarmInterval", c.typed);
    EXPECT_EQ(Text("edtTestAlarmInterval"), c.shown) << c.typed;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>(c.messages, message)) << c.typed;
  }
}

TEST_F(SettingsPagesTest, RingsBeforeAnswerAreCorrectedByTheirCheck) {
  Type("edtAutoAnswerHomephone", "12");
  EXPECT_EQ(Text("edtAutoAnswerHomephone"), "10");
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Message(msg::kValueRange0To10)});
}

TEST_F(SettingsPagesTest, SerialNumberGivesTheMacAddress) {
  EnterAt(6);
  Load(image_);
  Type("edtSerialNumber", "123456789");
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Message(msg::kValueRange0To16777215)});
  EXPECT_EQ(Text("edtSerialNumber"), "0");
  Type("edtSerialNumber", std::to_string(0x123456));
  EXPECT_TRUE(TakeBoxes().empty());
  std::string mac;
  for (int i = 1; i <= 6; ++i) mac += Text("edtMac" + std::to_string(i));
  EXPECT_EQ(mac, "002217123456");
  for (const char* refused : {"0123", "+5", "16777216"}) {
    Type("edtSerialNumber", refused);
    EXPECT_EQ(Text("edtSerialNumber"), "0") << refused;
    EXPECT_EQ(TakeBoxes().size(), 1u) << refused;
  }
  // A load shows the image's own MAC address, and the serial number's last six digits.
  image_[0x0FD] = 0x12;
  image_[0x0FE] = 0xD6;
  image_[0x0FF] = 0x87;  // 1234567
  image_[0x1F5] = 0xAB;
  Load(image_);
  EXPECT_EQ(Text("edtSerialNumber"), "1234567");
  EXPECT_EQ(Text("edtSerialNumberFilter"), "234567");
  EXPECT_EQ(Text("edtMac6"), "AB");
  StoreOk();
  EXPECT_EQ(data_.WorkingImage[0x0FF], 0x87);
}

TEST_F(SettingsPagesTest, ProductionDate) {
  At("AssemblyDate.Year") = 11;
  At("AssemblyDate.Month") = 7;
  At("AssemblyDate.Day") = 14;
  Load(image_);
  EXPECT_EQ(Text("edtProductionDate"), "2011-07-14");
  Type("edtAssemblyMonth", "13");
  EXPECT_EQ(Text("edtProductionDate"), "---");
  Type("edtAssemblyMonth", "5");
  Type("edtAssemblyDay", "3");
  EXPECT_EQ(Text("edtProductionDate"), "2011-05-03");
}

// The network rules after a load, at levels below 3 and from 3 upwards.
TEST_F(SettingsPagesTest, NetworkRulesAfterALoad) {
  const auto flags = [this](bool n, bool w, bool g, bool s, bool p, bool cip) {
    At("NetworkEnable") = n;
    At("WanEnable") = w;
    At("GsmEnable") = g;
    At("GprsEnable") = g;
    At("StaticIpEnable") = s;
    At("OutboundProxyEnable") = p;
    At("Sip1Enable") = 1;
    At("Protocol.B") = cip ? 24 : 0;
  };
  const struct {
    int level;
    bool n, w, g, s, p, cip;
    // Enabled afterwards: WAN, NTP, STUN, static IP box, gateway, proxy, SIP number, CIP PING,
    // registration box, registration server.
    std::array<bool, 10> enabled;
  } cases[] = {
      {3, false, false, false, false, false, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, false, false, true, false, false, false, {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
      {3, true, false, false, false, false, false, {1, 0, 0, 1, 0, 0, 1, 0, 1, 0}},
      {3, true, true, false, true, true, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {6, true, true, true, true, false, true, {1, 1, 1, 1, 1, 0, 1, 1, 1, 0}},
      {2, true, true, true, true, true, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  const char* controls[] = {
      "cbWanEnable",      "edtNtpServer", "edtStunServer",   "cbStaticIpEnable", "edtGatewayIp1",
      "edtOutboundProxy", "edtSipNumber", "cbCipPingEnable", "cbWsEnable",       "edtWs"};
  for (const auto& c : cases) {
    flags(c.n, c.w, c.g, c.s, c.p, c.cip);
    EnterAt(c.level);
    Load(image_);
    for (std::size_t i = 0; i < std::size(controls); ++i) {
      EXPECT_EQ(Get(controls[i]).enabled(), c.enabled[i])
          << "level " << c.level << " N" << c.n << " W" << c.w << " G" << c.g << " S" << c.s << " P"
          << c.p << " C" << c.cip << ": " << controls[i];
    }
  }
  // The registration server follows its box once that is checked and enabled.
  At("WebServiceEnable") = 1;
  flags(true, false, false, false, false, false);
  EnterAt(4);
  Load(image_);
  EXPECT_TRUE(Get("edtWs").enabled());
}

TEST_F(SettingsPagesTest, ClickRules) {
  EnterAt(4);
  At("NetworkEnable") = 1;
  At("WanEnable") = 1;
  Load(image_);
  ASSERT_TRUE(Get("edtStunServer").enabled());
  Click("cbOutboundProxyEnable", true);
  EXPECT_FALSE(Get("edtStunServer").enabled());
  EXPECT_TRUE(Get("edtOutboundProxy").enabled());
  Click("cbOutboundProxyEnable", false);
  EXPECT_TRUE(Get("edtStunServer").enabled());
  EXPECT_FALSE(Get("edtOutboundProxy").enabled());

  Click("cbStaticIpEnable", true);
  EXPECT_FALSE(Get("cbDhcpEnable").checked());
  EXPECT_TRUE(Get("edtDnsServerIp3").enabled());
  Click("cbWanEnable", false);
  EXPECT_FALSE(Get("edtPingServer").enabled());

  // The GSM click does more than the load: the NTP box follows N or G.
  Click("cbGsmEnable", true);
  EXPECT_TRUE(Get("edtGsmServiceCenter").enabled());
  EXPECT_FALSE(Get("edtGprsApn").enabled());
  EXPECT_TRUE(Get("edtNtpServer").enabled());
  Click("cbGprsEnable", true);
  EXPECT_TRUE(Get("edtFtpServer").enabled());

  // The CIP PING boxes follow the call protocols.
  Click("cbSipAccountEnable", true);
  EXPECT_FALSE(Get("cbCipPingEnable").enabled());
  SelectCode("cbbxProtocolC", 24);
  EXPECT_TRUE(Get("cbCipPingEnable").enabled());

  // The service values.
  Click("cbAutoRestartEnable", true);
  EXPECT_TRUE(Get("edtAutoRestartTime").enabled());
  Click("cbKembServerEnable", false);
  EXPECT_FALSE(Get("edtKembServerPort").enabled());
}

TEST_F(SettingsPagesTest, BlankAddressesAndRadioButtons) {
  At("StaticIpEnable") = 0;
  for (int i = 0; i < 4; ++i) image_[0x350 + i] = 0;  // gateway 0.0.0.0
  At("UnitConfiguration") = 4;
  At("RadioFrequency") = 2;
  Load(image_);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Text("edtGatewayIp" + std::to_string(i)), "");
  EXPECT_TRUE(Get("rbConfigNl").checked());
  EXPECT_FALSE(Get("rbConfigSe").checked());
  EXPECT_TRUE(Get("rbRadioConfig869_4").checked());
  StoreOk();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data_.WorkingImage[0x350 + i], 0);
  EXPECT_EQ(Stored("UnitConfiguration"), 4);

  // A click checks its button and lets the group's others go, within its group box only.
  Click("rbConfigUk", true);
  EXPECT_FALSE(Get("rbConfigNl").checked());
  EXPECT_TRUE(Get("rbRadioConfig869_4").checked());
  Click("rbConfigUk", false);  // a second click on a radio button leaves it checked
  EXPECT_TRUE(Get("rbConfigUk").checked());
  StoreOk();
  EXPECT_EQ(Stored("UnitConfiguration"), 8);

  // A value no button stands for leaves them unchecked and the byte as it was.
  At("UnitConfiguration") = 7;
  Load(image_);
  EXPECT_FALSE(Get("rbConfigUk").checked());
  StoreOk();
  EXPECT_EQ(Stored("UnitConfiguration"), 7);
}

TEST_F(SettingsPagesTest, MaskedPinAndPasswords) {
  image_[0x191] = 0;
  image_[0x192] = 12;
  Load(image_);
  EXPECT_EQ(Text("edtGsmPinCode"), "0012");
  EXPECT_EQ(Text("edtGsmPinCode2"), "****");
  StoreOk();
  EXPECT_EQ(data_.WorkingImage[0x191], 0x00);
  EXPECT_EQ(data_.WorkingImage[0x192], 0x0C);
  EXPECT_FALSE(session_.PinNotEntered);

  Type("edtGsmPinCode2", "");
  data_.WorkingImage[0x191] = 0x55;
  StoreOk();
  EXPECT_TRUE(session_.PinNotEntered);
  EXPECT_EQ(data_.WorkingImage[0x191], 0x55);

  Type("edtGsmPinCode2", "4711");
  StoreOk();
  EXPECT_FALSE(session_.PinNotEntered);
  EXPECT_EQ(Text("edtGsmPinCode"), "4711");
  EXPECT_EQ(Text("edtGsmPinCode2"), "****");
  EXPECT_EQ(data_.WorkingImage[0x191] * 256 + data_.WorkingImage[0x192], 4711);

  // The SIP password: typed into the masked box, it is stored and masked; Clear empties the
  // clear box and the stars store the empty password.
  Type("edtSipPassword2", "se cret");
  StoreOk();
  EXPECT_EQ(ImageText(std::span(data_.WorkingImage).subspan(0x580, 32)), "se cret");
  EXPECT_EQ(Text("edtSipPassword2"), "*******");
  Press("btnClearSip");
  EXPECT_EQ(Text("edtSipPassword2"), "*******");
  StoreOk();
  EXPECT_EQ(ImageText(std::span(data_.WorkingImage).subspan(0x580, 32)), "");
}

TEST_F(SettingsPagesTest, PortAndExpiryChecks) {
  const std::string port = Message(msg::kValueRange0To65535);
  const std::string expiry = Message(msg::kValueRange0To4294967295);
  const struct {
    const char* box;
    const char* typed;
    const char* shown;
    std::string message;
  } cases[] = {
      {"edtSipServerPort", "70000", "65535", port},
      {"edtMySipPort", "65535", "65535", ""},
      {"edtRtpPort", "65536", "65535", port},
      {"edtWsPort", "x", "x", ""},
      {"edtKembServerPort", "99999", "65535", port},
      {"edtSipExpire", "99999999999", "4294967295", expiry},
      {"edtSipExpire", "4294967295", "4294967295", ""},
      {"edtSipExpire", "", "", ""},
  };
  for (const auto& c : cases) {
    Type(c.box, c.typed);
    EXPECT_EQ(Text(c.box), c.shown) << c.box << " " << c.typed;
    EXPECT_EQ(TakeBoxes(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.box << " " << c.typed;
  }
  Type("edtSipExpire", "");
  StoreOk();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data_.WorkingImage[0x493 + i], 0);
}

TEST_F(SettingsPagesTest, AccountSwitch) {
  EnterAt(4);
  Load(image_);
  EXPECT_EQ(Get("btnSecondSipAccount").caption(), "Konto 1");
  EXPECT_TRUE(Get("edtSipNumber").visible());
  EXPECT_FALSE(Get("edtSip2Number").visible());
  Press("btnSecondSipAccount");
  EXPECT_EQ(state_.shown_sip_account, 2);
  EXPECT_EQ(Get("btnSecondSipAccount").caption(), "Konto 2");
  EXPECT_FALSE(Get("edtSipNumber").visible());
  EXPECT_TRUE(Get("edtSip2Number").visible());
  EXPECT_TRUE(Get("edtSip2Password").visible());
  EXPECT_TRUE(Get("btnAutoFillSip2").visible());  // level 4 offers the production aids
  EXPECT_FALSE(Get("btnAutoFillSip").visible());
  EXPECT_EQ(Get("lblSipAccountEnabled").caption(), StringTable::Builtin().Text(13289));
  // A port typed for account 2 is checked in account 2's box.
  Type("edtSip2ServerPort", "70000");
  EXPECT_EQ(Text("edtSip2ServerPort"), "65535");
  TakeBoxes();
  Press("btnSecondSipAccount");
  EXPECT_EQ(Get("btnSecondSipAccount").caption(), "Konto 1");
  EXPECT_TRUE(Get("edtSipNumber").visible());
}

TEST_F(SettingsPagesTest, AutoFillTakesTheNextFreeEntry) {
  namespace fs = std::filesystem;
  state_.sip_list_folder = folder_.Path().string();
  state_.sip_server = "sip.example.org";
  EnterAt(4);
  Load(image_);
  Type("edtSerialNumber", "4711");
  TakeBoxes();
  // No list: nothing happens.
  Press("btnAutoFillSip");
  EXPECT_EQ(Text("edtSipNumber"), "");
  EXPECT_FALSE(fs::exists(folder_.Path() / "sip_numbers_new.txt"));

  folder_.Write("sip_numbers.txt",
                "x |0301234 pw1 4700\r\n|0305678 :secret9 \r\n|0309999 other\r\n");
  Press("btnAutoFillSip");
  EXPECT_EQ(Text("edtSipNumber"), "0305678");
  EXPECT_EQ(Text("edtSipUserName"), "0305678");
  EXPECT_EQ(Text("edtSipServer"), "sip.example.org");
  EXPECT_EQ(Text("edtSipPassword"), "secret9");
  EXPECT_EQ(Text("edtSipPassword2"), "*******");
  EXPECT_EQ(TempFolder::Read(folder_.File("sip_numbers_new.txt")),
            "x |0301234 pw1 4700\r\nx |0305678 :secret9  4711\r\n|0309999 other\r\n");

  // A line of another form ends the command before it fills anything.
  Press("btnClearSip");
  folder_.Write("sip_numbers.txt", "x |1 a\nbad line\n|0305678 secret\n");
  fs::remove(folder_.Path() / "sip_numbers_new.txt");
  Press("btnAutoFillSip");
  EXPECT_EQ(Text("edtSipNumber"), "");
  EXPECT_FALSE(fs::exists(folder_.Path() / "sip_numbers_new.txt"));
}

}  // namespace
}  // namespace vyn::testing
