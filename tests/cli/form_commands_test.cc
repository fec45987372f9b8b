// vynctl form and set, run as a user would: the editor's controls as it shows a file, and the
// file changed through them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/image/field_catalogue.h"
#include "support/json.h"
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
  // Each test starts from a copy of the default image named unit.Rodid in its own temporary
  // folder.
  FormCommandsTest() {
    fs::copy_file(std::string(VYN_BIN_DIR) + "/Default.b", folder_.File("unit.Rodid"));
  }

  // vynctl runs with the temporary folder as its working directory. Relative names such as
  // unit.Rodid, new.Rodid and the data folder "data" therefore resolve there.
  ProgramRun Vynctl(std::vector<std::string> args) {
    args.insert(args.begin(), testing_support::BinPath("vynctl"));
    args.insert(args.end(), {"--data-dir", "data"});
    return RunProgram(args, folder_.Path().string());
  }
  // Reads one byte of the named file at the address the field catalogue gives. FindField's result
  // is dereferenced, so the field must exist in the catalogue.
  std::uint8_t Byte(const char* file, const char* field) {
    return static_cast<std::uint8_t>(
        TempFolder::Read(folder_.File(file))[FindField(field)->address]);
  }

  TempFolder folder_;
};

using testing_support::JsonParser;
using testing_support::JsonValue;

// The controls of form --json by name; every entry has exactly the six keys.
std::map<std::string, JsonValue> Controls(const std::string& json) {
  std::map<std::string, JsonValue> controls;
  const std::optional<JsonValue> parsed = JsonParser::Parse(json);
  EXPECT_TRUE(parsed.has_value()) << json.substr(0, 200);
  // When the output is not JSON the failure is reported and an empty map is returned, so callers
  // find no controls.
  if (!parsed) return controls;
  EXPECT_EQ(parsed->kind, JsonValue::Kind::kArray);
  for (const JsonValue& entry : parsed->items) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.members) keys.push_back(key);
    // The keys are compared as an ordered vector, so the six must come in exactly this order.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"caption", "enabled", "name", "page", "value", "visible"}));
    // A later entry with the same name replaces an earlier one.
    controls[entry["name"].text] = entry;
  }
  return controls;
}

TEST_F(FormCommandsTest, FormShowsEveryControlAsTheEditorDoesAtTheLevel) {
  const ProgramRun six = Vynctl({"form", "unit.Rodid", "--json"});
  ASSERT_EQ(six.exit_code, 0) << six.err;
  std::map<std::string, JsonValue> controls = Controls(six.out);
  // The form lists more than 250 controls.
  EXPECT_GT(controls.size(), 250u);
  ASSERT_TRUE(controls.contains("edtTimeToReminder"));
  const JsonValue& reminder = controls["edtTimeToReminder"];
  EXPECT_EQ(reminder["page"].text, "tbshtTimersAndIndications");
  EXPECT_EQ(reminder["caption"].text, "Zeit bis Personal-Erinnerungsalarm");
  EXPECT_EQ(reminder["value"].text, "10");
  EXPECT_TRUE(reminder["enabled"].boolean);
  EXPECT_EQ(controls["cbNetworkEnable"]["value"].kind, JsonValue::Kind::kBool);
  EXPECT_TRUE(controls["cbNetworkEnable"]["value"].boolean);
  // The PIN is shown as four asterisks, not as its stored digits.
  EXPECT_EQ(controls["edtGsmPinCode2"]["value"].text, "****");
  const JsonValue& grid = controls["sgAdvanced"]["value"];
  ASSERT_EQ(grid.kind, JsonValue::Kind::kArray);
  // The grid's value is an array of 56 cell texts; cell 2 of the default image holds 3000.
  ASSERT_EQ(grid.items.size(), 56u);
  EXPECT_EQ(grid.items[2].text, "3000");
  EXPECT_TRUE(controls["edtSerialNumber"]["visible"].boolean);

  // At level 2 the Misc page is hidden and the IP page disabled.
  controls = Controls(Vynctl({"form", "unit.Rodid", "--json", "--level", "2"}).out);
  EXPECT_FALSE(controls["edtRandomValue"]["visible"].boolean);
  EXPECT_FALSE(controls["edtNtpServer"]["enabled"].boolean);
  EXPECT_TRUE(controls["edtNtpServer"]["visible"].boolean);
  EXPECT_FALSE(controls["edtSerialNumber"]["visible"].boolean);

  // A value the editor cannot show: message 15023 and exit 4, the listing still printed.
  std::string bytes = TempFolder::Read(folder_.File("unit.Rodid"));
  // 0xF3 lies outside the TimeZoneGroup list. The run reports it with exit 4 while stdout still
  // lists the time-zone control.
  bytes[FindField("TimeZoneGroup")->address] = static_cast<char>(0xF3);
  folder_.Write("odd.Rodid", bytes);
  const ProgramRun odd = Vynctl({"form", "odd.Rodid"});
  EXPECT_EQ(odd.exit_code, 4);
  EXPECT_NE(odd.err.find("Adresse 320"), std::string::npos) << odd.err;
  EXPECT_NE(odd.out.find("cbbxTimezone"), std::string::npos);
}

TEST_F(FormCommandsTest, SetChangesTheFileAsAUserWould) {
  // Values are given as the user would enter them: "#1" for a list stores the byte 1, "Nein" a
  // list entry by its text, "on" for a check box, and "1:80" for the grid's cell 1. The 185
  // entered for the conversation time comes out as the byte 18.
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
  // The password is stored as zero-terminated text at 0x580; seven bytes cover "geheim" and its
  // terminator.
  EXPECT_EQ(TempFolder::Read(folder_.File("new.Rodid")).substr(0x580, 7),
            std::string("geheim\0", 7));

  // A check box that drives a rule: the network switched off disables the STUN server box,
  // which then refuses its value; nothing is written.
  const ProgramRun refused = Vynctl(
      {"set", "unit.Rodid", "-o", "refused.Rodid", "cbNetworkEnable=off", "edtStunServer=x"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("edtStunServer is disabled"), std::string::npos) << refused.err;
  // A refused run writes no output file at all.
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
  // Without -o the command is a usage error with exit 2.
  EXPECT_EQ(Vynctl({"set", "unit.Rodid", "edtRepeatSequence=3"}).exit_code, 2);
}

}  // namespace
}  // namespace vyn
