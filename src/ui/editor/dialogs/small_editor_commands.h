#pragma once

// The editor's commands that open the small editors: the alarm type grid, the day-button
// configuration and the location code tables. The editor's slots call these with its image,
// its form and the dialog; what changes in the form the editor then shows (FormBinder::Mirror).

#include <functional>

#include "core/editor/form/editor_form.h"
#include "core/editor/small_editors/location_code_table.h"
#include "core/image/vyn_data.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"

namespace vyn::ui {

class TfrmAlarmTypes;
class TfrmLocationCodes;
class TfrmSelectHomeAway;

// mnuToolsConfigureAlarmTypesClick: `store_pages` stores the editor's pages into `data`, then
// the grid shows the image modally; OK writes it back and sets the editor's active boxes.
void RunAlarmTypeEditor(TfrmAlarmTypes& dialog, VynData& data, EditorForm& form,
                        const std::function<void()>& store_pages);

// mnuToolsConfigureHomeAwayClick: the dialog with nothing selected; OK with a mode writes it.
void RunDayButtonConfiguration(TfrmSelectHomeAway& dialog, VynData& data, EditorForm& form);

// mnuHelpBS8521LocationCodesClick and mnuHelpTT92LocationCodesClick.
void ShowLocationCodes(TfrmLocationCodes& dialog, const VynIni& settings,
                       const LocationCodeSource& source, const StringTable& strings);

}  // namespace vyn::ui
