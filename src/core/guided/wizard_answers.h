#pragma once

// The wizard run from a file of answers instead of a user (vynctl wizard): one answer a line,
// "STATE.CONTROL = VALUE", for the page of that state. Each page shown takes its answers, then
// Next; a control without an answer keeps what the page shows.
//
//   boxes                 their text, as typed (the box's key filter and length apply)
//   check boxes           on | off
//   radio buttons         on (off is choosing another button of the group)
//   lists                 the item's text as shown, or #CODE for the item of a code
//   90.edtRadioCodeN      the code the learning would receive (four hexadecimal digits)
//   90.btnLearnRadioCodeN learn: learn the position's code through the Zix
//   80.overwrite          yes | no: the answer to 15013 when the file exists (default no)
//
// A line whose first character other than blanks is "#" is a comment; blank lines are ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/guided/vyn_wizard.h"

namespace vyn {

struct WizardAnswer {
  int line = 0;
  int state = 0;
  std::string control;
  std::string value;
};

// The answer name that is no control: the save page's answer to the overwrite question.
inline constexpr char kOverwriteAnswer[] = "overwrite";
inline constexpr char kLearnAnswer[] = "learn";

// Parses an answers file. Nullopt with `error` ("line N: ...") for the first line that is not
// an answer: not of the form, a state the wizard does not have, a control its page does not
// have or that takes no answer, a value the control can never take, or an answer given twice.
// A file without any answer is refused too.
std::optional<std::vector<WizardAnswer>> ParseWizardAnswers(std::string_view text,
                                                            std::string& error);

// Gives the page shown its answers (those of `answers` for the wizard's state) as a user
// would: the check boxes first (they enable what belongs to them), then the radio buttons, then
// the other controls, each in the order of the file. The learning buttons are left to the caller. Empty, or why
// the page refuses an answer ("line N: ..."): a control hidden or disabled on the page as it
// stands, a list without the item, a position beyond the transmitters counted.
std::string ApplyWizardAnswers(VynWizard& wizard, const std::vector<WizardAnswer>& answers);

// The value of `control` among the answers of `state`, when there is one.
const WizardAnswer* FindWizardAnswer(const std::vector<WizardAnswer>& answers, int state,
                                     std::string_view control);

}  // namespace vyn
