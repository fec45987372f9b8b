// The basic programming commands: a prepared configuration written with the client's ID number,
// and the unit read for its printed record, through the Zix or the configuration server, with
// the flows of the basic programming windows.

#include <filesystem>
#include <memory>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/image_source.h"
#include "cli/interrupts.h"
#include "cli/record_output.h"
#include "cli/web_session.h"
#include "core/app/startup.h"
#include "core/backup/unit_backups.h"
#include "core/files/path_text.h"
#include "core/files/replace_file.h"
#include "core/guided/basic_programming.h"
#include "core/reports/record/record_dates.h"
#include "core/reports/record/vyn_print.h"
#include "core/strings/string_table.h"
#include "platform/xdg_folders.h"

namespace vyn::cli {
namespace {

constexpr char kWebFlag[] = "--web";

int ExitOf(BasicResult result) { return result == BasicResult::kDone ? kExitOk : kExitFailure; }

bool WantsWeb(const Args& args) {
  for (const std::string& word : args) {
    if (word == kWebFlag) return true;
  }
  return false;
}

// The command's words, with the server's options when --web is among them.
std::optional<ParsedArgs> ParseBasicArgs(const CommandContext& context, const Args& args,
                                         const std::set<std::string>& value_options,
                                         std::set<std::string> flags, std::size_t positional,
                                         WebSetup& setup, std::ostream& err) {
  flags.insert(kWebFlag);
  if (WantsWeb(args)) {
    return ParseWebArgs(context, args, value_options, flags, positional, setup, err);
  }
  return ParseCommandArgs(context, args, value_options, flags, positional, err);
}

std::optional<RadioCodes> RadioCodesNamed(const std::string& name) {
  if (name == "keep") return RadioCodes::kKeepAll;
  if (name == "delete-2-8") return RadioCodes::kDeletePositions2To8;
  if (name == "delete-all") return RadioCodes::kDeleteAll;
  return std::nullopt;
}

// The window's boxes from the command line: what the boxes would refuse is a usage error.
std::optional<BasicWriteInputs> WriteInputs(const ParsedArgs& parsed, std::string& error) {
  BasicWriteInputs inputs;
  inputs.configuration = parsed.positional[0];
  if (!parsed.Has("--id-number")) {
    error = "--id-number N is missing";
    return std::nullopt;
  }
  inputs.id_number = parsed.Option("--id-number");
  if (!IsIdNumberText(inputs.id_number)) {
    error = "--id-number takes at most 16 of 0-9 # * A T W (either case)";
    return std::nullopt;
  }
  const bool simple = parsed.Has("--simple");
  if (simple && (parsed.Has(kWebFlag) || parsed.Has("--pin") || parsed.Has("--radio-codes"))) {
    error = "--web, --pin and --radio-codes belong to the extended window's write, not --simple";
    return std::nullopt;
  }
  const std::string pin = parsed.Option("--pin");
  if (!IsGsmPinText(pin)) {
    error = "--pin takes a PIN of at most four digits";
    return std::nullopt;
  }
  inputs.gsm_pin = EnteredGsmPin(pin);
  if (parsed.Has("--radio-codes")) {
    const std::optional<RadioCodes> codes = RadioCodesNamed(parsed.Option("--radio-codes"));
    if (!codes) {
      error = "--radio-codes takes keep, delete-2-8 or delete-all";
      return std::nullopt;
    }
    inputs.radio_codes = *codes;
  }
  return inputs;
}

// The settings file of the data folder, and the server of the command line or the settings.
bool PrepareWeb(const CommandContext& context, const ParsedArgs& parsed,
                const std::filesystem::path& data_folder, WebSetup& setup, std::ostream& err) {
  setup.data_folder = data_folder;
  std::string error;
  if (ResolveServer(parsed, VynIni((data_folder / kSettingsFileName).string()), setup, error)) {
    return true;
  }
  UsageError(context, err, error);
  return false;
}

}  // namespace

int RunBasicWrite(const CommandContext& context, const Args& args, std::ostream&,
                  std::ostream& err) {
  WebSetup setup;
  const std::optional<ParsedArgs> parsed = ParseBasicArgs(
      context, args, {"--id-number", "--pin", "--radio-codes"}, {"--simple"}, 1, setup, err);
  if (!parsed) return kExitUsage;
  std::string error;
  const std::optional<BasicWriteInputs> inputs = WriteInputs(*parsed, error);
  if (!inputs) return UsageError(context, err, error);
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  const StringTable& strings = StringTable::Builtin();

  VynData data;
  if (parsed->Has(kWebFlag)) {
    if (!PrepareWeb(context, *parsed, *data_folder, setup, err)) return kExitUsage;
    UnitImageLists lists((*data_folder / kSettingsFileName).string());
    Session session = BackupSession(setup);
    return RunWithExchange(
        context, setup, data, session,
        [&](const WebRun& run) {
          const BasicWebContext web{data,    *run.web.session,  run.web.exchange, run.web.prompter,
                                    strings, lists.Membership()};
          const BasicResult result = WriteBasicPlusWeb(web, *inputs, run.exchange, run.exchange);
          if (result == BasicResult::kServerExchangeFailed) run.report_end();
          return ExitOf(result);
        },
        err);
  }

  Session session;
  session.BackupFolder = (*data_folder / kBackupFolderName).string();
  const bool simple = parsed->Has("--simple");
  std::unique_ptr<DeviceLink> device = DeviceLink::Make(context, err);
  if (!device) return kExitFailure;
  StderrPrompter prompter(context.command, err, device->shows_status(), device->progress());
  // The simple window writes the image it loaded when the configuration was selected.
  if (simple && !LoadConfiguration(inputs->configuration, data, prompter, strings)) {
    return kExitFailure;
  }
  NoEventPump pump;
  const DeviceFlowContext flow{data, session,         device->link(), prompter,
                               pump, device->clock(), strings};
  // From the first block written on, Ctrl+C waits for the write and its verification.
  HeldWriteInterrupts interrupts(context.command);
  device->link().SetBeforeBlockWrite([&interrupts] { interrupts.Arm(); });
  const int exit_code =
      ExitOf(simple ? WriteBasic(flow, inputs->id_number, true) : WriteBasicPlus(flow, *inputs));
  return interrupts.Finish(exit_code, err);
}

int RunBasicRead(const CommandContext& context, const Args& args, std::ostream&,
                 std::ostream& err) {
  WebSetup setup;
  const std::optional<ParsedArgs> parsed =
      ParseBasicArgs(context, args, {"-o", "--record"}, {}, 0, setup, err);
  if (!parsed) return kExitUsage;
  if (!parsed->Has("-o")) return UsageError(context, err, "-o OUT is missing");
  const std::string out_path = parsed->Option("-o");
  const std::string record_path = parsed->Option("--record");
  // A whole read of the unit must not end in an output that cannot be written.
  for (const std::string& path : {out_path, record_path}) {
    if (!path.empty() && !CheckOutput(context.command, path, err)) return kExitFailure;
  }
  // Two names of one file (./a.bin and a.bin, a symlink): the record would replace the image.
  const auto target = [](const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = ReplacementTarget(path, error);
    return std::filesystem::weakly_canonical(error ? std::filesystem::path(path) : file, error);
  };
  if (!record_path.empty() && target(record_path) == target(out_path)) {
    return UsageError(context, err, "the record and the image need two files");
  }
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  const StringTable& strings = StringTable::Builtin();
  const std::string settings_file = (*data_folder / kSettingsFileName).string();

  VynData data;
  int exit = kExitFailure;
  std::string backup;  // where the image read is kept besides OUT
  if (parsed->Has(kWebFlag)) {
    if (!PrepareWeb(context, *parsed, *data_folder, setup, err)) return kExitUsage;
    UnitImageLists lists(settings_file);
    Session session = BackupSession(setup);
    exit = RunWithExchange(
        context, setup, data, session,
        [&](const WebRun& run) {
          const BasicWebContext web{data,    *run.web.session,  run.web.exchange, run.web.prompter,
                                    strings, lists.Membership()};
          const BasicResult result = ReadUnitForRecordWeb(web, run.exchange);
          if (result == BasicResult::kServerExchangeFailed) run.report_end();
          return ExitOf(result);
        },
        err);
    backup = session.LastBackup;
  } else {
    Session session;
    session.BackupFolder = (*data_folder / kBackupFolderName).string();
    std::unique_ptr<DeviceLink> device = DeviceLink::Make(context, err);
    if (!device) return kExitFailure;
    StderrPrompter prompter(context.command, err, device->shows_status(), device->progress());
    NoEventPump pump;
    const DeviceFlowContext flow{data, session,         device->link(), prompter,
                                 pump, device->clock(), strings};
    exit = ExitOf(ReadUnitForRecord(flow));
    backup = session.LastBackup;
  }
  if (exit != kExitOk) return exit;
  if (!SaveImage(context.command, out_path, data.WorkingImage, err)) {
    // The unit's image is not lost: it is in the backup made after the read.
    if (!backup.empty()) {
      err << "vynctl " << context.command << ": the image read from the unit is saved in "
          << PrintablePath(backup) << "\n";
    }
    return kExitFailure;
  }
  if (record_path.empty()) return kExitOk;

  // The record as read-and-print prints it: the ID number in the title, read from the unit.
  const LocaleDateTexts dates;
  VynPrint print(strings, settings_file, InstallationFolder(ExecutableFolder()), dates);
  print.SetInputs(UnitRecordInputs(data.WorkingImage, strings));
  return SaveFile(context.command, record_path, RenderRecordPdf(context.command, print, data), err)
             ? kExitOk
             : kExitFailure;
}

}  // namespace vyn::cli
