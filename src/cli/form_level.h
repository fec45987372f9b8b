#pragma once

// --level of the commands that run the editor's pages (form, set, diff --form): the access
// level the editor is entered with.

#include <optional>
#include <ostream>

#include "cli/args.h"
#include "cli/common_options.h"

namespace vyn::cli {

inline constexpr int kDefaultFormLevel = 6;

// The level of --level (2 to 6), else kDefaultFormLevel; nullopt after the usage message for
// any other value.
std::optional<int> LevelOption(const CommandContext& context, const ParsedArgs& parsed,
                               std::ostream& err);

}  // namespace vyn::cli
