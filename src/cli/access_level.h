#pragma once

// The access level a command's --password grants, as the password prompt grants it when the
// editor is entered.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/common_options.h"

namespace vyn::cli {

// The level of `password` from the password store of `data_folder`; nullopt after a message on
// `err` when it grants none (a wrong password, or a store that cannot be read).
std::optional<int> AccessLevelOfPassword(const CommandContext& context,
                                         const std::filesystem::path& data_folder,
                                         const std::string& password, std::ostream& err);

}  // namespace vyn::cli
