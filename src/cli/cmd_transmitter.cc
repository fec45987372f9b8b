// The transmitter commands: learning a transmitter's code through the Zix's radio receiver, and
// reading and writing a transmitter's information, through the same flows as the editor's
// receive and information buttons and the information dialog's OK. Where the dialogs wait for
// the installer to trigger the transmitter, these commands wait up to --timeout seconds, and
// Ctrl+C ends the wait as the abort button does.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/args.h"
#include "cli/command_wait.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/interrupts.h"
#include "core/link/transmitter_flows.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"

namespace vyn::cli {
namespace {

// The parsed command line of a device command with a --timeout; nullopt after the usage
// message.
struct TransmitterArgs {
  ParsedArgs parsed;
  int timeout_s = kDefaultTimeoutSeconds;
};
std::optional<TransmitterArgs> ParseTransmitterArgs(const CommandContext& context, const Args& args,
                                                    const std::set<std::string>& value_options,
                                                    const std::set<std::string>& flags,
                                                    std::size_t positional, std::ostream& err) {
  std::string error;
  std::optional<ParsedArgs> parsed = ParseArgs(args, value_options, flags, error);
  if (parsed && parsed->positional.size() != positional) error = "wrong number of arguments";
  std::optional<int> timeout = parsed ? TimeoutOption(*parsed, error) : std::nullopt;
  if (!parsed || !timeout || parsed->positional.size() != positional) {
    UsageError(context, err, error);
    return std::nullopt;
  }
  return TransmitterArgs{std::move(*parsed), *timeout};
}

// ---- tx-info --set

// What --set changes: only the keys given.
struct InfoChanges {
  std::optional<std::string> interval, limit;
  std::optional<bool> test_alarm, power_save;
};

bool ParseSwitch(const std::string& value, std::optional<bool>& target) {
  if (value != "on" && value != "off") return false;
  target = value == "on";
  return true;
}

// A number as the dialog's box takes it: at most three digits.
bool ParseBoxNumber(const std::string& value, std::optional<std::string>& target) {
  if (value.empty() || value.size() > kInfoBoxLength ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  target = value;
  return true;
}

// "interval=H,limit=N,test-alarm=on|off,power-save=on|off", any of them, each once.
std::optional<InfoChanges> ParseChanges(const std::string& text, std::string& error) {
  InfoChanges changes;
  std::map<std::string, bool> seen;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    start = comma + 1;
    const std::size_t equals = item.find('=');
    const std::string key = item.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    bool ok = equals != std::string::npos && !seen[key];
    seen[key] = true;
    if (ok && key == "interval") {
      ok = ParseBoxNumber(value, changes.interval);
    } else if (ok && key == "limit") {
      ok = ParseBoxNumber(value, changes.limit);
    } else if (ok && key == "test-alarm") {
      ok = ParseSwitch(value, changes.test_alarm);
    } else if (ok && key == "power-save") {
      ok = ParseSwitch(value, changes.power_save);
    } else {
      ok = false;
    }
    if (!ok) {
      error =
          "--set takes interval=H,limit=N,test-alarm=on|off,power-save=on|off (numbers of "
          "at most 3 digits, each key once), not '" +
          item + "'";
      return std::nullopt;
    }
  }
  return changes;
}

// The changes made as the user makes them in the dialog: the test alarm box first (its click
// enables or disables the rest), then the boxes; a control the dialog shows disabled or hidden
// refuses its change. Empty, or the reason of the refusal.
std::string ApplyChanges(const InfoChanges& changes, TransmitterInfoDialog& dialog) {
  if (changes.test_alarm) {
    dialog.test_alarm = *changes.test_alarm;
    TestAlarmFunctionClicked(dialog);
  }
  if ((changes.interval || changes.limit) && !dialog.settings_enabled)
    return "the interval and the limit cannot be changed while the test alarm function is off";
  if (changes.interval) dialog.interval = *changes.interval;
  if (changes.limit) dialog.limit = *changes.limit;
  if (changes.power_save) {
    if (!dialog.power_save_visible) return "this transmitter's version has no power save mode";
    if (!dialog.power_save_enabled)
      return "the power save mode cannot be changed while the test alarm function is off";
    dialog.power_save = *changes.power_save;
    TestAlarmFunctionClicked(dialog);
  }
  return {};
}

// ---- tx-info output

// The version as the dialog shows it, with anything but letters, digits and the point shown
// as "?": a damaged record never puts control characters or quotes into the output.
std::string PrintableVersion(const std::string& version) {
  std::string shown;
  for (const char c : version)
    shown += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '?';
  return shown;
}

void PrintInfo(const TransmitterInfoDialog& dialog, bool json, std::ostream& out) {
  const auto on_off = [json](bool on) -> std::string {
    if (json) return on ? "true" : "false";
    return on ? "on" : "off";
  };
  std::vector<std::pair<std::string, std::string>> fields = {
      {"interval", std::to_string(InfoBoxNumber(dialog.interval))},
      {"limit", std::to_string(InfoBoxNumber(dialog.limit))},
      {"test-alarm", on_off(dialog.test_alarm)},
  };
  if (dialog.power_save_visible) fields.emplace_back("power-save", on_off(dialog.power_save));
  fields.emplace_back("user-alarms", std::to_string(InfoBoxNumber(dialog.user_alarm_count)));
  const std::string version = PrintableVersion(dialog.version);
  fields.emplace_back("version", json ? "\"" + version + "\"" : version);
  if (!json) {
    for (const auto& [name, value] : fields) out << name << ": " << value << "\n";
    return;
  }
  out << "{";
  for (std::size_t i = 0; i < fields.size(); ++i)
    out << (i ? ", " : "") << "\"" << fields[i].first << "\": " << fields[i].second;
  out << "}\n";
}

}  // namespace

int RunLearn(const CommandContext& context, const Args& args, std::ostream& out,
             std::ostream& err) {
  const std::optional<TransmitterArgs> parsed =
      ParseTransmitterArgs(context, args, {"--timeout"}, {}, 0, err);
  if (!parsed) return kExitUsage;
  std::unique_ptr<DeviceLink> device = DeviceLink::Make(context, err);
  if (!device) return kExitFailure;
  const StringTable& strings = StringTable::Builtin();
  StderrPrompter prompter(context.command, err, device->shows_status());
  CommandWait wait(context, *device, parsed->timeout_s, err);

  const LearnOutcome outcome = LearnTransmitter({device->link(), prompter, strings, wait.wait()},
                                                strings.Text(msg::kWaitingForTransmitter));
  switch (outcome.result) {
    case LearnOutcome::Result::kLearned:
      out << outcome.code << "\n";
      return kExitOk;
    case LearnOutcome::Result::kNotStarted:
      // The window has only its status line for it; here it is the command's failure.
      prompter.ShowMessage(MessageKind::kError, strings.Text(msg::kZixNotFound),
                           MessageButtons::kOk);
      return kExitFailure;
    case LearnOutcome::Result::kNothingReceived:
      err << "vynctl " << context.command << ": " << wait.EndedBy(parsed->timeout_s)
          << "; the Zix's receiver is switched off again\n";
      return kExitFailure;
    case LearnOutcome::Result::kZixNotFound:
      break;
  }
  return kExitFailure;
}

int RunTxInfo(const CommandContext& context, const Args& args, std::ostream& out,
              std::ostream& err) {
  const std::optional<TransmitterArgs> parsed =
      ParseTransmitterArgs(context, args, {"--timeout", "--set"}, {"--json"}, 1, err);
  if (!parsed) return kExitUsage;
  std::optional<InfoChanges> changes;
  if (parsed->parsed.Has("--set")) {
    std::string error;
    changes = ParseChanges(parsed->parsed.Option("--set"), error);
    if (!changes) return UsageError(context, err, error);
    if (parsed->parsed.Has("--json")) return UsageError(context, err, "--json lists, --set writes");
  }
  std::unique_ptr<DeviceLink> device = DeviceLink::Make(context, err);
  if (!device) return kExitFailure;
  const StringTable& strings = StringTable::Builtin();
  StderrPrompter prompter(context.command, err, device->shows_status());
  CommandWait wait(context, *device, parsed->timeout_s, err);
  const TransmitterFlowContext flow{device->link(), prompter, strings, wait.wait()};

  // The record first, as the dialog reads it; its position in the prompts is the code.
  const std::string code = parsed->parsed.positional[0];
  std::string shown_code = code;
  for (char& c : shown_code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TransmitterInfoDialog dialog;
  const InfoReadOutcome read = ReadTransmitterInfo(flow, device->link(), code, shown_code, dialog);
  if (read.result != InfoReadOutcome::Result::kRead) {
    if (const std::string ended = wait.EndedBy(parsed->timeout_s); !ended.empty())
      err << "vynctl " << context.command << ": " << ended << "\n";
    return kExitFailure;
  }
  if (!changes) {
    PrintInfo(dialog, parsed->parsed.Has("--json"), out);
    return kExitOk;
  }
  if (const std::string refused = ApplyChanges(*changes, dialog); !refused.empty()) {
    err << "vynctl " << context.command << ": " << refused << "; nothing was written\n";
    return kExitFailure;
  }
  const InfoWriteOutcome written = WriteTransmitterInfo(flow, dialog);
  if (written.result == InfoWriteOutcome::Result::kWritten) return kExitOk;
  if (const std::string ended = wait.EndedBy(parsed->timeout_s); !ended.empty())
    err << "vynctl " << context.command << ": " << ended << "\n";
  return kExitFailure;
}

}  // namespace vyn::cli
