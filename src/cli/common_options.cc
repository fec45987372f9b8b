/*
 * Shared helpers for every vynctl command: a usage-error printer, a parser for a command's own
 * words that demands an exact number of positional arguments, the lookup and preparation of the
 * program data folder, and the help text of the common options. ParseCommandArgs and
 * PreparedDataFolder both report a failure on `err` themselves and return nullopt, so a caller
 * only has to check the optional and return. The data folder comes from --data-dir first, else
 * from the XDG/HOME environment, and is prepared before it is handed back.
 */
#include "cli/common_options.h"

#include <cstdlib>

#include "cli/commands.h"
#include "core/app/startup.h"
#include "core/files/path_text.h"
#include "core/strings/string_table.h"
#include "platform/xdg_folders.h"

namespace vyn::cli {

// The error line is skipped when `error` is empty, so only the synopsis is printed; returning
// kExitUsage lets a caller write `return UsageError(...)`.
int UsageError(const CommandContext& context, std::ostream& err, const std::string& error) {
  if (!error.empty()) err << "vynctl " << context.command << ": " << error << "\n";
  err << "usage: vynctl " << context.usage << "\n";
  return kExitUsage;
}

std::optional<ParsedArgs> ParseCommandArgs(const CommandContext& context,
                                           const std::vector<std::string>& args,
                                           const std::set<std::string>& value_options,
                                           const std::set<std::string>& flags,
                                           std::size_t positional, std::ostream& err) {
  std::string error;
  std::optional<ParsedArgs> parsed = ParseArgs(args, value_options, flags, error);
  // A successful parse with the wrong positional count is handled like a parse error. In that case
  // `error` is still empty, so only the usage line is printed: with `positional` 1 and two words
  // given, the output is just "usage: vynctl ...".
  if (parsed && parsed->positional.size() == positional) return parsed;
  UsageError(context, err, error);
  return std::nullopt;
}

std::optional<std::filesystem::path> PreparedDataFolder(const CommandContext& context,
                                                        std::ostream& err) {
  std::string folder;
  if (context.options.data_dir) {
    folder = *context.options.data_dir;
  } else {
    // The getenv results may be null when a variable is unset; they are passed on as they come.
    folder = UserProgramDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                   StringTable::Builtin());
  }
  // An empty folder, whether from the lookup or from an empty --data-dir, stops the command before
  // any preparation is attempted.
  if (folder.empty()) {
    err << "vynctl " << context.command
        << ": no data folder: HOME and XDG_DATA_HOME are not set; name one with --data-dir\n";
    return std::nullopt;
  }
  // The preparation is given the installation folder derived from the executable's own folder and
  // the program's file version. Only `ready`, `problem` and `replaced` of its result are read
  // here.
  const DataFolderPreparation prepared = PrepareProgramDataFolder(
      folder, InstallationFolder(ExecutableFolder()), ProgramFileVersion());
  if (!prepared.ready) {
    err << "vynctl " << context.command << ": data folder " << PrintablePath(prepared.problem)
        << "\n";
    return std::nullopt;
  }
  // On success the preparation is silent unless --verbose is given; with it, the folder and every
  // replaced file with its backup are listed.
  if (context.options.verbose) {
    err << "vynctl " << context.command << ": data folder " << PrintablePath(folder) << "\n";
    for (const ReplacedFile& replaced : prepared.replaced) {
      err << "vynctl " << context.command << ": data folder: " << replaced.file
          << " was replaced by the delivered copy; the previous file is kept as "
          << PrintablePath(replaced.backup) << "\n";
    }
  }
  // The folder is returned as it was given, not resolved, so a relative --data-dir stays relative.
  return std::filesystem::path(folder);
}

void PrintCommonOptionsHelp(std::ostream& out) {
  // The text names the options and device commands by hand, so it must be changed together with
  // SplitCommonOptions and the command list.
  out << "common options (before or after the command):\n"
         "  --data-dir DIR    the program data folder with Values.ini, Default.bin and\n"
         "                    VynLng.tbl; default the programmer's own (below $XDG_DATA_HOME,\n"
         "                    else ~/.local/share). A missing folder is created and filled as\n"
         "                    the programmer's start-up does.\n"
         "  --port ftdi|tty|PATH\n"
         "                    the Zix: its FTDI adapter (ftdi), that adapter's ttyUSB device\n"
         "                    (tty) or a serial device (default $VYN_ZIX_PORT, else ftdi)\n"
         "  --trace FILE      record every exchange with the Zix (default $VYN_ZIX_TRACE)\n"
         "  --verbose         status texts of the device commands and the data folder used\n"
         "  --quiet           no status texts or progress bar (on a terminal the device\n"
         "                    commands show both on stderr by default)\n"
         "  --help            this text; after a command, that command's options\n"
         "  --version         the program's version\n"
         "Every command accepts these; --port and --trace are used by the commands that talk\n"
         "to the unit (zix-version, read, write, firmware, basic-write, basic-read, learn,\n"
         "tx-info, wizard).\n";
}

}  // namespace vyn::cli
