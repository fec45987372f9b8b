/*
 * Reads lines of the form "STATE.CONTROL = VALUE" into WizardAnswer records, and later plays the
 * answers for the shown page into a VynWizard. ParseWizardAnswers checks each line against the
 * fixed control table of wizard_form: the control must sit on that state's sheet, and the value
 * must be one the control could ever take. It stops at the first bad line, so later failures can
 * only come from the live page. ApplyWizardAnswers gives the wizard's current state its answers in
 * three passes (check boxes, radio buttons, then the rest) and returns the first refusal, prefixed
 * with the answer's source line. The overwrite answer and the learning buttons are checked here
 * but not applied; FindWizardAnswer looks them up by state and name.
 */
#include "core/guided/wizard_answers.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace vyn {
namespace {

namespace ws = wizard_state;

// Blanks here are spaces, tabs and carriage returns, so files with CRLF endings parse like LF
// ones; "  a b\r" gives "a b", and an all-blank text gives an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string LinePrefix(int line) { return "line " + std::to_string(line) + ": "; }

// Exactly four hex digits of either case, with "0000" excluded: "1aF3" passes, while "0000" and
// "12G4" do not.
bool IsCodeText(const std::string& value) {
  return value.size() == 4 && value != "0000" &&
         std::all_of(value.begin(), value.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The position of a learning button or code box of page 90; 0 for other names.
int PositionOf(const std::string& control) {
  // Names are rebuilt for each position 1..kWizardPositions, so "edtRadioCode3" gives 3 and
  // "edtRadioCode9" gives 0.
  for (int p = 1; p <= kWizardPositions; ++p) {
    if (control == LearnButtonName(p) || control == CodeBoxName(p)) return p;
  }
  return 0;
}

// Why `value` can never stand for the answer of `control`; empty when it can.
std::string ValueProblem(const WizardControl& control, const std::string& value) {
  const std::string& name = control.name;
  // Only the value's shape is checked here. Combo boxes take any nonempty text because their items
  // are known only when the answer is applied.
  switch (control.kind) {
    case ControlKind::kCheckBox:
      return value == "on" || value == "off" ? "" : name + " takes on or off";
    case ControlKind::kRadioButton:
      if (value == "on") return {};
      return value == "off" ? name + " is switched off by choosing another button of its group"
                            : name + " takes on";
    case ControlKind::kComboBox:
      return value.empty() ? name + " takes an item's text or #CODE" : "";
    case ControlKind::kButton:
      return value == kLearnAnswer ? "" : name + " takes learn";
    case ControlKind::kEdit:
      break;
    // Labels, pages, groups and up-downs take no value at all.
    default:
      return name + " takes no answer";
  }
  // Read-only code boxes are judged by IsCodeText alone, so the box's length and key filter do not
  // apply to them.
  if (control.read_only) {
    return IsCodeText(value) ? ""
                             : name + " takes the four hexadecimal digits of a transmitter's code";
  }
  // A max_length of 0 means no limit; with 3, "1234" is refused.
  if (control.max_length > 0 && static_cast<int>(value.size()) > control.max_length) {
    return name + " takes at most " + std::to_string(control.max_length) + " characters";
  }
  // WizardBoxAccepts also refuses control characters, even for boxes without a key filter.
  for (const char c : value) {
    if (!WizardBoxAccepts(control, c))
      return name + " does not take the character '" + std::string(1, c) + "'";
  }
  return {};
}

// Whether the page of `state` has `control` for an answer.
bool Answerable(int state, const WizardControl& control) {
  // States 55-58 and 60 share one sheet, so each of them takes the phone boxes. Among buttons,
  // only the learning buttons count; btnNext or btnProgramVyn are refused.
  if (control.sheet != WizardSheet(state)) return false;
  if (control.kind == ControlKind::kButton) return PositionOf(control.name) != 0;
  return control.kind == ControlKind::kEdit || control.kind == ControlKind::kCheckBox ||
         control.kind == ControlKind::kRadioButton || control.kind == ControlKind::kComboBox;
}

// The order in which a page takes its answers: the check boxes enable the radio buttons and
// boxes that belong to them, so they go first.
int Pass(const WizardAnswer& answer) {
  // A name with no control (such as overwrite) falls into the last pass.
  const WizardControl* control = FindWizardControl(answer.control);
  if (control && control->kind == ControlKind::kCheckBox) return 0;
  if (control && control->kind == ControlKind::kRadioButton) return 1;
  return 2;
}

// "#CODE" needs at least one digit, only digits, and at most ten characters, which keeps std::stoi
// within int. "#5" looks up code 5 through PositionOfCode. "#" alone or "#12a" is matched as item
// text instead, where the first exact match wins. A negative index means no item.
std::string SelectItem(VynWizard& wizard, const WizardAnswer& answer) {
  const ChoiceList& list = wizard.form().Get(answer.control).list();
  int index = -1;
  if (answer.value.size() > 1 && answer.value[0] == '#' &&
      answer.value.find_first_not_of("0123456789", 1) == std::string::npos &&
      answer.value.size() <= 10) {
    index = list.PositionOfCode(std::stoi(answer.value.substr(1)));
  } else {
    for (int i = 0; i < list.Count() && index < 0; ++i) {
      if (list.Text(i) == answer.value) index = i;
    }
  }
  if (index < 0) return answer.control + " has no item \"" + answer.value + "\"";
  wizard.SelectItem(answer.control, index);
  return {};
}

std::string Apply(VynWizard& wizard, const WizardAnswer& answer) {
  const Control& control = wizard.form().Get(answer.control);
  // This reads the live form, which reflects the answers applied in earlier passes; a check box
  // from pass 0 may have enabled this control.
  if (!control.visible() || !control.enabled()) {
    return answer.control + " is " + (control.visible() ? "disabled" : "not shown") +
           " on this page";
  }
  // A code box or learning button is refused while its position's learning button is disabled.
  if (const int position = PositionOf(answer.control); position != 0) {
    if (!wizard.form().Get(LearnButtonName(position)).enabled())
      return "position " + std::to_string(position) + " has no transmitter counted";
  }
  switch (control.kind()) {
    case ControlKind::kCheckBox:
      // Parsing allowed only on and off, so anything but "on" unchecks.
      wizard.ClickCheckBox(answer.control, answer.value == "on");
      return {};
    case ControlKind::kRadioButton:
      wizard.ClickRadioButton(answer.control);
      return {};
    case ControlKind::kComboBox:
      return SelectItem(wizard, answer);
    case ControlKind::kEdit: {
      std::string text = answer.value;
      // The codes as the Zix sends them.
      if (control.read_only()) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      wizard.EditText(answer.control, text);
      return {};
    }
    default:
      return {};  // the learning buttons: the caller's
  }
}

}  // namespace

// seen keys each answer by (state, control). positions keeps one answer per learning position and
// page, so "90.btnLearnRadioCode2" and "90.edtRadioCode2" cannot both appear.
std::optional<std::vector<WizardAnswer>> ParseWizardAnswers(std::string_view text,
                                                            std::string& error) {
  std::vector<WizardAnswer> answers;
  std::set<std::pair<int, std::string>> seen;
  std::set<std::pair<int, int>> positions;  // (state, position) answered
  int line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    // On the last line without a newline, end equals text.size(), so start passes the end and the
    // loop stops.
    start = end + 1;
    // Blank and comment lines are counted too, so the "line N" in errors matches the file.
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    const std::string prefix = LinePrefix(line_number);
    const std::size_t equals = line.find('=');
    // Without '=' the name becomes empty, which the form check below refuses.
    const std::string name = Trim(line.substr(0, equals == std::string::npos ? 0 : equals));
    const std::size_t dot = name.find('.');
    // The state is one to three digits ending at the first dot: "100.x" passes, "1000.x" and
    // "9a.x" do not. The three-digit bound also keeps std::stoi safe.
    if (equals == std::string::npos || dot == std::string::npos || dot == 0 || dot > 3 ||
        name.find_first_not_of("0123456789") != dot) {
      error = prefix + "not of the form STATE.CONTROL = VALUE";
      return std::nullopt;
    }
    WizardAnswer answer{line_number, std::stoi(name.substr(0, dot)), name.substr(dot + 1),
                        Trim(line.substr(equals + 1))};
    if (!IsWizardState(answer.state)) {
      error = prefix + "the wizard has no page " + std::to_string(answer.state);
      return std::nullopt;
    }
    if (answer.control == kOverwriteAnswer) {
      if (answer.state != ws::kSave) {
        error = prefix + "overwrite is an answer of page 80";
        return std::nullopt;
      }
      if (answer.value != "yes" && answer.value != "no") {
        error = prefix + "overwrite takes yes or no";
        return std::nullopt;
      }
    } else {
      const WizardControl* control = FindWizardControl(answer.control);
      if (!control || !Answerable(answer.state, *control)) {
        error = prefix + "page " + std::to_string(answer.state) + " has no control " +
                answer.control + " that takes an answer";
        return std::nullopt;
      }
      if (const std::string problem = ValueProblem(*control, answer.value); !problem.empty()) {
        error = prefix + problem;
        return std::nullopt;
      }
      if (const int position = PositionOf(answer.control);
          position != 0 && !positions.emplace(answer.state, position).second) {
        error = prefix + "position " + std::to_string(position) + " is answered twice";
        return std::nullopt;
      }
    }
    // This runs after the value checks, so a repeated overwrite is caught here too.
    if (!seen.emplace(answer.state, answer.control).second) {
      error = prefix + std::to_string(answer.state) + "." + answer.control + " is answered twice";
      return std::nullopt;
    }
    answers.push_back(std::move(answer));
  }
  // A file holding only comments or blanks ends here.
  if (answers.empty()) {
    error = "no answers";
    return std::nullopt;
  }
  return answers;
}

std::string ApplyWizardAnswers(VynWizard& wizard, const std::vector<WizardAnswer>& answers) {
  // Each pass walks the whole list, so the file's order holds within each kind.
  for (const int pass : {0, 1, 2}) {
    for (const WizardAnswer& answer : answers) {
      // Answers for other pages are skipped, so the same list can be passed on every page.
      if (answer.state != wizard.state() || answer.control == kOverwriteAnswer) continue;
      if (Pass(answer) != pass) continue;
      // Stops at the first refusal; answers already applied stay applied.
      if (const std::string problem = Apply(wizard, answer); !problem.empty())
        return LinePrefix(answer.line) + problem;
    }
  }
  return {};
}

// Parsing forbids duplicates, so at most one answer matches.
const WizardAnswer* FindWizardAnswer(const std::vector<WizardAnswer>& answers, int state,
                                     std::string_view control) {
  for (const WizardAnswer& answer : answers) {
    if (answer.state == state && answer.control == control) return &answer;
  }
  return nullptr;
}

}  // namespace vyn
