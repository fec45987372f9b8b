#pragma once

// The alarm type editor: every bit of the 28 alarm type definition bytes as a grid of check
// boxes (TfrmAlarmTypes), over the editor's working image. The rows, their bytes (by field
// name), captions and the editor's active boxes that mirror their 0x80 bit are one table; a
// check box is named "cb", the row's name, "_" and its mask in hex ("cb9C_20"). The row named
// E0 edits the network alarm definition at 0x5B0; the byte at 0x0E0 is not an alarm type.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/editor/form/editor_form.h"
#include "core/image/parameter_image.h"
#include "core/image/vyn_data.h"

namespace vyn {

// The columns, 0x80 on the left to 0x01 on the right. Each heading is shown twice, above the
// left and the right half: "lbl" + stem + "L" and "lbl" + stem + "R".
struct AlarmTypeColumn {
  std::uint8_t mask;
  std::string_view heading_stem;
  int heading_id;
};
inline constexpr std::array<AlarmTypeColumn, 8> kAlarmTypeColumns = {{
    {0x80, "On", 13331},
    {0x40, "Send", 13332},
    {0x20, "Microphone", 13333},
    {0x10, "Speaker", 13334},
    {0x08, "Reset", 13335},
    {0x04, "Audio", 13336},
    {0x02, "Priority", 13337},
    {0x01, "MeetMe", 13338},
}};

enum class GridHalf { kLeft, kRight };

struct AlarmTypeRow {
  std::string_view name;        // "9C": the boxes cb9C_80 ... cb9C_01, the label lblAlarmType_9C
  std::string_view field;       // the definition byte in the field catalogue
  int label_id;                 // the row's caption
  std::string_view editor_box;  // the editor's box that shows the 0x80 bit; "" for none
  GridHalf half;
};

// The rows in the order the dialog shows them: the left half top to bottom, then the right.
inline constexpr int kAlarmTypeRowCount = 28;
inline constexpr std::array<AlarmTypeRow, kAlarmTypeRowCount> kAlarmTypeRows = {{
    {"90", "AlarmTypeDefinition.UserAlarmFromTrigger", 13303, "", GridHalf::kLeft},
    {"A5", "AlarmTypeDefinition.UserAlarmTriggerLowBattery", 13324, "", GridHalf::kLeft},
    {"91", "AlarmTypeDefinition.UserAlarmFromButton", 13304, "cbFrontButton", GridHalf::kLeft},
    {"92", "AlarmTypeDefinition.ReminderAlarm", 13305, "cbReminder", GridHalf::kLeft},
    {"93", "AlarmTypeDefinition.PassiveAlarm", 13306, "cbPassive", GridHalf::kLeft},
    {"94", "AlarmTypeDefinition.DoorAlarm", 13307, "", GridHalf::kLeft},
    {"95", "AlarmTypeDefinition.BedAlarm", 13308, "", GridHalf::kLeft},
    {"96", "AlarmTypeDefinition.HomeIndication", 13309, "cbCarpetAlarm", GridHalf::kLeft},
    {"97", "AlarmTypeDefinition.MainsFailureAlarm", 13310, "cbMainsFailure", GridHalf::kLeft},
    {"98", "AlarmTypeDefinition.MainsOkIndication", 13311, "cbMainsOK", GridHalf::kLeft},
    {"99", "AlarmTypeDefinition.AccumulatorAlarm", 13312, "cbAccumulator", GridHalf::kLeft},
    {"9A", "AlarmTypeDefinition.BatteryAlarm", 13313, "", GridHalf::kLeft},
    {"9B", "AlarmTypeDefinition.SmokeDetectorAlarm", 13314, "", GridHalf::kLeft},
    {"9C", "AlarmTypeDefinition.BurglarAlarm", 13315, "cbAssaultAlarm", GridHalf::kLeft},
    {"9D", "AlarmTypeDefinition.PresenceIndication", 13316, "", GridHalf::kRight},
    {"9E", "AlarmTypeDefinition.ReadyIndication", 13317, "", GridHalf::kRight},
    {"9F", "AlarmTypeDefinition.AutoReadyIndication", 13318, "cbAutoReady", GridHalf::kRight},
    {"A0", "AlarmTypeDefinition.ActionIndication", 13319, "", GridHalf::kRight},
    {"A1", "AlarmTypeDefinition.TestAlarm", 13320, "cbTestAlarm", GridHalf::kRight},
    {"A2", "AlarmTypeDefinition.AccumulatorFull", 13321, "cbEmergencyAlarm", GridHalf::kRight},
    {"A3", "AlarmTypeDefinition.AssistanceAlarm", 13322, "cbAssistance", GridHalf::kRight},
    {"A4", "AlarmTypeDefinition.UserDefinedAlarmType", 13323, "", GridHalf::kRight},
    {"A7", "AlarmTypeDefinition.LogCall", 13326, "cbLogCall", GridHalf::kRight},
    {"A6", "AlarmTypeDefinition.RadioInterferenceAlarm", 13325, "cbRadioInterference",
     GridHalf::kRight},
    {"DD", "AlarmTypeDefinition.RadioOutOfRange", 13327, "cbRadioOutOfRange", GridHalf::kRight},
    {"DE", "AlarmTypeDefinition.RadioWithinRange", 13328, "cbRadioWithinRange", GridHalf::kRight},
    {"DF", "AlarmTypeDefinition.AwayIndication", 13329, "cbInactivity", GridHalf::kRight},
    {"E0", "AlarmTypeDefinition.Network", 13339, "", GridHalf::kRight},
}};

// The order in which OK copies the 0x80 column into the editor's active boxes, by row name.
inline constexpr std::array<std::string_view, 17> kAlarmTypeMirrorOrder = {
    "A1", "97", "98", "A6", "DD", "DE", "99", "A2", "92",
    "93", "A3", "A7", "9F", "DF", "96", "9C", "91",
};

// The dialog's other texts.
inline constexpr int kAlarmTypesCaption = 13301;
inline constexpr int kAlarmTypesGroup = 13302;
inline constexpr int kAlarmTypesExplanationLeft = 13341;
inline constexpr int kAlarmTypesExplanationRight = 13342;

// "cb9C_20": the check box of a row's bit.
std::string AlarmTypeBoxName(std::string_view row, std::uint8_t mask);
// "lblAlarmType_9C": the row's caption.
std::string AlarmTypeRowLabelName(std::string_view row);
// The device address of a row's definition byte.
int AlarmTypeAddress(const AlarmTypeRow& row);
// The index in kAlarmTypeRows of a row name; -1 for none.
int AlarmTypeRowIndex(std::string_view row);

// The check marks of the grid: per row (in kAlarmTypeRows order) the sum of its checked masks.
class AlarmTypeGrid {
 public:
  // Every box checked exactly when its bit is 1 in `image`.
  static AlarmTypeGrid FromImage(const ParameterImage& image);

