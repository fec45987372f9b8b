/*
 * Describes the wizard once per process: its valid states, each state's sheet and picture index,
 * and a table of every control with its kind, sheet, caption string id, length and key filter.
 * MakeControls fills the table through ControlTable, the window's controls first and then sheet by
 * sheet. WizardControls caches the table in a function-local static, which FindWizardControl,
 * WizardBoxAccepts and BuildWizardForm read. BuildWizardForm turns the table into an EditorForm,
 * with captions taken from a StringTable, so the form and the answer parser share the same names
 * and limits. WizardSheet and WizardPicture map states through ascending range tests, which assume
 * a state from WizardStates.
 */
#include "core/guided/wizard_form.h"

#include <algorithm>
#include <map>

#include "core/guided/basic_programming.h"
#include "core/image/codecs.h"

namespace vyn {
namespace {

using K = ControlKind;
namespace ws = wizard_state;

// The sheets, named after their subject.
enum Sheet : int {
  kStartSheet = 0,
  kCategorySheet = 1,
  kTestAlarmSheet = 2,
  kInternalSheet = 3,
  kPrecallSheet = 4,
  kReceiversSheet = 5,
  kGroupsSheet = 6,
  kNumbersSheet = 7,
  kNightSheet = 8,
  kSaveSheet = 9,
  kLearnSheet = 10,
  kProgramSheet = 11,
};

// The unit labels and choices of the string table.
constexpr int kSecondsUnit = 13200;
// String ids for the captions of the test alarm's two radio buttons.
constexpr int kHoursChoice = 13203;
constexpr int kDaysChoice = 13204;

// Numbered("tbs", 7) gives "tbs7".
std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }

// Collects rows in the order they are added. Add and Box return a reference to the newest element,
// which the next push_back may invalidate, so callers set fields right away.
class ControlTable {
 public:
  WizardControl& Add(std::string name, ControlKind kind, int sheet, int caption = 0) {
    // Fields in declaration order: no length, no key filter, not read-only.
    controls_.push_back({std::move(name), kind, sheet, caption, 0, nullptr, false});
    return controls_.back();
  }
  WizardControl& Box(std::string name, int sheet, int length, bool (*accepts)(char) = nullptr) {
    WizardControl& box = Add(std::move(name), K::kEdit, sheet);
    box.max_length = length;
    // Left null when no filter is given, which WizardBoxAccepts reads as any printable character.
    if (accepts) box.accepts = accepts;
    return box;
  }
  // Moves the rows out; MakeControls calls it once, at the end.
  std::vector<WizardControl> Take() { return std::move(controls_); }

