// vynctl's argument parsing over any command line: the common options taken out keep the other
// words in their order and take their values from the word after their name; each command's
// own options (the tables below are vynctl's) give positional words that are no options and
// values that followed their names; an error never echoes a control character; and the option
// values are taken whole or refused: a serial number the web commands accept is the unit the
// messages name (never unit 0 for another number), the others stay in their ranges.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arg_values.h"
#include "cli/args.h"
#include "cli/common_options.h"
#include "core/server/exchange_protocol.h"
#include "fuzz_support.h"

namespace {

using vyn::cli::ParsedArgs;

// Words a fuzzed command line is likely to need: vynctl's commands and options, and numbers at
// the edges of the option values' ranges.
constexpr std::string_view kTokens[] = {"show",
                                        "convert",
                                        "diff",
                                        "strings",
                                        "textlist",
                                        "record",
                                        "zix-version",
                                        "read",
                                        "write",
                                        "web-read",
                                        "web-write",
                                        "backups",
                                        "help",
                                        "--data-dir",
                                        "--port",
                                        "--trace",
                                        "--verbose",
                                        "--quiet",
                                        "--help",
                                        "-h",
                                        "-o",
                                        "--values",
                                        "--json",
                                        "--bytes",
                                        "--id-number",
                                        "--source",
                                        "--copies",
                                        "--password",
                                        "--confirm-password-change",
                                        "--sip-dir",
                                        "--serial",
                                        "--country",
                                        "--server",
                                        "--local-port",
                                        "-",
                                        "--",
                                        "0",
                                        "5",
                                        "6",
                                        "999",
                                        "1000",
                                        "16777215",
                                        "16777216",
                                        "2147483647",
                                        "2147483648",
                                        "4294967296",
                                        "00000000000000000000000000000001234",
                                        "99999999999999999999",
                                        "-1",
                                        "+1",
                                        " 1",
                                        "1 "};

// Each command's own options, as vynctl's commands parse them.
struct CommandOptions {
  std::set<std::string> values;
  std::set<std::string> flags;
};
const std::vector<CommandOptions>& CommandTables() {
  static const std::set<std::string> web = {"--serial", "--password", "--country", "--server",
                                            "--local-port"};
  static const std::vector<CommandOptions> tables = [] {
    std::vector<CommandOptions> t = {
        {{"--values"}, {"--json"}},
        {{"-o"}, {}},
        {{}, {"--bytes"}},
        {{}, {}},
        {{"-o", "--id-number", "--source", "--copies"}, {}},
        {{"-o", "--values"}, {}},
        {{"--password", "--sip-dir", "--values"}, {"--confirm-password-change"}},
        {{"--serial"}, {}},
    };
    CommandOptions read = {{"-o", "--values"}, {}};
    CommandOptions write = {{"--sip-dir"}, {}};
    read.values.insert(web.begin(), web.end());
    write.values.insert(web.begin(), web.end());
    t.push_back(read);
    t.push_back(write);
    return t;
  }();
  return tables;
}

bool Printable(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Whether `part` is `whole` with some words left out, the others in their order.
bool Subsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t at = 0;
  for (const std::string& word : part) {
    while (at < whole.size() && whole[at] != word) ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

bool Follows(const std::vector<std::string>& words, const std::string& name,
             const std::string& value) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == name && words[i + 1] == value) return true;
  }
  return false;
}

// Whether `text` is decimal digits naming a number no larger than `limit` (also decimal).
bool DigitsUpTo(std::string_view text, std::string_view limit) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const std::size_t nonzero = text.find_first_not_of('0');
  const std::string_view number = nonzero == std::string_view::npos ? "0" : text.substr(nonzero);
  return number.size() < limit.size() || (number.size() == limit.size() && number <= limit);
}

void CheckValues(const std::string& word) {
  using namespace vyn;
  using namespace vyn::cli;
  const std::optional<std::int32_t> serial = WebSerialArg(word);
  FUZZ_CHECK_THAT(serial.has_value() == (word.size() <= 32 && DigitsUpTo(word, "2147483647")),
                  word);
  if (serial) {
    // The messages name exactly this unit.
    FUZZ_CHECK_THAT(UnitIdentifier(word, 0) == std::to_string(*serial), word);
    FUZZ_CHECK(!SerialNumberOutOfRange(word));
  } else if (DigitsUpTo(word, "99999999999999999999999999999999") &&
             !DigitsUpTo(word, "2147483647")) {
    // A number too large for the identifier is told, in the dialog as here.
    FUZZ_CHECK_THAT(SerialNumberOutOfRange(word), word);
  }
  FUZZ_CHECK_THAT(BackupSerialArg(word).has_value() == DigitsUpTo(word, "16777215"), word);
  FUZZ_CHECK_THAT(CountryArg(word).has_value() == (word.size() == 1 && DigitsUpTo(word, "5")),
                  word);
  const std::optional<int> copies = CopiesArg(word);
  FUZZ_CHECK_THAT(copies.has_value() == (DigitsUpTo(word, "999") && !DigitsUpTo(word, "0")), word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyn::fuzz::Input input(data, size);
  std::vector<std::string> words;
  while (!input.Empty() && words.size() < 24) {
    const unsigned kind = input.Byte();
    if (kind < std::size(kTokens)) {
      words.emplace_back(kTokens[kind]);
    } else {
      words.push_back(input.Bytes(16));
    }
  }

  vyn::cli::CommonOptions options;
  std::vector<std::string> rest;
  std::string error;
  const bool split = vyn::cli::SplitCommonOptions(words, options, rest, error);
  FUZZ_CHECK_THAT(Printable(error), error);
  if (!split) return 0;
  FUZZ_CHECK(Subsequence(rest, words));
  const std::pair<const char*, const std::optional<std::string>*> values[] = {
      {vyn::cli::kDataDirOption, &options.data_dir},
      {vyn::cli::kPortOption, &options.port},
      {vyn::cli::kTraceOption, &options.trace}};
  std::size_t taken = 0;
  for (const auto& [name, value] : values) {
    if (!value->has_value()) continue;
    FUZZ_CHECK_THAT(Follows(words, name, **value), name);
    taken += 2;
  }
  FUZZ_CHECK(rest.size() + taken <= words.size());

  // The words after the command's name, through every command's table.
  const std::vector<std::string> own(rest.empty() ? rest.begin() : rest.begin() + 1, rest.end());
  for (const CommandOptions& table : CommandTables()) {
    std::string parse_error;
    const std::optional<ParsedArgs> parsed =
        vyn::cli::ParseArgs(own, table.values, table.flags, parse_error);
    FUZZ_CHECK_THAT(Printable(parse_error), parse_error);
    if (!parsed) continue;
    FUZZ_CHECK(Subsequence(parsed->positional, own));
    // A word that looks like an option is never taken for a file.
    for (const std::string& word : parsed->positional) {
      FUZZ_CHECK_THAT(word.size() <= 1 || word[0] != '-', word);
    }
    for (const auto& [name, value] : parsed->options) {
      FUZZ_CHECK_THAT(table.values.count(name) == 1 && Follows(own, name, value), name);
    }
    for (const std::string& flag : parsed->flags) {
      FUZZ_CHECK_THAT(
          table.flags.count(flag) == 1 && std::find(own.begin(), own.end(), flag) != own.end(),
          flag);
    }
  }
  for (const std::string& word : words) CheckValues(word);
  return 0;
}
