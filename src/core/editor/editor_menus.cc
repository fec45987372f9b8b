/*
 * Defines the detailed editor's menus as one constexpr table in display order, with each item
 * listed after its menu. Three helpers build the entries: Menu leaves the parent empty to mark a
 * menu-bar entry, Item names its parent menu with an optional Ctrl shortcut, and Separator sets
 * caption 0 and the separator flag. EditorMenuItems exposes the table, and IsEditorMenuItem
 * searches it linearly by name.
 */
#include "core/editor/editor_menus.h"

#include <algorithm>

namespace vyn {
namespace {

constexpr EditorMenuItem Menu(std::string_view name, int caption_id) {
  return {name, {}, caption_id};
}
// A shortcut of 0 means the item has no Ctrl shortcut.
constexpr EditorMenuItem Item(std::string_view menu, std::string_view name, int caption_id,
                              char shortcut = 0) {
  return {name, menu, caption_id, shortcut};
}
// Only separators that the rules show or hide, such as mnuHelpDelimiter, get a name; the others
// keep an empty one.
constexpr EditorMenuItem Separator(std::string_view menu, std::string_view name = {}) {
  return {name, menu, 0, 0, true};
}

constexpr EditorMenuItem kItems[] = {
    Menu("mnuFile", 13001),
    Item("mnuFile", "mnuFileNew", 13002, 'N'),
    Item("mnuFile", "mnuFileOpen", 13003, 'O'),
    Item("mnuFile", "mnuFileSave", 13004, 'S'),
    Item("mnuFile", "mnuFileSaveAs", 13005),
    Separator("mnuFile"),
    Item("mnuFile", "mnuFileSelectDefaultDirectory", 13006),
    Item("mnuFile", "mnuFileChangeDefaultConfig", 13007),
    Separator("mnuFile"),
    Item("mnuFile", "mnuFilePrint", 13008, 'P'),
    Separator("mnuFile"),
    Item("mnuFile", "mnuFileExit", 13009),
    Menu("mnuCommunication", 13010),
    Item("mnuCommunication", "mnuCommRead", 13011, 'R'),
    Item("mnuCommunication", "mnuCommWrite", 13012, 'W'),
    Item("mnuCommunication", "mnuCommReadWeb", 13013),
    Item("mnuCommunication", "mnuCommWriteWeb", 13014),
    Item("mnuCommunication", "mnuCommDebugReadWeb", 13015),
    Item("mnuCommunication", "mnuCommDebugWriteWeb", 13016),
    Menu("mnuTools", 13019),
    // The guide is never started from here; where it is shown it is greyed.
    {"mnuToolsGuide", "mnuTools", 13020, 0, false, false},
    Item("mnuTools", "mnuToolsBasic", 13021),
    Item("mnuTools", "mnuToolsCreateTextFile", 13022),
    Item("mnuTools", "mnuToolsConfigureHomeAway", 13023),
    Item("mnuTools", "mnuToolsConfigureAlarmTypes", 13024),
    Item("mnuTools", "mnuToolsChangePasswords", 13025),
    // The configuration against a file, the unit or a backup, and the backups themselves.
    Separator("mnuTools", "mnuToolsCompareDelimiter"),
    Item("mnuTools", "mnuToolsCompare", 31601),
    Item("mnuTools", "mnuToolsCompareUnit", 31602),
    Item("mnuTools", "mnuToolsBackups", 31603),
    Menu("mnuHelp", 13026),
    Item("mnuHelp", "mnuHelpBS8521LocationCodes", 13028),
    Item("mnuHelp", "mnuHelpTT92LocationCodes", 13029),
    Separator("mnuHelp", "mnuHelpDelimiter"),
    Item("mnuHelp", "mnuHelpAbout", 13027),
};

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const EditorMenuItem> EditorMenuItems() { return kItems; }

// Empty names are rejected first, because every unnamed separator has an empty name and would
// otherwise match.
bool IsEditorMenuItem(std::string_view name) {
  return !name.empty() &&
         std::any_of(std::begin(kItems), std::end(kItems),
                     [name](const EditorMenuItem& item) { return item.name == name; });
}

}  // namespace vyn