 private:
  std::vector<WizardControl> controls_;
};

std::vector<WizardControl> MakeControls() {
  ControlTable t;
  // The window: the sheets' holder, the picture, the step counter and the three buttons.
  t.Add("pgcWizard", K::kGroup, -1);
  t.Add("imgWizard", K::kLabel, -1);
  t.Add("lblStep", K::kLabel, -1);
  t.Add("btnBack", K::kButton, -1, 11351);
  t.Add("btnNext", K::kButton, -1, 11352);
  t.Add("btnCancel", K::kButton, -1, 14003);
  // Adds twelve page controls, tbs0 to tbs11, one for each Sheet value.
  for (int sheet = 0; sheet <= kProgramSheet; ++sheet)
    t.Add(WizardSheetName(sheet), K::kPage, sheet);

  t.Add("lblStartTitle", K::kLabel, kStartSheet, 11002);
  t.Add("lblStartText", K::kLabel, kStartSheet, 11012);
  t.Add("lblStartNext", K::kLabel, kStartSheet, 11004);

  t.Add("lblRadioAlarmsTitle", K::kLabel, kCategorySheet, 11011);
  // Labels without a caption id get their text per state.
  t.Add("lblRadioAlarmsText", K::kLabel, kCategorySheet);
  t.Add("lblHowManyRadioAlarms", K::kLabel, kCategorySheet);
  t.Add("lblRadioAlarmsCount", K::kLabel, kCategorySheet, 11013);
  // One character with digit keys, so a single digit.
  t.Box("edtHowManyRadioAlarms", kCategorySheet, 1, AcceptsDigitKey);
  t.Add("lblRadioAlarmsNote", K::kLabel, kCategorySheet, 11005);
  t.Add("lblRadioAlarmsNext", K::kLabel, kCategorySheet, 11004);

  t.Add("lblTestAlarmTitle", K::kLabel, kTestAlarmSheet, 11031);
  t.Add("lblTestAlarmText", K::kLabel, kTestAlarmSheet, 11032);
  t.Add("cbTestAlarm", K::kCheckBox, kTestAlarmSheet, 11033);
  t.Add("lblTestAlarmValue", K::kLabel, kTestAlarmSheet, 11034);
  t.Box("edtTestAlarmValue", kTestAlarmSheet, 3, AcceptsDigitKey);
  t.Add("rbTestAlarmHours", K::kRadioButton, kTestAlarmSheet, kHoursChoice);
  t.Add("rbTestAlarmDays", K::kRadioButton, kTestAlarmSheet, kDaysChoice);

  // Texts per state; the extra button's list takes the check box's place on state 29.
  t.Add("lblInternalAlarmsTitle", K::kLabel, kInternalSheet);
  t.Add("lblInternalAlarmsText", K::kLabel, kInternalSheet);
  t.Add("cbInternalAlarms", K::kCheckBox, kInternalSheet);
  t.Add("lblAlarmTypeExtraButton", K::kLabel, kInternalSheet);
  t.Add("cbbxAlarmTypeExtraButton", K::kComboBox, kInternalSheet);
  t.Add("lblInternalAlarmsValue", K::kLabel, kInternalSheet);
  t.Box("edtInternalAlarms", kInternalSheet, 3, AcceptsDigitKey);
  t.Add("lblInternalAlarmsUnit", K::kLabel, kInternalSheet);

  t.Add("lblPrecallTitle", K::kLabel, kPrecallSheet, 11161);
  t.Add("lblPrecallText", K::kLabel, kPrecallSheet, 11162);
  t.Add("lblPrecallType", K::kLabel, kPrecallSheet, 11163);
  t.Add("cbbxPrecallType", K::kComboBox, kPrecallSheet);
  t.Add("lblPrecallDuration", K::kLabel, kPrecallSheet, 11165);
  t.Box("edtPrecallDuration", kPrecallSheet, 3, AcceptsDigitKey);
  t.Add("lblPrecallDurationUnit", K::kLabel, kPrecallSheet, kSecondsUnit);
  t.Add("lblPrecallNote", K::kLabel, kPrecallSheet, 11166);

  t.Add("lblReceiversTitle", K::kLabel, kReceiversSheet, 11171);
  t.Add("lblReceiversText", K::kLabel, kReceiversSheet, 11172);
  t.Add("rbOneReceiverList", K::kRadioButton, kReceiversSheet, 11173);
  t.Add("rbSeveralReceiverLists", K::kRadioButton, kReceiversSheet, 11174);
  t.Add("lblReceiversNote", K::kLabel, kReceiversSheet, 11175);

  t.Add("lblGroupsTitle", K::kLabel, kGroupsSheet);
  t.Add("lblGroupsText", K::kLabel, kGroupsSheet);
  t.Add("lblGroupsNote", K::kLabel, kGroupsSheet, 11185);
  for (int g = 1; g <= kWizardGroups; ++g) {
    // Each group's check box and label take caption ids that step by one with g.
    t.Add(GroupBoxName(g), K::kCheckBox, kGroupsSheet, 11194 + g);
    t.Add(GroupDescriptionName(g), K::kLabel, kGroupsSheet, 11204 + g);
  }

  // The number pages of the receiver lists and the single list's page.
  t.Add("lblNumbersTitle", K::kLabel, kNumbersSheet);
  t.Add("lblNumbersText", K::kLabel, kNumbersSheet);
  t.Add("mmoReceiverGroups", K::kLabel, kNumbersSheet);
  t.Add("lblNumbersOrder", K::kLabel, kNumbersSheet, 11243);
  t.Add("lblPhone", K::kLabel, kNumbersSheet);
  t.Add("lblProtocol", K::kLabel, kNumbersSheet);
  t.Add("lblCallAttempts", K::kLabel, kNumbersSheet);
  // Each of the four rows has a label, a phone box, a protocol list, an attempts box and an
  // up-down.
  for (int row = 1; row <= kWizardAttempts; ++row) {
    t.Add(PhoneLabelName(row), K::kLabel, kNumbersSheet);
    t.Box(PhoneBoxName(row), kNumbersSheet, kWizardPhoneLength);
    t.Add(ProtocolListName(row), K::kComboBox, kNumbersSheet);
    t.Box(AttemptsBoxName(row), kNumbersSheet, 3, AcceptsDigitKey);
    t.Add(AttemptsUpDownName(row), K::kUpDown, kNumbersSheet);
  }

  t.Add("lblNightModeTitle", K::kLabel, kNightSheet, 11261);
  t.Add("lblNightModeText", K::kLabel, kNightSheet, 11262);
  t.Add("cbActivateNightMode", K::kCheckBox, kNightSheet, 11263);
  t.Add("lblNightModeNumber", K::kLabel, kNightSheet, 11264);
  t.Add("lblNightModePhone", K::kLabel, kNightSheet, 11244);
  t.Box("edtNightModePhone", kNightSheet, kWizardPhoneLength);
  t.Add("lblNightModeProtocol", K::kLabel, kNightSheet, 11245);
  t.Add("cbbxNightModeProtocol", K::kComboBox, kNightSheet);
  t.Add("lblNightModeCallAttempts", K::kLabel, kNightSheet, 11246);
  t.Box("edtNightModeCallAttempts", kNightSheet, 3, AcceptsDigitKey);
  t.Add("udNightModeCallAttempts", K::kUpDown, kNightSheet);

  t.Add("lblSaveConfigTitle", K::kLabel, kSaveSheet, 11271);
  t.Add("lblSaveConfigText", K::kLabel, kSaveSheet, 11272);
  t.Add("cbSaveConfigAs", K::kCheckBox, kSaveSheet, 11273);
  t.Add("lblSaveConfigAs", K::kLabel, kSaveSheet, 11274);
  // A file name: room for the extension within the file system's 255 bytes.
  t.Box("edtSaveConfigAs", kSaveSheet, 200);

  t.Add("lblLearnTitle", K::kLabel, kLearnSheet, 11281);
  t.Add("lblLearnText", K::kLabel, kLearnSheet, 11282);
  t.Add("lblRadioPosition", K::kLabel, kLearnSheet, 11283);
  t.Add("lblRadioCode", K::kLabel, kLearnSheet, 11284);
  for (int p = 1; p <= kWizardPositions; ++p) {
    t.Add(LearnButtonName(p), K::kButton, kLearnSheet);
    // The code box is made read-only through the returned reference. The answer parser checks such
    // boxes with its own four-hex-digit test instead of this filter.
    t.Box(CodeBoxName(p), kLearnSheet, 4, AcceptsHexKey).read_only = true;
  }

  t.Add("lblProgramVynTitle", K::kLabel, kProgramSheet, 11291);
  t.Add("lblProgramVynText", K::kLabel, kProgramSheet, 11292);
  t.Add("lblAlarmCode", K::kLabel, kProgramSheet, 11293);
  // The length comes from kIdNumberMaxLength of basic_programming.h.
  t.Box("edtAlarmCode", kProgramSheet, static_cast<int>(kIdNumberMaxLength), AcceptsAlarmCodeKey);
  t.Add("btnProgramVyn", K::kButton, kProgramSheet, 11294);
  t.Add("lblProgramVynNote", K::kLabel, kProgramSheet, 11295);
  t.Add("lblProgramVynStatus", K::kLabel, kProgramSheet, 11296);
  t.Add("lblProgramVynNowStatus", K::kLabel, kProgramSheet);
  return t.Take();
}

}  // namespace

