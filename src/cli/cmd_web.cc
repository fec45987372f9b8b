// The web commands: reading the image from the unit and writing an image file to the unit
// through the configuration server, with the same exchange and editor commands as the
// programmer's "(Web)" menu items.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/arg_values.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/image_source.h"
#include "cli/interrupts.h"
#include "cli/read_hooks.h"
#include "cli/web_session.h"
#include "core/app/startup.h"
#include "core/backup/unit_backups.h"
#include "core/editor/form/headless_editor.h"
#include "core/files/file_checks.h"
#include "core/files/path_text.h"
#include "core/image/image_file.h"
#include "core/image/list_tables.h"
#include "core/link/image_editor_hooks.h"
#include "core/server/server_settings.h"
#include "core/server/socket_event_pump.h"
#include "core/server/web_commands.h"
#include "core/settings/text_encoding.h"
#include "core/strings/edition.h"
#include "core/strings/string_table.h"
#include "platform/steady_clock.h"
#include "platform/udp_socket.h"

namespace vyn::cli {
namespace {

// Compared with password.size(), which counts the UTF-8 bytes as given before the conversion to
// Windows-1252, so a password with non-ASCII characters reaches the limit with fewer than 32
// characters.
constexpr std::size_t kMaxEntryLength = 32;  // as the dialog's boxes take them

// Checks the options in a fixed order (serial, password, country, local port) and stops at the
// first bad one, with its message in `error`; fields filled before that failure stay filled in
// `setup`.
bool ParseSetup(const ParsedArgs& parsed, WebSetup& setup, std::string& error) {
  const std::string serial = parsed.Option("--serial");
  // The messages name the unit by its number as a 32-bit signed integer: a larger one would
  // address unit 0.
  if (!WebSerialArg(serial)) {
    error = "--serial takes the unit's serial number (0 to " + std::to_string(kLargestSerial) + ")";
    return false;
  }
  const std::string password = parsed.Option("--password");
  // The option must be present, but an empty value passes this check.
  if (!parsed.Has("--password") || password.size() > kMaxEntryLength) {
    error = "--password takes the server password (at most 32 characters)";
    return false;
  }
  setup.entries.serial = serial;
  setup.entries.password = Utf8ToWindows1252(password);
  // The edition's default country is used unless --country is given.
  setup.entries.country = DefaultCountryEntry(EditionName(StringTable::Builtin()));
  if (parsed.Has("--country")) {
    const std::optional<int> country = CountryArg(parsed.Option("--country"));
    if (!country) {
      error = "--country takes 0 to 5";
      return false;
    }
    setup.entries.country = *country;
  }
  if (parsed.Has("--local-port")) {
    const std::optional<std::uint16_t> port = PortArg(parsed.Option("--local-port"));
    if (!port) {
      error = "--local-port takes 1 to 65535";
      return false;
    }
    setup.local_port = *port;
  }
  return true;
}

}  // namespace

// The server text comes from --server, then from the environment variable, then from the settings
// file inside ConfiguredServer. An empty --server counts as absent, so the environment is still
// consulted. On failure the message quotes the text that was rejected: the override if there was
// one, otherwise the host read from the settings.
bool ResolveServer(const ParsedArgs& parsed, const VynIni& settings, WebSetup& setup,
                   std::string& error) {
  std::string override_text = parsed.Option("--server");
  if (override_text.empty()) {
    const char* environment = std::getenv(kServerEnvironmentVariable);
    if (environment != nullptr) override_text = environment;
  }
  const std::optional<ServerAddress> server = ConfiguredServer(settings, override_text);
  if (!server) {
    error = "'" +
            (override_text.empty() ? settings.ReadText(kServerSection, kServerHostKey)
                                   : override_text) +
            "' is not HOST or HOST:PORT";
    return false;
  }
  setup.server = *server;
  return true;
}

namespace {

// The end of an exchange that no box reported.
void ReportEnd(const CommandContext& context, ExchangeEnd end, std::ostream& err) {
  // Only these four ends print a line; any other end, success included, returns at the default
  // without output.
  const char* text = nullptr;
  switch (end) {
    case ExchangeEnd::kCancelled:
      text = "the exchange was cancelled";
      break;
    case ExchangeEnd::kNoAnswer:
      text = "no answer from the server within 300 s";
      break;
    case ExchangeEnd::kInterrupted:
      text = "the server's replies ended the exchange";
      break;
    case ExchangeEnd::kStopped:
      text = "the exchange was stopped; the server was told to cancel it";
      break;
    default:
      return;
  }
  err << "vynctl " << context.command << ": " << text << "\n";
}

// The exit code of an editor's web command.
int ExitOf(WebCommandResult result, const WebRun& run) {
  // Only a cancelled command reports the end that the exchange left in RunWithExchange's `end`;
  // kDone gives kExitOk, and every other result gives kExitFailure with no message here.
  if (result == WebCommandResult::kCancelled) run.report_end();
  return result == WebCommandResult::kDone ? kExitOk : kExitFailure;
}

}  // namespace

// With no data folder, BackupFolder keeps the Session's own default.
Session BackupSession(const WebSetup& setup) {
  Session session;
  if (!setup.data_folder.empty()) {
    session.BackupFolder = (setup.data_folder / kBackupFolderName).string();
  }
  return session;
}

// Binds the local port before anything else, so a busy port fails the command before any message
// is sent. The command gets a WebRun of three parts: the editor's web context, a function that
// runs one exchange and records how it ended, and a function that reports that end.
int RunWithExchange(const CommandContext& context, const WebSetup& setup, VynData& data,
                    Session& session, const std::function<int(const WebRun&)>& command,
                    std::ostream& err) {
  UdpSocket socket;
  if (!socket.Bind(setup.local_port)) {
    err << "vynctl " << context.command << ": local UDP port " << setup.local_port
        << " is in use or cannot be opened\n";
    return kExitFailure;
  }
  // Must come before the ServerExchange is built, which takes session.MessageCounterStart as its
  // counter start.
  SeedMessageCounter(session);
  SteadyClock clock;
  ServerExchange exchange(socket, clock, StringTable::Builtin(), session.MessageCounterStart);
  // The status texts are the exchange's progress: shown unless --quiet.
  StderrPrompter prompter(context.command, err, !context.options.quiet);
  ExchangeInterrupts interrupts;
  // The pump's callback turns a Ctrl+C press into the exchange's stop request or a Cancel. It
  // returns true only for Cancel; a stop press returns false after RequestStop.
  SocketEventPump pump(exchange, [&] {
    switch (interrupts.Take()) {
      case ExchangeInterrupts::Press::kStop:
        exchange.RequestStop();
        return false;
      case ExchangeInterrupts::Press::kCancel:
        if (!context.options.quiet) {
          err << "vynctl " << context.command
              << ": Cancel (Ctrl+C again within 2 s stops the exchange at once)\n";
        }
        return true;
      case ExchangeInterrupts::Press::kNone:
        break;
    }
    return false;
  });
  // Stays kCancelled if report_end is called without the exchange having run.
  ExchangeEnd end = ExchangeEnd::kCancelled;
  const WebCommandContext web{data, exchange, prompter, StringTable::Builtin(), &session};
  const int exit = command({web,
                            [&] {
                              end = exchange.Run(setup.entries, setup.server, prompter, pump);
                              return end == ExchangeEnd::kSucceeded;
                            },
                            [&] { ReportEnd(context, end, err); }});
  // Printed only with --verbose, after the command ends, whatever its exit code.
  if (exchange.foreign_datagrams() > 0 && context.options.verbose) {
    err << "vynctl " << context.command << ": " << exchange.foreign_datagrams()
        << " datagrams from addresses other than the server's were ignored\n";
  }
  return exit;
}

// value_options is taken by value so the five web options can be added to the caller's set. The
// positional count must match exactly. Any failure prints the usage error and returns nullopt,
// which callers turn into kExitUsage.
std::optional<ParsedArgs> ParseWebArgs(const CommandContext& context, const Args& args,
                                       std::set<std::string> value_options,
                                       const std::set<std::string>& flags, std::size_t positional,
                                       WebSetup& setup, std::ostream& err) {
  value_options.insert({"--serial", "--password", "--country", "--server", "--local-port"});
  std::string error;
  std::optional<ParsedArgs> parsed = ParseArgs(args, value_options, flags, error);
  if (!parsed || parsed->positional.size() != positional || !ParseSetup(*parsed, setup, error)) {
    UsageError(context, err, error);
    return std::nullopt;
  }
  return parsed;
}

int RunWebRead(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  WebSetup setup;
  const std::optional<ParsedArgs> parsed =
      ParseWebArgs(context, args, {"-o", "--values"}, {}, 0, setup, err);
  if (!parsed) return kExitUsage;
  if (!parsed->Has("-o")) return UsageError(context, err, "-o OUT is missing");
  const std::string out_path = parsed->Option("-o");
  // A whole exchange, with the installer at the unit, must not end in an output that cannot be
  // written.
  if (!CheckOutput(context.command, out_path, err)) return kExitFailure;
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  setup.data_folder = *data_folder;
  const VynIni settings((*data_folder / kSettingsFileName).string());
  std::string error;
  if (!ResolveServer(*parsed, settings, setup, error)) return UsageError(context, err, error);

  // The load validation checks list values against the settings file.
  const VynIni values(parsed->Has("--values") ? parsed->Option("--values") : settings.FileName());
  ListTables lists(values);
  ListMembership in_list = lists.Membership();
  if (!values.Exists()) {
    err << "vynctl " << context.command << ": settings file " << PrintablePath(values.FileName())
        << " not found; list values are not checked\n";
    // A missing file gives a membership test that accepts every byte, so the read is not refused
    // for lack of lists.
    in_list = [](const FieldInfo&, std::uint8_t) { return true; };
  }
  VynData data;
  Session session = BackupSession(setup);
  const int exit = RunWithExchange(
      context, setup, data, session,
      [&](const WebRun& run) {
        const ReadHooks hooks(data, in_list, values);
        return ExitOf(CommReadWeb(run.web, hooks.hooks(), run.exchange), run);
      },
      err);
  // A failed or cancelled exchange returns here with OUT left as it was.
  if (exit != kExitOk) return exit;
  // Only a whole image, every window with its check byte, replaces the file, in one step.
  if (SaveImage(context.command, out_path, data.WorkingImage, err)) return kExitOk;
  // The unit's image is not lost: it is in the backup made after the exchange.
  if (!session.LastBackup.empty()) {
    err << "vynctl " << context.command << ": the image read through the server is saved in "
        << PrintablePath(session.LastBackup) << "\n";
  }
  return kExitFailure;
}

// Nothing is written locally, so, unlike RunWebRead, there is no output check before the exchange.
int RunWebWrite(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  WebSetup setup;
  const std::optional<ParsedArgs> parsed =
      ParseWebArgs(context, args, {"--sip-dir"}, {}, 1, setup, err);
  if (!parsed) return kExitUsage;
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return kExitFailure;
  setup.data_folder = *data_folder;
  const VynIni settings((*data_folder / kSettingsFileName).string());
  std::string error;
  if (!ResolveServer(*parsed, settings, setup, error)) return UsageError(context, err, error);

  VynData data;
  // Fills both the working image and ShortLayout, which the editor's Load below uses.
  if (!LoadImage(context.command, parsed->positional[0], data.WorkingImage, data.ShortLayout,
                 err)) {
    return kExitFailure;
  }
  // FileName and Origin are set before editor.Load, so the editor sees the data as an opened file.
  data.FileName = parsed->positional[0];
  data.Origin = ImageOrigin::OpenedFile;
  // The image goes through the editor as opening the file in the window would take it, so the
  // server gets the bytes the window would send.
  StderrPrompter editor_prompter(context.command, err, context.options.verbose);
  HeadlessEditor editor(StringTable::Builtin(), settings, editor_prompter, 0);
  editor.Load(data);
  // The SIP number lists lie in the program data folder unless --sip-dir names another.
  const std::filesystem::path sip_dir =
      parsed->Has("--sip-dir") ? std::filesystem::path(parsed->Option("--sip-dir")) : *data_folder;
  Session session = BackupSession(setup);
  return RunWithExchange(
      context, setup, data, session,
      [&](const WebRun& run) {
        // editor.Hooks(data) lets CommWriteWeb take the bytes through the loaded editor rather
        // than straight from data.WorkingImage.
        return ExitOf(CommWriteWeb(run.web, editor.Hooks(data), sip_dir, run.exchange), run);
      },
      err);
}

}  // namespace vyn::cli
