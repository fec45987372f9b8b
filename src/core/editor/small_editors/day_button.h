#pragma once

// The day-button configuration (TfrmSelectHomeAway): four prepared ways of using the unit's
// extra button as a day button (check in, check out, passive alarm), each a set of values for
// the home and away indications, the passive alarm, the burglar alarm and the extra button's
// alarm type, written into the editor's working image and shown in the five controls that
// show them.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/editor/form/editor_form.h"
#include "core/image/parameter_image.h"

namespace vyn {

struct DayButtonMode {
  int caption_id;                  // the radio group's item
  std::uint8_t home_indication;    // AlarmTypeDefinition.HomeIndication, replaced whole
  std::uint8_t away_indication;    // AlarmTypeDefinition.AwayIndication, replaced whole
  std::uint8_t passive_alarm;      // AlarmTypeDefinition.PassiveAlarm, replaced whole
  std::uint8_t extra_button_type;  // ExtraButtonAlarmType, replaced whole
};
// Every mode also clears the burglar alarm's active bit (bit 7) and keeps its bits 0 to 6.
inline constexpr std::array<DayButtonMode, 4> kDayButtonModes = {{
    {13753, 0x74, 0x74, 0xF6, 0x04},
    {13754, 0xF4, 0xF4, 0xF6, 0x04},
    {13755, 0xC0, 0xC0, 0xF6, 0x04},
    {13756, 0x74, 0x74, 0x76, 0x00},
}};
inline constexpr std::uint8_t kBurglarAlarmKeptBits = 0x7F;

inline constexpr int kDayButtonCaption = 13751;
inline constexpr int kDayButtonGroup = 13752;

// The fields a mode writes, in the order it writes them, and the editor's controls that show
// them (the list shows the extra button's alarm type).
struct DayButtonField {
  std::string_view field;
  std::string_view control;
};
inline constexpr std::array<DayButtonField, 5> kDayButtonFields = {{
    {"AlarmTypeDefinition.HomeIndication", "cbCarpetAlarm"},
    {"AlarmTypeDefinition.AwayIndication", "cbInactivity"},
    {"AlarmTypeDefinition.PassiveAlarm", "cbPassive"},
    {"AlarmTypeDefinition.BurglarAlarm", "cbAssaultAlarm"},
    {"ExtraButtonAlarmType", "cbbxAlarmTypeExtraButton"},
}};

// The mode's bytes into `image` (mode 0 to 3).
void WriteDayButtonMode(int mode, ParameterImage& image);

// The five controls from `image`: each box from bit 7 of its definition, the extra button's
// list at the position of the image's code in its value table (none when the list has no such
// code), as the editor's load shows them. No other control changes.
void ShowDayButtonFields(const ParameterImage& image, EditorForm& form);

// The editor's day-button command: `choose` shows the dialog with nothing selected and gives
// the chosen mode (0 to 3), or -1 for Cancel; a chosen mode is written into `image` and shown
// in the form. The editor is not loaded again, so edits on its pages stay as they are. The
// mode written, or -1.
int ConfigureDayButton(ParameterImage& image, EditorForm& form, const std::function<int()>& choose);

}  // namespace vyn