// Built once in ascending order, which IsWizardState's binary_search relies on. The list has 34
// states: 0, 11-16, 20-32, 40, 50-53, 55-58, 60, 70, 80, 90 and 100.
const std::vector<int>& WizardStates() {
  static const std::vector<int> states = [] {
    std::vector<int> all = {ws::kStart};
    for (int s = ws::kFirstCategory; s <= ws::kLastCategory; ++s) all.push_back(s);
    // Covers 20 to 32: the test alarm, internal alarms 21-31 and the precall.
    for (int s = ws::kTestAlarm; s <= ws::kPrecall; ++s) all.push_back(s);
    all.push_back(ws::kReceivers);
    for (int s = ws::kFirstGroupPage; s <= ws::kLastGroupPage; ++s) all.push_back(s);
    for (int s = ws::kFirstNumberPage; s <= ws::kLastNumberPage; ++s) all.push_back(s);
    for (const int s : {ws::kSingleList, ws::kNightMode, ws::kSave, ws::kLearn, ws::kProgram})
      all.push_back(s);
    return all;
  }();
  return states;
}

bool IsWizardState(int state) {
  const std::vector<int>& states = WizardStates();
  return std::binary_search(states.begin(), states.end(), state);
}

// Expects a state from WizardStates. The tests rely on the ascending order, so 57 fails "<= 53"
// and lands on the numbers sheet through "<= 60".
int WizardSheet(int state) {
  if (state == ws::kStart) return kStartSheet;
  if (state <= ws::kLastCategory) return kCategorySheet;
  if (state == ws::kTestAlarm) return kTestAlarmSheet;
  if (state <= ws::kLastInternalAlarm) return kInternalSheet;
  if (state == ws::kPrecall) return kPrecallSheet;
  if (state == ws::kReceivers) return kReceiversSheet;
  if (state <= ws::kLastGroupPage) return kGroupsSheet;
  if (state <= ws::kSingleList) return kNumbersSheet;
  if (state == ws::kNightMode) return kNightSheet;
  if (state == ws::kSave) return kSaveSheet;
  if (state == ws::kLearn) return kLearnSheet;
  return kProgramSheet;
}

