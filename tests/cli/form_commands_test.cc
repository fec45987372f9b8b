// vynctl form and set, run as a user would: the editor's controls as it shows a file, and the
// file changed through them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/image/field_catalogue.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing_support::ProgramRun;
using testing_support::RunProgram;

class FormCommandsTest : public ::testing::Test {
 protected:
  FormCommandsTest() {
    fs::copy_file(std::string(VYN_BIN_DIR) + "/Default.b", folder_.File("unit.Rodid"));
  }

  ProgramRun Vynctl(std::vector<std::string> args) {
    args.insert(args.begin(), testing_support::BinPath("vynctl"));
    args.insert(args.end(), {"--data-dir", "data"});
    return RunProgram(args, folder_.Path().string());
  }
  std::uint8_t Byte(const char* file, const char* field) {
    return static_cast<std::uint8_t>(
        TempFolder::Read(folder_.File(file))[FindField(field)->address]);
  }

  TempFolder folder_;
};

// The JSON of form --json, as one object per line: enough to read it back field by field.
struct Entry {
  std::string line;
  bool Has(const std::string& key_value) const { return line.find(key_value) != std::string::npos; }
};
std::vector<Entry> Entries(const std::string& json) {
  std::vector<Entry> entries;
  std::size_t at = 0;
  while ((at = json.find("{\"page\"", at)) != std::string::npos) {
    const std::size_t end = json.find('}', at);
    entries.push_back({json.substr(at, end - at + 1)});
    at = end;
  }
  return entries;
}
const Entry* Find(const std::vector<Entry>& entries, const std::string& name) {
  for (const Entry& e : entries) {
    if (e.Has("\"name\": \"" + name + "\"")) return &e;
  }
  return nullptr;
}

TEST_F(FormCommandsTest, FormShowsEveryControlAsTheEditorDoesAtTheLevel) {
  const ProgramRun six = Vynctl({"form", "unit.Rodid", "--json"});
  ASSERT_EQ(six.exit_code, 0) << six.err;
  const std::vector<Entry> entries = Entries(six.out);
  EXPECT_GT(entries.size(), 250u);
  const Entry* reminder = Find(entries, "edtTimeToReminder");
  ASSERT_NE(reminder, nullptr);
  EXPECT_TRUE(reminder->Has("\"page\": \"tbshtTimersAndIndications\""));
  EXPECT_TRUE(reminder->Has("\"caption\": \"Zeit bis Personal-Erinnerungsalarm\""));
  EXPECT_TRUE(reminder->Has("\"value\": \"10\""));
  EXPECT_TRUE(Find(entries, "cbNetworkEnable")->Has("\"value\": true"));
  EXPECT_TRUE(Find(entries, "edtGsmPinCode2")->Has("\"value\": \"****\""));
  EXPECT_TRUE(Find(entries, "sgAdvanced")->Has("\"value\": [\"70\", \"70\", \"3000\""));
  EXPECT_TRUE(Find(entries, "edtSerialNumber")->Has("\"visible\": true"));

  // At level 2 the Misc page is hidden and the IP page disabled.
  const std::vector<Entry> two =
      Entries(Vynctl({"form", "unit.Rodid", "--json", "--level", "2"}).out);
  EXPECT_TRUE(Find(two, "edtRandomValue")->Has("\"visible\": false"));
  EXPECT_TRUE(Find(two, "edtNtpServer")->Has("\"enabled\": false, \"visible\": true"));
  EXPECT_TRUE(Find(two, "edtSerialNumber")->Has("\"visible\": false"));

  // A value the editor cannot show: message 15023 and exit 4, the listing still printed.
  std::string bytes = TempFolder::Read(folder_.File("unit.Rodid"));
  bytes[FindField("TimeZoneGroup")->address] = static_cast<char>(0xF3);
  folder_.Write("odd.Rodid", bytes);
  const ProgramRun odd = Vynctl({"form", "odd.Rodid"});
  EXPECT_EQ(odd.exit_code, 4);
  EXPECT_NE(odd.err.find("Adresse 320"), std::string::npos) << odd.err;
  EXPECT_NE(odd.out.find("cbbxTimezone"), std::string::npos);
}

TEST_F(FormCommandsTest, SetChangesTheFileAsAUserWould) {
  const ProgramRun run =
      Vynctl({"set", "unit.Rodid", "-o", "new.Rodid", "edtTimeToReminder=15", "cbbxSignalLevel=#1",
              "cbbxRequireDisconnection=Nein", "cbSipAccountEnable=on", "edtSipPassword2=geheim",
              "edtMaxConversationTime=185", "sgAdvanced=1:80"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Byte("new.Rodid", "ReminderTime"), 15);
  EXPECT_EQ(Byte("new.Rodid", "SignalLevel"), 1);
  EXPECT_EQ(Byte("new.Rodid", "RequireDisconnection"), 0);
  EXPECT_EQ(Byte("new.Rodid", "MaxConversationTime"), 18);
  EXPECT_EQ(Byte("new.Rodid", "DtmfToneDuration"), 80);
  EXPECT_EQ(TempFolder::Read(folder_.File("new.Rodid")).substr(0x580, 7),
            std::string("geheim\0", 7));

  // A check box that drives a rule: the network switched off disables the STUN server box,
  // which then refuses its value; nothing is written.
  const ProgramRun refused = Vynctl(
      {"set", "unit.Rodid", "-o", "refused.Rodid", "cbNetworkEnable=off", "edtStunServer=x"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("edtStunServer is disabled"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(folder_.Path() / "refused.Rodid"));

  // A check's correction and its message; the second account through the account switch.
  const ProgramRun checked =
      Vynctl({"set", "unit.Rodid", "-o", "b.Rodid", "edtRepeatSequence=300", "btnSecondSipAccount",
              "cbSip2AccountEnable=on", "edtSip2Number=0301234", "--level", "4"});
  ASSERT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_NE(checked.err.find("zwischen 0 und 255"), std::string::npos);
  EXPECT_EQ(Byte("b.Rodid", "RepeatSequence"), 255);
  EXPECT_EQ(Byte("b.Rodid", "Sip2Enable"), 1);
  EXPECT_EQ(TempFolder::Read(folder_.File("b.Rodid")).substr(0x470, 8),
            std::string("0301234\0", 8));

  // Unknown controls, hidden ones and values a list does not have are refused.
  for (const std::vector<std::string>& action : {std::vector<std::string>{"edtNoSuchBox=1"},
                                                 {"edtSip2Number=1"},
                                                 {"cbbxSignalLevel=laut"},
                                                 {"edtRandomValue=1", "--level", "4"},
                                                 {"cbGsmEnable=maybe"}}) {
    std::vector<std::string> args = {"set", "unit.Rodid", "-o", "c.Rodid"};
    args.insert(args.end(), action.begin(), action.end());
    EXPECT_EQ(Vynctl(args).exit_code, 1) << action[0];
    EXPECT_FALSE(fs::exists(folder_.Path() / "c.Rodid")) << action[0];
  }
  EXPECT_EQ(Vynctl({"set", "unit.Rodid", "edtRepeatSequence=3"}).exit_code, 2);
}

}  // namespace
}  // namespace vyn
