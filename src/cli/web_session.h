#pragma once

// What the commands that run a server exchange share: the entries and the server from the
// command line, and one run of the exchange on the bound local endpoint with Ctrl+C as Cancel.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/image/vyn_data.h"
#include "core/server/server_exchange.h"
#include "core/server/web_commands.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"

namespace vyn::cli {

// What the commands take from their command line and the data folder.
struct WebSetup {
  ExchangeEntries entries;
  ServerAddress server;
  std::uint16_t local_port = kExchangeLocalPort;
  std::filesystem::path data_folder;
};

// The command's words with --serial, --password, --country, --server and --local-port besides
// `value_options` and `flags`; nullopt after the usage message when they do not fit.
std::optional<ParsedArgs> ParseWebArgs(const CommandContext& context, const Args& args,
                                       std::set<std::string> value_options,
                                       const std::set<std::string>& flags, std::size_t positional,
                                       WebSetup& setup, std::ostream& err);

// The server of --server, else $VYN_SERVER, else the settings file's.
bool ResolveServer(const ParsedArgs& parsed, const VynIni& settings, WebSetup& setup,
                   std::string& error);

// One web command's run: the editor's view of the exchange, the exchange run with the command
// line's entries (as the dialog's OK), and the report of how it ended when no box said so.
struct WebRun {
  const WebCommandContext& web;
  ExchangeDialog exchange;
  std::function<void()> report_end;
};

// The session of one command: the images read or sent through the server are backed up in the
// data folder's backups, as those of the Zix.
Session BackupSession(const WebSetup& setup);

// Binds the local endpoint and runs `command` with the exchange in `session`; its exit code.
// Ctrl+C is one press of Cancel, a second within 2 s (or SIGTERM) stops the exchange at once.
int RunWithExchange(const CommandContext& context, const WebSetup& setup, VynData& data,
                    Session& session, const std::function<int(const WebRun&)>& command,
                    std::ostream& err);

}  // namespace vyn::cli
