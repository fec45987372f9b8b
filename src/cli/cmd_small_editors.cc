// vynctl alarm-types and home-away: the alarm type editor and the day-button configuration of
// the editor's Tools menu, run through the editor's own store, flow and store again.

#include <iomanip>
#include <sstream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/scripted_editor.h"
#include "core/editor/small_editors/alarm_type_editor.h"
#include "core/editor/small_editors/day_button.h"
#include "core/editor/small_editors/menu_availability.h"
#include "core/strings/string_table.h"

namespace vyn::cli {
namespace {

// Refuses the command, as the window does not offer its menu item at the level.
bool Offered(const CommandContext& context, std::string_view item, int level, std::ostream& err) {
  // The answer comes from the built-in string table and the level as given, so it never depends on
  // the file.
  if (EditorMenuItemShown(StringTable::Builtin(), level, item)) return true;
  err << "vynctl " << context.command << ": the editor does not offer " << item << " at level "
      << level << " in this edition\n";
  return false;
}

// The grid as the dialog shows it: a heading line, then per row its name, address, byte, its
// boxes ("x" checked, "-" not) and its caption.
void PrintGrid(const AlarmTypeGrid& grid, std::ostream& out) {
  // The heading line is "row  address  byte" followed by each heading after two spaces. Each row's
  // marks are padded to their heading's width, so they line up under the headings.
  const StringTable& strings = StringTable::Builtin();
  std::vector<std::string> headings;
  for (const AlarmTypeColumn& column : kAlarmTypeColumns)
    headings.push_back(strings.Text(column.heading_id));
  out << "row  address  byte";
  for (const std::string& heading : headings) out << "  " << heading;
  out << "\n";
  for (int r = 0; r < kAlarmTypeRowCount; ++r) {
    const AlarmTypeRow& row = kAlarmTypeRows[static_cast<std::size_t>(r)];
    std::ostringstream line;
    // The stream stays in uppercase hex with zero fill for the whole line. The address is printed
    // with at least three hex digits, so an address of 0x1F prints as 0x01F, and the byte with at
    // least two. row.name comes before any setw and is printed as it is. int{} prints the byte as
    // a number rather than as a character.
    line << std::uppercase << std::hex << std::setfill('0') << row.name << "   0x" << std::setw(3)
         << AlarmTypeAddress(row) << "    0x" << std::setw(2) << int{grid.Byte(r)};
    for (std::size_t c = 0; c < kAlarmTypeColumns.size(); ++c) {
      // The mark under the heading's first character.
      line << "  " << (grid.Checked(r, kAlarmTypeColumns[c].mask) ? 'x' : '-')
           << std::string(std::max<std::size_t>(headings[c].size(), 1) - 1, ' ');
    }
    // The caption as the dialog's label shows it, "&&" as one ampersand.
    std::string caption = strings.Text(row.label_id);
    // Each pass removes the first '&' of a pair and steps past the one that is kept. So "A&&&&B"
    // becomes "A&&B", and a lone '&' stays as it is.
    for (std::size_t at = caption.find("&&"); at != std::string::npos; at = caption.find("&&", at))
      caption.erase(at++, 1);
    out << line.str() << "  " << caption << "\n";
  }
}

}  // namespace

// Without -o, prints the grid that the dialog would show for FILE. With -o, applies each
// NAME=on|off action to that grid and saves the result. All actions are checked before the level,
// the menu check or the file is touched.
int RunAlarmTypes(const CommandContext& context, const Args& args, std::ostream& out,
                  std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"-o", "--level", "--values"}, {}, error);
  if (!parsed || parsed->positional.empty()) return UsageError(context, err, error);
  const bool writing = parsed->Has("-o");
  if (!writing && parsed->positional.size() > 1)
    return UsageError(context, err, "the boxes are set only with -o OUT");
  // Every box action is checked before anything is read.
  AlarmTypeGrid changes;
  std::vector<std::pair<std::string, bool>> boxes;
  for (std::size_t i = 1; i < parsed->positional.size(); ++i) {
    const std::string& action = parsed->positional[i];
    const std::size_t equals = action.find('=');
    const std::string name = action.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : action.substr(equals + 1);
    // SetBox on the scratch grid serves only to check that the name is a box. An action without
    // '=' gets an empty value and is refused.
    if ((value != "on" && value != "off") || !changes.SetBox(name, true)) {
      return UsageError(context, err,
                        "'" + action + "' is not a box of the grid set on or off (cb9C_20=on)");
    }
    boxes.emplace_back(name, value == "on");
  }
  const std::optional<int> level = LevelOption(context, *parsed, err);
  if (!level) return kExitUsage;
  if (!Offered(context, "mnuToolsConfigureAlarmTypes", *level, err)) return kExitFailure;
  ScriptedEditor editor;
  if (!OpenEditor(context, *parsed, *level, editor, err)) return kExitFailure;
  // The first callback stores the form's controls into the data. The second stands in for the
  // dialog: without -o it prints the shown grid and returns nullopt, and with -o it returns the
  // shown grid with the requested boxes set.
  ConfigureAlarmTypes(
      editor.data, editor.editor->form(),
      [&editor] { editor.editor->Hooks(editor.data).StoreControls(); },
      [&](const AlarmTypeGrid& shown) -> std::optional<AlarmTypeGrid> {
        if (!writing) {
          PrintGrid(shown, out);
          return std::nullopt;
        }
        AlarmTypeGrid grid = shown;
        // Boxes are set in command-line order, so a box named twice takes its last value.
        for (const auto& [name, checked] : boxes) grid.SetBox(name, checked);
        return grid;
      });
  // Listing mode exits as form does: kExitInvalidList when load_result is not kLoadOk, even though
  // the grid was printed.
  if (!writing) return editor.load_result == kLoadOk ? kExitOk : kExitInvalidList;
  return StoreAndSave(context, editor, parsed->Option("-o"), err);
}

// Needs FILE, MODE and -o. MODE selects one of the dialog's four items and is passed on
// zero-based, and every accepted run ends in StoreAndSave.
int RunHomeAway(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"-o", "--level", "--values"}, {}, error);
  // The message names a missing -o first, then a wrong argument count, and otherwise the parser's
  // error.
  if (!parsed || parsed->positional.size() != 2 || !parsed->Has("-o")) {
    return UsageError(context, err,
                      parsed && !parsed->Has("-o") ? "-o OUT is missing"
                      : parsed                     ? "FILE and MODE are needed"
                                                   : error);
  }
  const std::string& mode_text = parsed->positional[1];
  // Only a single digit from 1 to 4 is accepted, so "01" or "4 " is refused.
  if (mode_text.size() != 1 || mode_text[0] < '1' || mode_text[0] > '4')
    return UsageError(context, err, "MODE is one of the dialog's items, 1 to 4");
  // For example, MODE "3" gives mode 2, the third item.
  const int mode = mode_text[0] - '1';
  const std::optional<int> level = LevelOption(context, *parsed, err);
  if (!level) return kExitUsage;
  if (!Offered(context, "mnuToolsConfigureHomeAway", *level, err)) return kExitFailure;
  ScriptedEditor editor;
  if (!OpenEditor(context, *parsed, *level, editor, err)) return kExitFailure;
  // The chooser always returns the mode from the command line in place of the dialog's choice.
  ConfigureDayButton(editor.data.WorkingImage, editor.editor->form(), [mode] { return mode; });
  return StoreAndSave(context, editor, parsed->Option("-o"), err);
}

}  // namespace vyn::cli
