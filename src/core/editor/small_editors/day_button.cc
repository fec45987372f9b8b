/*
 * Applies one of four preset day-button modes. WriteDayButtonMode stores the mode's bytes at the
 * catalogue addresses of five fields, and ShowDayButtonFields reads those same addresses back into
 * the four check boxes and the extra button's list. ConfigureDayButton runs them in that order
 * once the chooser gives a valid mode, so the controls show what was just written.
 */
#include "core/editor/small_editors/day_button.h"

#include <vector>

#include "core/image/field_catalogue.h"
#include "core/settings/vyn_ini.h"

namespace vyn {

namespace {

// Returns a reference into the image so callers can assign or mask the byte in place.
std::uint8_t& ByteOf(ParameterImage& image, std::string_view field) {
  return image[FindField(field)->address];
}

// The list's value table: the key of every position, then the end mark.
std::vector<int> ValueTable(const ChoiceList& list) {
  std::vector<int> table;
  // Positions follow the list's item order; kValueTableEnd is appended after the last code.
  for (const ChoiceList::Item& item : list.Items()) table.push_back(item.code);
  table.push_back(kValueTableEnd);
  return table;
}

}  // namespace

void WriteDayButtonMode(int mode, ParameterImage& image) {
  const DayButtonMode& values = kDayButtonModes.at(static_cast<std::size_t>(mode));
  ByteOf(image, kDayButtonFields[0].field) = values.home_indication;
  ByteOf(image, kDayButtonFields[1].field) = values.away_indication;
  ByteOf(image, kDayButtonFields[2].field) = values.passive_alarm;
  // The burglar alarm byte is masked, not replaced: 0xC5 & 0x7F = 0x45, bit 7 cleared, bits 0 to 6
  // kept.
  ByteOf(image, kDayButtonFields[3].field) &= kBurglarAlarmKeptBits;
  ByteOf(image, kDayButtonFields[4].field) = values.extra_button_type;
}

void ShowDayButtonFields(const ParameterImage& image, EditorForm& form) {
  // Only the first four fields are check boxes; the fifth, the list, is handled below.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t definition = image[FindField(kDayButtonFields[i].field)->address];
    form.Get(kDayButtonFields[i].control).SetChecked((definition & 0x80) != 0);
  }
  Control& list = form.Get(kDayButtonFields[4].control);
  list.SetItemIndex(VynIni::PositionOfValue(ValueTable(list.list()),
                                            image[FindField(kDayButtonFields[4].field)->address]));
}

int ConfigureDayButton(ParameterImage& image, EditorForm& form,
                       const std::function<int()>& choose) {
  const int mode = choose();
  // Anything outside 0 to 3, including the chooser's -1, returns -1 before the image is touched.
  if (mode < 0 || mode >= static_cast<int>(kDayButtonModes.size())) return -1;
  WriteDayButtonMode(mode, image);
  ShowDayButtonFields(image, form);
  return mode;
}

}  // namespace vyn