  bool Checked(int row, std::uint8_t mask) const;
  void SetChecked(int row, std::uint8_t mask, bool checked);
  std::uint8_t Byte(int row) const;

  // The box by its name ("cb9C_20"); false when no box has that name.
  bool SetBox(std::string_view box_name, bool checked);

  bool operator==(const AlarmTypeGrid&) const = default;

 private:
  std::array<std::uint8_t, kAlarmTypeRowCount> bytes_{};
};

// The grid's OK: the 0x80 column into the editor's active boxes (in kAlarmTypeMirrorOrder),
// then every row's byte into `image` whole (in address order). Nothing else of the form or the
// image changes; a window shows the form's boxes afterwards.
void WriteAlarmTypes(const AlarmTypeGrid& grid, ParameterImage& image, EditorForm& form);

// The editor's "configure alarm types" command: `store` converts the pages into the working
// image (its result does not matter here), `show` shows the grid and gives the one to write
// (nullopt: Cancel), which is then written. The editor is not loaded again, so edits on its
// pages stay as they are. True when the grid was written.
bool ConfigureAlarmTypes(
    VynData& data, EditorForm& form, const std::function<void()>& store,
    const std::function<std::optional<AlarmTypeGrid>(const AlarmTypeGrid&)>& show);

}  // namespace vyn
