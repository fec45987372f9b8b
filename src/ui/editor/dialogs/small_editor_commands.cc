/*
 * Connects the three dialogs to the core routines. ConfigureAlarmTypes and ConfigureDayButton each
 * get a callback that runs the dialog modally and returns the user's answer, while the location
 * codes are filled from the settings and shown without a result.
 */
#include "ui/editor/dialogs/small_editor_commands.h"

#include "core/editor/small_editors/alarm_type_editor.h"
#include "core/editor/small_editors/day_button.h"
#include "ui/editor/dialogs/frm_alarm_types.h"
#include "ui/editor/dialogs/frm_location_codes.h"
#include "ui/editor/dialogs/frm_select_home_away.h"

namespace vyn::ui {

void RunAlarmTypeEditor(TfrmAlarmTypes& dialog, VynData& data, EditorForm& form,
                        const std::function<void()>& store_pages) {
  ConfigureAlarmTypes(data, form, store_pages,
                      [&dialog](const AlarmTypeGrid& grid) -> std::optional<AlarmTypeGrid> {
                        dialog.SetGrid(grid);
                        // Cancel yields no grid; OK yields the boxes as they are checked.
                        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
                        return dialog.Grid();
                      });
}

void RunDayButtonConfiguration(TfrmSelectHomeAway& dialog, VynData& data, EditorForm& form) {
  ConfigureDayButton(data.WorkingImage, form, [&dialog] {
    // Nothing is selected at the start, and both Cancel and an OK without a mode give -1.
    dialog.SetItemIndex(-1);
    return dialog.exec() == QDialog::Accepted ? dialog.ItemIndex() : -1;
  });
}

void ShowLocationCodes(TfrmLocationCodes& dialog, const VynIni& settings,
                       const LocationCodeSource& source, const StringTable& strings) {
  // The table is built anew for each opening, from the settings and the chosen source.
  dialog.FillTable(FillLocationCodeTable(settings, source, strings));
  dialog.exec();
}

}  // namespace vyn::ui
