#pragma once

// The editor's commands that compare its configuration with another one and restore a backup,
// without a window: the other side read from a file, a backup or the unit (never into the
// editor's image), the comparison over scratch editors, and a backup opened into the editor as
// an image read from the unit. Messages go through the Prompter, file choices through the
// FileChooser, so the window and vynctl run the same steps.

#include <cstdint>
#include <optional>
#include <string>

#include "core/backup/unit_backups.h"
#include "core/editor/compare/configuration_comparison.h"
#include "core/editor/file_commands.h"
#include "core/link/device_flows.h"

namespace vyn {

// The other side of a comparison and how its column is headed: the file's name, the backup's
// name, or 13909 "aus VYN IP/GSM ausgelesen" for the unit.
struct ComparedSource {
  ComparedImage side;
  std::string title;
};

// Reads a configuration file or a backup; one of the wrong size, unreadable, not a file or gone
// gives message 15010 with the file and the cause, as Open shows it, and nullopt.
std::optional<ComparedSource> ReadComparedFile(Prompter& prompter, const StringTable& strings,
                                               const std::string& path);

// The open dialog of Open, then the chosen file as above; nullopt when cancelled or unreadable.
std::optional<ComparedSource> ChooseComparedFile(const FileCommandContext& context);

// The unit's image, read as the editor reads it (the Zix, its version, the readiness, the memory
// kind, the backup of the read, the flow's messages, 15023 for a value the editor cannot show),
// into `context.data`, a scratch holder that is never the editor's: it starts as `start` (the
// editor's pages), so bytes beyond a smaller unit memory are the editor's own. The box 13805 is
// left out, since the comparison follows at once; the status line still says it. Without
// `check_values` (a settings file that cannot serve the lists) no value is checked. Nullopt when
// the read failed (after the flow's message).
std::optional<ComparedSource> ReadUnitForComparison(const DeviceFlowContext& context,
                                                    const ComparisonSetup& setup,
                                                    const ParameterImage& start,
                                                    bool check_values = true);

// "%s Unterschiede" or "1 Unterschied".
std::string DifferenceCountText(const StringTable& strings, std::size_t count);

// A backup into the editor as the read it was made from: origin ReadFromUnit (so Save runs Save
// As and the backup is never written over), no file name, ReferenceImage, the pages loaded
// (15023 for a value they cannot show) and the title. A backup that cannot be read leaves the
// editor as it was, after message 15010 with the file and the cause; false then.
bool OpenBackup(const FileCommandContext& context, const EditorHooks& hooks,
                const std::string& path);

// The serial number the backups of the configuration shown in the serial number box are filed
// under; nullopt for a text that is no serial number (0 to 16777215).
std::optional<std::uint32_t> SerialOfText(const std::string& text);

}  // namespace vyn
