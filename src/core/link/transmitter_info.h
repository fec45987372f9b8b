#pragma once

// The transmitter information dialog (TfrmInfoRadio) without pixels: its boxes and check boxes,
// what a record read from a transmitter puts there, the enabling of its controls, and the data
// its OK writes back to the transmitter. The Qt dialog only shows this state and takes the
// user's input into it.

#include <string>
#include <string_view>

namespace vyn {

// The answer to "A" that completes an information read.
inline constexpr std::size_t kTransmitterInfoRecordLength = 28;
// An answer to "A" of at least this many characters ends the wait for the record.
inline constexpr std::size_t kTransmitterInfoMinAnswer = 8;
// The interval and limit boxes take at most three characters.
inline constexpr std::size_t kInfoBoxLength = 3;

// Mode codes of parameter 0x29: bit 0 the test alarm function on, bit 1 power save off.
inline constexpr char kModeTestOffPowerSaveOn[] = "00";
inline constexpr char kModeTestOnPowerSaveOn[] = "01";
inline constexpr char kModeTestOffPowerSaveOff[] = "02";
inline constexpr char kModeTestOnPowerSaveOff[] = "03";

struct TransmitterInfoDialog {
  std::string radio_code;        // edtInfoRadioCode, upper case (read-only)
  std::string position;          // the editor's position the code is from (the prompts' insert)
  std::string interval;          // edtInfoTestAlarmInterval: the test alarm interval in hours
  std::string limit;             // edtInfoMaxNoTestAlarms: test alarms without ACK, 0 = unlimited
  std::string user_alarm_count;  // edtUserAlarmCount (read-only)
  std::string version;           // edtInfoProgramVersion (read-only), e.g. "2.2"
  bool test_alarm = false;       // cbInfoEnableTestAlarmFunction
  bool power_save = false;       // cbInfoPowerSaveMode
  bool power_save_enabled = true;
  bool power_save_visible = true;
  bool settings_enabled = true;  // the interval and limit boxes with their labels
};

// Fills the dialog from a record of exactly 28 characters: interval (characters 6-7), limit
// (10-11), mode (14-15), user alarm count (18-19 high byte, 22-23 low byte), program version
// (26-27), each pair read as hexadecimal (other characters count as 0), shown in decimal; the
// power-save box is shown only for versions that have it. A record of another length changes
// nothing and gives false.
bool ShowInfoRecord(TransmitterInfoDialog& dialog, std::string_view record);

// The check boxes and the enabling from a mode code "00" to "03"; any other code leaves the
// controls as they are.
void ApplyModeCode(TransmitterInfoDialog& dialog, std::string_view code);

// cbInfoEnableTestAlarmFunctionClick, also the click of cbInfoPowerSaveMode: the interval, the
// limit and the power-save box are enabled while the test alarm function is ticked.
void TestAlarmFunctionClicked(TransmitterInfoDialog& dialog);

// The mode code of the two check boxes.
std::string ModeCode(const TransmitterInfoDialog& dialog);

// The program version pair as the dialog shows it: "FF" is 2.0, else "first.second".
std::string ProgramVersionText(std::string_view pair);
// Versions after 2.1 have a power save mode; "FF" (2.0) has none.
bool ShowsPowerSave(std::string_view pair);

// A box's number as the dialog reads it: 0 when the text is not a number.
int InfoBoxNumber(const std::string& text);

// The data an information write sends behind "f" and the code: "27" interval "28" limit "29"
// mode, each value as two upper-case hexadecimal digits. An interval outside 1-255 is refused
// with 13816, a limit above 255 with 13817 (`refusal`; `data` empty then).
struct InfoWriteData {
  std::string data;
  int refusal = 0;
};
InfoWriteData MakeInfoWriteData(const TransmitterInfoDialog& dialog);

}  // namespace vyn
