/*
 * Builds the PDF record of a configuration file, writes it to the path given by -o and prints that
 * path on stdout. The arguments are checked first, including --copies. The image is then loaded
 * and marked as an opened file, with its reference copy set equal to the working copy. The output
 * path is refused if it is the input file itself or fails CheckOutput, and both checks come before
 * the data folder is prepared. The record inputs start from the editor's values, --id-number and
 * --source override them, and VynPrint renders them using the settings file and the installation
 * folder.
 */
#include <filesystem>
#include <system_error>

#include "cli/arg_values.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/image_source.h"
#include "cli/record_output.h"
#include "core/app/startup.h"
#include "core/files/path_text.h"
#include "core/image/vyn_data.h"
#include "core/reports/record/record_dates.h"
#include "core/reports/record/vyn_print.h"
#include "core/strings/string_table.h"
#include "platform/xdg_folders.h"

namespace vyn::cli {

// The record the editor would print for a configuration opened from FILE, as a PDF file. The
// settings file comes from the program data folder, the logo from the delivered files.
int RunRecord(const CommandContext& context, const Args& args, std::ostream& out,
              std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"-o", "--id-number", "--source", "--copies"}, {}, error);
  // copies starts at 1, so a command without --copies passes the check below. A bad --copies only
  // sets error, and the usage error then comes from the shared check.
  std::optional<int> copies = 1;
  if (parsed && parsed->Has("--copies")) {
    copies = CopiesArg(parsed->Option("--copies"));
    if (!copies) error = "--copies takes a whole number from 1 to " + std::to_string(kMostCopies);
  }
  if (!parsed || parsed->positional.size() != 1 || !parsed->Has("-o") || !copies) {
    // A parser error or a copies error is kept. The missing -o message is used only when no other
    // error is set.
    if (error.empty() && parsed && !parsed->Has("-o")) error = "-o OUT.pdf is missing";
    return UsageError(context, err, error);
  }
  const std::string& file = parsed->positional[0];
  const std::string path = parsed->Option("-o");
  VynData data;
  if (!LoadImage("record", file, data.WorkingImage, data.ShortLayout, err)) return kExitFailure;
  data.Origin = ImageOrigin::OpenedFile;
  data.FileName = file;
  data.ReferenceImage = data.WorkingImage;
  // With ec, equivalent returns false instead of throwing when a path does not exist yet, so a new
  // output file passes this check.
  std::error_code ec;
  // The record must never take the place of the configuration it shows.
  if (std::filesystem::equivalent(file, path, ec)) {
    err << "vynctl record: " << PrintablePath(path) << ": is the configuration file itself\n";
    return kExitUsage;
  }
  if (!CheckOutput("record", path, err)) return kExitFailure;

  const StringTable& strings = StringTable::Builtin();
  const LocaleDateTexts dates;
  RecordInputs inputs = EditorRecordInputs(data, strings, dates);
  if (parsed->Has("--id-number")) {
    inputs.IdNumber = parsed->Option("--id-number");
    // The title is derived from the given id number, so the title changes together with the id
    // number.
    inputs.RecordTitle = RecordTitleFor(inputs.IdNumber, strings);
  }
  if (parsed->Has("--source")) inputs.SourceText = parsed->Option("--source");
  inputs.Copies = *copies;

  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  const std::string settings_file = (*data_folder / kSettingsFileName).string();
  VynPrint print(strings, settings_file, InstallationFolder(ExecutableFolder()), dates);
  print.SetInputs(inputs);
  const std::string pdf = RenderRecordPdf("record", print, data);
  if (!SaveFile("record", path, pdf, err)) return kExitFailure;
  out << PrintablePath(path) << "\n";
  return kExitOk;
}

}  // namespace vyn::cli
