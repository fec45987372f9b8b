// vynctl wizard: the step-by-step wizard run from a file of answers. Every page the wizard shows
// takes its answers and then Next, as a user would click through the window; the messages the
// pages show go to stderr, and a page that refuses its answers ends the command. The image the
// wizard ends with goes to OUT, and with --program to the unit as the last page writes it.

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include "cli/args.h"
#include "cli/command_wait.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/image_source.h"
#include "cli/interrupts.h"
#include "core/app/startup.h"
#include "core/backup/unit_backups.h"
#include "core/files/file_checks.h"
#include "core/files/path_text.h"
#include "core/guided/wizard_answers.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "platform/xdg_folders.h"

namespace vyn::cli {
namespace {

namespace ws = wizard_state;

// An answers file is a page of text; anything larger is not one.
constexpr std::uintmax_t kMaxAnswersBytes = 1 << 20;

std::string Prefix(const CommandContext& context) { return "vynctl " + context.command + ": "; }

// The answers file read whole, or nullopt after its message.
std::optional<std::string> ReadAnswersFile(const CommandContext& context, const std::string& path,
                                           std::ostream& err) {
  const std::string shown = PrintablePath(path);
  if (const std::string problem = ReadableFileProblem(path); !problem.empty()) {
    err << Prefix(context) << shown << ": cannot be read (" << problem << ")\n";
    return std::nullopt;
  }
  std::error_code error;
  if (std::filesystem::file_size(path, error) > kMaxAnswersBytes || error) {
    err << Prefix(context) << shown << ": not an answers file (larger than 1 MiB)\n";
    return std::nullopt;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    err << Prefix(context) << shown << ": cannot be read\n";
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  // The size was checked, but the file may have grown since: the read stops past the limit.
  while (text.size() <= kMaxAnswersBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, n);
  const bool failed = std::ferror(file) != 0 || text.size() > kMaxAnswersBytes;
  std::fclose(file);
  if (failed) {
    err << Prefix(context) << shown << ": cannot be read\n";
    return std::nullopt;
  }
  return text;
}

bool LearnsThroughTheZix(const std::vector<WizardAnswer>& answers) {
  for (const WizardAnswer& answer : answers) {
    if (answer.value == kLearnAnswer && answer.state == ws::kLearn) return true;
  }
  return false;
}

// The learning buttons answered with "learn", in the order of the file. False after the
// reason the page stops.
bool LearnAnswered(const CommandContext& context, VynWizard& wizard,
                   const std::vector<WizardAnswer>& answers, DeviceLink& device, int timeout_s,
                   const std::string& answers_path, std::ostream& err) {
  for (const WizardAnswer& answer : answers) {
    if (answer.state != ws::kLearn || answer.value != kLearnAnswer) continue;
    const int position = std::stoi(answer.control.substr(std::string("btnLearnRadioCode").size()));
    if (!wizard.form().Get(answer.control).enabled()) {
      err << Prefix(context) << PrintablePath(answers_path) << ": line " << answer.line
          << ": position " << position << " has no transmitter counted\n";
      return false;
    }
    CommandWait wait(context, device, timeout_s, err);
    const LearnOutcome outcome = wizard.LearnRadioCode(position, device.link(), wait.wait());
    switch (outcome.result) {
      case LearnOutcome::Result::kLearned:
        if (!context.options.quiet)
          err << Prefix(context) << "position " << position << ": " << outcome.code << "\n";
        continue;
      case LearnOutcome::Result::kNothingReceived:
        err << Prefix(context) << "position " << position << ": " << wait.EndedBy(timeout_s)
            << "; the Zix's receiver is switched off again\n";
        return false;
      case LearnOutcome::Result::kNotStarted:
        // The page says nothing of it; here it ends the command.
        err << Prefix(context) << "position " << position
            << ": the Zix did not switch its receiver on\n";
        return false;
      case LearnOutcome::Result::kZixNotFound:
        return false;  // said by the flow
    }
  }
  return true;
}

// Answers of pages the way through never showed: a mistake in the file (a list page in the
// one-list mode, say), said rather than ignored.
// Whether every answer for a page before `before` went to a page that was shown; the run only
// goes forward, so a page passed by is never shown later.
bool AllAnswersUsed(const CommandContext& context, const std::vector<WizardAnswer>& answers,
                    const std::set<int>& shown, const std::string& answers_path, std::ostream& err,
                    int before = std::numeric_limits<int>::max()) {
  bool used = true;
  for (const WizardAnswer& answer : answers) {
    if (answer.state >= before || shown.count(answer.state)) continue;
    err << Prefix(context) << PrintablePath(answers_path) << ": line " << answer.line << ": page "
        << answer.state << " was not shown\n";
    used = false;
  }
  return used;
}

}  // namespace

int RunWizard(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  const std::optional<ParsedArgs> parsed =
      ParseCommandArgs(context, args, {"-o", "--default-dir", "--timeout"}, {"--program"}, 1, err);
  if (!parsed) return kExitUsage;
  if (!parsed->Has("-o")) return UsageError(context, err, "-o OUT is missing");
  std::string error;
  const std::optional<int> timeout_s = TimeoutOption(*parsed, error);
  if (!timeout_s) return UsageError(context, err, error);
  const std::string answers_path = parsed->positional[0];
  const std::string out_path = parsed->Option("-o");

  // The answers are checked whole before anything is written.
  const std::optional<std::string> text = ReadAnswersFile(context, answers_path, err);
  if (!text) return kExitFailure;
  const std::optional<std::vector<WizardAnswer>> answers = ParseWizardAnswers(*text, error);
  if (!answers) {
    err << Prefix(context) << PrintablePath(answers_path) << ": " << error << "\n";
    return kExitFailure;
  }
  if (!CheckOutput(context.command, out_path, err)) return kExitFailure;
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  const StringTable& strings = StringTable::Builtin();
  const std::string settings_file = (*data_folder / kSettingsFileName).string();
  const std::string default_directory =
      parsed->Has("--default-dir")
          ? WithoutTrailingSeparator(parsed->Option("--default-dir"))
          : ProgrammerDefaultDirectory(SystemStartupEnvironment({}), strings, settings_file);

  const bool program = parsed->Has("--program");
  std::unique_ptr<DeviceLink> device;
  if (program || LearnsThroughTheZix(*answers)) {
    device = DeviceLink::Make(context, err);
    if (!device) return kExitFailure;
  }
  const bool show_status = device && device->shows_status();
  StderrPrompter prompter(context.command, err, show_status, device ? device->progress() : nullptr);
  // The overwrite question is the save page's only; every other question keeps Cancel.
  const WizardAnswer* overwrite = FindWizardAnswer(*answers, ws::kSave, kOverwriteAnswer);
  const bool replace = overwrite && overwrite->value == "yes";

  VynWizard wizard({strings, prompter, VynIni(settings_file),
                    DefaultConfigurationPath(data_folder->string()),
                    [&default_directory] { return default_directory; }});
  wizard.Start();
  std::set<int> shown;
  while (true) {
    shown.insert(wizard.state());
    if (const std::string refused = ApplyWizardAnswers(wizard, *answers); !refused.empty()) {
      err << Prefix(context) << PrintablePath(answers_path) << ": " << refused << "\n";
      return kExitFailure;
    }
    if (wizard.state() == ws::kLearn && device &&
        !LearnAnswered(context, wizard, *answers, *device, *timeout_s, answers_path, err)) {
      return kExitFailure;
    }
    if (wizard.state() == ws::kProgram) break;
    const int state = wizard.state();
    // The save page writes a file: answers that went nowhere end the run before it does.
    if (state == ws::kSave && !AllAnswersUsed(context, *answers, shown, answers_path, err, state))
      return kExitFailure;
    prompter.ok_cancel_answer =
        state == ws::kSave && replace ? MessageButton::kOk : MessageButton::kCancel;
    const bool moved = wizard.Next();
    prompter.ok_cancel_answer = MessageButton::kCancel;
    if (!moved) {
      err << Prefix(context) << "page " << state << " refuses its answers; "
          << PrintablePath(out_path) << " is not written\n";
      return kExitFailure;
    }
  }
  if (!AllAnswersUsed(context, *answers, shown, answers_path, err)) return kExitFailure;

  if (!program) {
    wizard.EnterIdNumber();
  } else {
    Session session;
    session.BackupFolder = (*data_folder / kBackupFolderName).string();
    NoEventPump pump;
    // From the first block written on, Ctrl+C waits for the write and its verification.
    HeldWriteInterrupts interrupts(context.command);
    device->link().SetBeforeBlockWrite([&interrupts] { interrupts.Arm(); });
    const WizardProgramResult result =
        wizard.ProgramVyn({device->link(), session, pump, device->clock()});
    if (result != WizardProgramResult::kDone) return interrupts.Finish(kExitFailure, err);
    if (!SaveImage(context.command, out_path, wizard.data().WorkingImage, err))
      return interrupts.Finish(kExitFailure, err);
    return interrupts.Finish(kExitOk, err);
  }
  return SaveImage(context.command, out_path, wizard.data().WorkingImage, err) ? kExitOk
                                                                               : kExitFailure;
}

}  // namespace vyn::cli
