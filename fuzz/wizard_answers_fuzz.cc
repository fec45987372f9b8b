// The wizard's answers file (vynctl wizard): any file parses without harm, and what parses names
// only pages and controls the wizard has, with values the controls can take; run through the
// wizard from the start, the answers never leave it outside its states, and no box ever holds
// more than it takes.

#include <cstdint>
#include <string>

#include "core/guided/wizard_answers.h"
#include "core/strings/string_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyn;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto answers = ParseWizardAnswers(text, error);
  if (!answers) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const WizardAnswer& answer : *answers) {
    FUZZ_CHECK(answer.line >= 1);
    FUZZ_CHECK(IsWizardState(answer.state));
    FUZZ_CHECK_THAT(answer.control == kOverwriteAnswer || FindWizardControl(answer.control),
                    answer.control);
  }

  static const std::string folder = fuzz::ScratchFolder().string();
  SilentPrompter prompter;
  VynWizard wizard({StringTable::Builtin(), prompter,
                    VynIni(std::string(VYN_SOURCE_DIR) + "/data/Values.ini"),
                    folder + "/no-default.bin", [] { return folder; }});
  wizard.Start();
  int steps = 0;
  for (int page = 0; page < 40 && wizard.state() != wizard_state::kProgram; ++page) {
    if (!ApplyWizardAnswers(wizard, *answers).empty()) break;
    if (!wizard.Next()) break;
    ++steps;
    FUZZ_CHECK(IsWizardState(wizard.state()));
    FUZZ_CHECK(wizard.step() == steps);
  }
  for (const Control& control : wizard.form().controls()) {
    FUZZ_CHECK_THAT(control.max_length() == 0 ||
                        static_cast<int>(control.text().size()) <= control.max_length(),
                    control.name());
  }
  wizard.EnterIdNumber();
  return 0;
}