std::string WizardSheetName(int sheet) { return Numbered("tbs", sheet); }

// Categories 11-16 give pictures 1-6; for example, 13 gives 3.
int WizardPicture(int state) {
  // The internal alarms have eight pictures between them: the extra button and the
  // transmitter's answer share the front button's, the passive alarm the reminder's clock.
  static const std::map<int, int> kInternal = {{21, 8},  {22, 9},  {23, 10}, {24, 11},
                                               {25, 12}, {26, 13}, {27, 14}, {28, 15},
                                               {29, 15}, {30, 15}, {31, 11}};
  if (state == ws::kStart) return 0;
  if (state <= ws::kLastCategory) return state - ws::kFirstCategory + 1;
  if (state == ws::kTestAlarm) return 7;
  // Every state from 21 to 31 has an entry, so at() finds it.
  if (state <= ws::kLastInternalAlarm) return kInternal.at(state);
  if (state == ws::kPrecall) return 6;
  if (state == ws::kReceivers) return 16;
  if (state <= ws::kLastGroupPage) return 17;
  if (state <= ws::kSingleList) return 16;
  if (state == ws::kNightMode) return 18;
  if (state == ws::kSave) return 19;
  if (state == ws::kLearn) return 17;
  return 20;
}

std::string GroupBoxName(int group) { return Numbered("cbAlarmTypeGroup", group); }
std::string GroupDescriptionName(int group) { return Numbered("lblAlarmTypeGroup", group); }
std::string PhoneBoxName(int row) { return Numbered("edtPhone", row); }
std::string PhoneLabelName(int row) { return Numbered("lblPhone", row); }
std::string ProtocolListName(int row) { return Numbered("cbbxProtocol", row); }
std::string AttemptsBoxName(int row) { return Numbered("edtCallAttempts", row); }
std::string AttemptsUpDownName(int row) { return Numbered("udCallAttempts", row); }
std::string LearnButtonName(int position) { return Numbered("btnLearnRadioCode", position); }
std::string CodeBoxName(int position) { return Numbered("edtRadioCode", position); }

// Built on first use; pointers into it stay valid for the rest of the program.
const std::vector<WizardControl>& WizardControls() {
  static const std::vector<WizardControl> controls = MakeControls();
  return controls;
}

// A linear search over the cached table; the first exact name match is returned.
const WizardControl* FindWizardControl(std::string_view name) {
  for (const WizardControl& control : WizardControls()) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

// Only printable ASCII (32-126) gets past this check; a tab is refused even by a box without a
// filter.
bool WizardBoxAccepts(const WizardControl& box, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte >= 127) return false;
  return !box.accepts || box.accepts(c);
}

// Rows without a caption id keep the form's default caption for per-state text. Every row passes
// its max_length and read_only, 0 and false for non-boxes. Up-downs are limited to 0-255.
EditorForm BuildWizardForm(const StringTable& strings) {
  EditorForm form;
  for (const WizardControl& row : WizardControls()) {
    Control& control = form.Add(row.name, row.kind);
    if (row.caption != 0) control.SetCaption(strings.Text(row.caption));
    control.SetMaxLength(row.max_length);
    control.SetReadOnly(row.read_only);
    if (row.kind == K::kUpDown) control.SetRange(0, 255);
  }
  return form;
}

}  // namespace vyn
