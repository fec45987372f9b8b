/*
 * Looks up the level a password grants in the data folder's password store. When it grants none,
 * it writes one line to err that tells an unreadable store apart from a wrong password.
 */
#include "cli/access_level.h"

#include "core/access/password_store.h"
#include "core/app/startup.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"

namespace vyn::cli {

std::optional<int> AccessLevelOfPassword(const CommandContext& context,
                                         const std::filesystem::path& data_folder,
                                         const std::string& password, std::ostream& err) {
  const PasswordStore store(data_folder / kPasswordStoreFileName);
  const int level = store.LevelFor(password);
  // A level of 0 means no grant; any other level is returned without a message.
  if (level != 0) return level;
  // A store that cannot be read is not a wrong password.
  const std::string problem = store.Problem();
  if (!problem.empty()) {
    err << "vynctl " << context.command << ": password store " << store.file().string()
        << " cannot be read (" << problem << ")\n";
  } else {
    err << "vynctl " << context.command << ": " << StringTable::Builtin().Text(msg::kWrongPassword)
        << "\n";
  }
  return std::nullopt;
}

}  // namespace vyn::cli
