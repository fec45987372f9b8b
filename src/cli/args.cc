/*
 * Sorts a command's words into valued options, flags and positional words, and stops with an error
 * text at the first option it does not know.
 */
#include "cli/args.h"

#include "core/files/path_text.h"

namespace vyn::cli {

std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& words,
                                    const std::set<std::string>& value_options,
                                    const std::set<std::string>& flag_options, std::string& error) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" counts as a positional word, since only longer words are options.
    if (word.size() > 1 && word[0] == '-') {
      if (value_options.count(word)) {
        if (i + 1 >= words.size()) {
          error = "option " + PrintablePath(word) + " needs a value";
          return std::nullopt;
        }
        // The next word is the value even when it starts with '-'; a repeated option keeps its
        // last value.
        parsed.options[word] = words[++i];
      } else if (flag_options.count(word)) {
        parsed.flags.insert(word);
      } else {
        error = "unknown option " + PrintablePath(word);
        return std::nullopt;
      }
    } else {
      parsed.positional.push_back(word);
    }
  }
  return parsed;
}

}  // namespace vyn::cli
