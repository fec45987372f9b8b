// The manual page (docs/vynctl.1.scd) against what vynctl says of itself: every command that
// `vynctl --help` lists has its section, with every option its own --help names; the common
// options, the exit codes and the environment variables the help texts mention are all in
// the page. A command or option added later without its lines in the page fails here. And
// `vynctl --version` prints the version the build was made with.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace vyn {
namespace {

using testing_support::ProgramRun;
using testing_support::RunVynctl;
using Words = std::vector<std::string>;

std::string ManualPage() {
  std::ifstream in(std::filesystem::path(VYN_SOURCE_DIR) / "docs/vynctl.1.scd");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `text` after the line `heading` up to the next empty line.
std::vector<std::string> Block(const std::string& text, const std::string& heading) {
  std::vector<std::string> block;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    if (inside && line.empty()) break;
    if (inside) block.push_back(line);
    if (line == heading) inside = true;
  }
  return block;
}

// The commands `vynctl --help` lists: the first word of each line of its command list (a long
// synopsis continues on a line indented further).
std::vector<std::string> ListedCommands(const std::string& help) {
  std::vector<std::string> commands;
  for (const std::string& line : Block(help, "commands:")) {
    if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ')
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return commands;
}

// The options (-o, --name) on the lines of `lines` that start with one.
std::set<std::string> Options(const std::vector<std::string>& lines) {
  static const std::regex kOption("(^|[ ,])(--?[a-z][a-z0-9-]*)");
  std::set<std::string> options;
  for (const std::string& line : lines) {
    if (line.find_first_not_of(' ') == std::string::npos ||
        line[line.find_first_not_of(' ')] != '-')
      continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kOption);
         it != std::sregex_iterator(); ++it) {
      options.insert((*it)[2]);
    }
  }
  return options;
}

// The page's section "## name" (or "# NAME"), up to the next heading.
std::string Section(const std::string& page, const std::string& heading) {
  const std::size_t start = page.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = page.find("\n#", start + heading.size() + 2);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class ManualPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramRun run = RunVynctl({"--help"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    help_ = run.out;
    page_ = ManualPage();
    ASSERT_FALSE(page_.empty()) << "docs/vynctl.1.scd cannot be read";
    commands_ = ListedCommands(help_);
    ASSERT_GT(commands_.size(), 10u) << help_;
  }

  std::string help_;
  std::string page_;
  std::vector<std::string> commands_;
};

TEST_F(ManualPageTest, EveryCommandHasItsSectionWithItsOptions) {
  for (const std::string& command : commands_) {
    SCOPED_TRACE(command);
    const std::string section = Section(page_, "## " + command);
    ASSERT_FALSE(section.empty()) << "docs/vynctl.1.scd has no section \"## " << command << "\"";
    EXPECT_NE(section.find("*vynctl " + command + "*"), std::string::npos)
        << "the section does not start with the synopsis \"*vynctl " << command << "* ...\"";
    const ProgramRun run = RunVynctl({command, "--help"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The command's own options, up to the common ones.
    const std::string own = run.out.substr(0, run.out.find("\ncommon options"));
    for (const std::string& option : Options(Lines(own.substr(own.find("\noptions:") + 1)))) {
      EXPECT_NE(section.find("*" + option + "*"), std::string::npos)
          << "the section \"## " << command << "\" does not name its option *" << option << "*";
    }
  }
}

TEST_F(ManualPageTest, NamesNoCommandThatVynctlDoesNotHave) {
  static const std::regex kCommandHeading("\n## ([^\n]+)");
  const std::set<std::string> listed(commands_.begin(), commands_.end());
  for (auto it = std::sregex_iterator(page_.begin(), page_.end(), kCommandHeading);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(listed.contains((*it)[1]))
        << "the page describes \"" << (*it)[1] << "\", which vynctl --help does not list";
  }
}

TEST_F(ManualPageTest, HasTheCommonOptionsExitCodesAndEnvironment) {
  const std::string common = Section(page_, "# COMMON OPTIONS");
  const std::set<std::string> options = Options(Block(help_,
                                                      "common options (before or after "
                                                      "the command):"));
  ASSERT_TRUE(options.contains("--data-dir")) << help_;
  for (const std::string& option : options) {
    EXPECT_NE(common.find("*" + option + "*"), std::string::npos)
        << "COMMON OPTIONS does not name *" << option << "*";
  }

  // "exit codes: 0 success, 1 failure, ..." and its continuation lines.
  const std::string exit_status = Section(page_, "# EXIT STATUS");
  static const std::regex kExitCode("(: |, )([0-9]+) ");
  const std::string codes = help_.substr(help_.find("exit codes:"));
  const std::string code_lines =
      std::regex_replace(codes.substr(0, codes.find("\n\n")), std::regex("\\s+"), " ");
  int found = 0;
  for (auto it = std::sregex_iterator(code_lines.begin(), code_lines.end(), kExitCode);
       it != std::sregex_iterator(); ++it, ++found) {
    EXPECT_NE(exit_status.find("\n*" + (*it)[2].str() + "*\n"), std::string::npos)
        << "EXIT STATUS does not describe exit code " << (*it)[2];
  }
  EXPECT_GE(found, 5);

  // Every environment variable any help text names.
  std::string all_help = help_;
  for (const std::string& command : commands_) all_help += RunVynctl({command, "--help"}).out;
  const std::string environment = Section(page_, "# ENVIRONMENT");
  static const std::regex kVariable("\\$([A-Z][A-Z_]+)");
  std::set<std::string> variables;
  for (auto it = std::sregex_iterator(all_help.begin(), all_help.end(), kVariable);
       it != std::sregex_iterator(); ++it) {
    variables.insert((*it)[1]);
  }
  EXPECT_TRUE(variables.contains("VYN_ZIX_PORT"));
  for (const std::string& variable : variables) {
    EXPECT_NE(environment.find("*" + variable + "*"), std::string::npos)
        << "ENVIRONMENT does not describe *" << variable << "*";
  }
}

TEST(VynctlVersionTest, PrintsTheBuildsVersionWhateverElseIsGiven) {
  for (const Words& words : {Words{"--version"}, Words{"show", "--version"},
                             Words{"--version", "--data-dir", "/nonexistent"}}) {
    SCOPED_TRACE(words.front());
    const ProgramRun run = RunVynctl(words);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "vynctl (" VYN_DESCRIPTION ") " VYN_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace vyn
