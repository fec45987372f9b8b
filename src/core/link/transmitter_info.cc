/*
 * Turns a 28-character information record into the dialog's boxes and check boxes, and turns the
 * dialog back into the data a write sends. ShowInfoRecord reads hexadecimal pairs at fixed offsets
 * and passes the mode pair to ApplyModeCode, which sets both check boxes and then the enabling
 * through TestAlarmFunctionClicked. MakeInfoWriteData goes the other way: it reads the two number
 * boxes through InfoBoxNumber and encodes the check boxes with ModeCode.
 */
#include "core/link/transmitter_info.h"

#include <charconv>
#include <string>

#include "core/image/codecs.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

// Where the record's pairs sit.
constexpr std::size_t kIntervalAt = 6;
constexpr std::size_t kLimitAt = 10;
constexpr std::size_t kModeAt = 14;
constexpr std::size_t kUserAlarmsHighAt = 18;
constexpr std::size_t kUserAlarmsLowAt = 22;
constexpr std::size_t kVersionAt = 26;

constexpr int kMaxByteValue = 255;

// Reads two characters as one byte; the only caller checks the record length first, and the
// furthest pair ends at 24, so the substring is always whole.
std::uint8_t PairAt(std::string_view record, std::size_t at) {
  return HexPairValue(std::string(record.substr(at, 2)));
}

}  // namespace

bool ShowInfoRecord(TransmitterInfoDialog& dialog, std::string_view record) {
  if (record.size() != kTransmitterInfoRecordLength) return false;
  dialog.interval = std::to_string(PairAt(record, kIntervalAt));
  dialog.limit = std::to_string(PairAt(record, kLimitAt));
  ApplyModeCode(dialog, record.substr(kModeAt, 2));
  // The count spans two pairs: high "01" and low "2C" give 1 * 256 + 44 = 300.
  dialog.user_alarm_count =
      std::to_string(PairAt(record, kUserAlarmsHighAt) * 256 + PairAt(record, kUserAlarmsLowAt));
  const std::string_view version = record.substr(kVersionAt, 2);
  dialog.version = ProgramVersionText(version);
  dialog.power_save_visible = ShowsPowerSave(version);
  return true;
}

void ApplyModeCode(TransmitterInfoDialog& dialog, std::string_view code) {
  // Only '0' followed by '0'..'3' is a mode; "04" or "1F" returns before any box changes.
  if (code.size() != 2 || code[0] != '0' || code[1] < '0' || code[1] > '3') return;
  const int mode = code[1] - '0';
  dialog.test_alarm = (mode & 1) != 0;
  // Bit 1 set means power save off, so the box is ticked when the bit is clear: mode 2 gives test
  // alarm off and power save off.
  dialog.power_save = (mode & 2) == 0;
  TestAlarmFunctionClicked(dialog);
}

void TestAlarmFunctionClicked(TransmitterInfoDialog& dialog) {
  dialog.settings_enabled = dialog.test_alarm;
  dialog.power_save_enabled = dialog.test_alarm;
}

std::string ModeCode(const TransmitterInfoDialog& dialog) {
  if (dialog.power_save)
    return dialog.test_alarm ? kModeTestOnPowerSaveOn : kModeTestOffPowerSaveOn;
  return dialog.test_alarm ? kModeTestOnPowerSaveOff : kModeTestOffPowerSaveOff;
}

std::string ProgramVersionText(std::string_view pair) {
  // Any other pair is shown digit by digit, "22" as "2.2"; an empty pair gives ".".
  if (pair == "FF") return "2.0";
  std::string text;
  if (!pair.empty()) text += pair[0];
  text += '.';
  if (pair.size() > 1) text += pair[1];
  return text;
}

bool ShowsPowerSave(std::string_view pair) {
  if (pair == "FF" || pair.size() < 2) return false;
  // The digits are compared as characters: "22" and "30" have a power save mode, "21" and "19" do
  // not.
  return pair[0] > '2' || (pair[0] == '2' && pair[1] >= '2');
}

int InfoBoxNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Only a text that is wholly a decimal number counts: "12a", "" and a value too large for int
  // all give 0.
  return error == std::errc() && stop == end ? value : 0;
}

InfoWriteData MakeInfoWriteData(const TransmitterInfoDialog& dialog) {
  const int interval = InfoBoxNumber(dialog.interval);
  // An empty or non-numeric interval reads as 0 and so is refused with the interval message.
  if (interval < 1 || interval > kMaxByteValue) return {{}, msg::kTestAlarmIntervalRange};
  const int limit = InfoBoxNumber(dialog.limit);
  if (limit < 0 || limit > kMaxByteValue) return {{}, msg::kTestAlarmLimitRange};
  // Interval 24, limit 0, with test alarm on and power save on, give "27" "18" "28" "00" "29"
  // "01".
  return {"27" + HexPairText(static_cast<std::uint8_t>(interval)) + "28" +
              HexPairText(static_cast<std::uint8_t>(limit)) + "29" + ModeCode(dialog),
          0};
}

}  // namespace vyn
