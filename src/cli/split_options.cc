// Taking the common options out of a command line: pure text work, apart from the rest of
// common_options.cc so the argument fuzz target can run it without the platform.

#include "cli/common_options.h"

namespace vyn::cli {

bool SplitCommonOptions(const std::vector<std::string>& words, CommonOptions& options,
                        std::vector<std::string>& rest, std::string& error) {
  const struct {
    const char* name;
    std::optional<std::string> CommonOptions::*value;
  } kValueOptions[] = {{kDataDirOption, &CommonOptions::data_dir},
                       {kPortOption, &CommonOptions::port},
                       {kTraceOption, &CommonOptions::trace}};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == kVerboseOption) {
      options.verbose = true;
      continue;
    }
    if (word == kQuietOption) {
      options.quiet = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      options.help = true;
      continue;
    }
    if (word == "--version") {
      options.version = true;
      continue;
    }
    bool taken = false;
    for (const auto& option : kValueOptions) {
      if (word != option.name) continue;
      if (i + 1 >= words.size()) {
        error = "option " + word + " needs a value";
        return false;
      }
      std::optional<std::string>& value = options.*option.value;
      if (value) {
        error = "option " + word + " is given twice";
        return false;
      }
      value = words[++i];
      taken = true;
      break;
    }
    if (!taken) rest.push_back(word);
  }
  return true;
}

}  // namespace vyn::cli
