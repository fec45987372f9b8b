/*
 * Runs a step-by-step configuration wizard over a single form: each state shows one page filled
 * from the working image `data_.WorkingImage` or from the wizard's own lists, and leaving a page
 * stores its entries back. ShowState paints the page for `state_`. Next and Back call StorePage
 * and the page checks, then move `state_` and `step_`. The start state reloads the default
 * configuration into `data_` and `default_image_`, and CategoryCheck and SingleListNext copy
 * ranges back from that copy. After the save and learn pages, ProgramVyn enters the ID number,
 * writes two ranges over the link, reads the unit back to verify and makes a backup.
 */
#include "core/guided/vyn_wizard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

#include "core/backup/unit_backups.h"
#include "core/editor/file_commands.h"
#include "core/files/file_checks.h"
#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/image/image_file.h"
#include "core/image/number_pool.h"
#include "core/link/device_flows.h"
#include "core/link/write_plan.h"
#include "core/strings/edition.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
namespace ws = wizard_state;

// Texts of the pages that are not messages.
constexpr int kCategoryTexts = 11014;  // 11014-11019, one per category
constexpr int kCategoryNames = 11331;  // 11331-11336
constexpr int kGroupNames = 11311;     // 11311-11320
constexpr int kListTitles = 11181;     // 11181-11184
constexpr int kGroupQuestions = 11191;
constexpr int kListNumbersText = 11221;
constexpr int kListColumns = 11222;      // number, protocol, attempts
constexpr int kListRows = 11225;         // 11225-11228
constexpr int kSingleListTitle = 11241;  // title, text; the order note is its own label
constexpr int kSingleListColumns = 11244;
constexpr int kSingleListRows = 11247;
constexpr int kCancel = 14003;
constexpr int kClose = 11353;
constexpr int kMinutesUnit = 13201;
constexpr int kHoursUnit = 13202;
// The memo's word for a list without groups.
constexpr char kNoGroups[] = "none";

// The settings file's lists and how many items each takes.
constexpr int kAlarmTypeItems = 100;
constexpr int kPrecallTypeItems = 20;
constexpr int kProtocolItems = 30;

// Bit 7 of an alarm type definition byte. The test alarm and internal alarm check boxes show it,
// and storing those pages sets or clears only this bit, so the rest of the byte stays as it was.
constexpr std::uint8_t kActiveBit = 0x80;
// The largest value a one-byte field holds. StepUpDown clamps to it, and the precall duration and
// call attempts boxes refuse anything above it with the 0-255 message.
constexpr int kByteLimit = 255;
constexpr int kDefaultAttempts = 5;
// Test alarm interval: hours 1-100 are stored as they are, days 1-100 as 101-200. A stored
// value above 200 would be minutes to the unit, so no number of days goes there.
constexpr int kTestAlarmMaxHours = 100;
constexpr int kTestAlarmMaxDays = 100;
// Days are stored 100 above their number, so 7 days is stored as 107. ShowTestAlarm reads any
// stored value above 100 as days and takes 100 off again.
constexpr int kDaysOffset = 100;
// The interval written when the test alarm is ticked but its box is left empty. The alarm is
// switched off at the same time.
constexpr std::uint8_t kTestAlarmEmptyInterval = 24;

// The whole memory of the normal kind, and the ranges the wizard writes and verifies.
constexpr int kNormalMemory = 2048;
// The first write ends at 0x0F6 and the second starts at 0x100, so 0x0F7-0x0FF are never written.
// The second range is only compared from 0x103, so 0x100-0x102 are written but not verified.
constexpr AddressRange kFirstWrite{0x000, 0x0F6};
constexpr AddressRange kSecondWrite{0x100, 0x7FF};
constexpr AddressRange kSecondVerify{0x103, 0x7FF};

// Dereferences FindField's result without a check, so every name passed here and to Address must
// be in the field catalogue.
const FieldInfo& Field(const std::string& name) { return *FindField(name); }
int Address(const std::string& name) { return Field(name).address; }
// One character of kNumberLetters as a string, used to build field names such as "Protocol."
// followed by that letter.
std::string Letter(int index) { return std::string(1, kNumberLetters[index]); }

// The internal alarms of states 21-31.
struct InternalAlarm {
  // One of the internal alarm states, 21 to 31.
  int state;
  const char* definition;  // the alarm definition whose bit 7 the check box shows; null: none
  const char* time;        // the time byte; null: the state has no time
  // The largest value StoreInternalAlarm accepts for the time. No smaller value is refused,
  // because Number only ever returns non-negative numbers.
  int limit = 0;           // the largest time
  int unit = 0;
  int message = 0;  // the time is missing or too large
  // A string table id used as the time box's hint; 0 means no hint.
  int hint = 0;     // how the unit reads a timer code, as the editor's box explains it
};
// Indexed by state minus kFirstInternalAlarm, so the entries must stay in state order with no
// gaps. StoreInternalAlarm builds a field name from `definition` for every state other than
// kExtraButton and kTransmitterAnswer.
constexpr InternalAlarm kInternalAlarms[] = {
    {21, "MainsFailureAlarm", "MainsFailureDelay", 255, kHoursUnit,
     msg::kWizardMainsFailureTimeRange, 13714},
    {22, "MainsOkIndication", nullptr},
    {23, "AccumulatorAlarm", nullptr},
    {24, "ReminderAlarm", "ReminderTime", 254, kMinutesUnit, msg::kWizardReminderTimeRange},
    {25, "AutoReadyIndication", "MaxTimeInPresence", 255, kHoursUnit,
     msg::kWizardAutoReadyTimeRange},
    {26, "AssistanceAlarm", nullptr},
    {27, "RadioInterferenceAlarm", "InterferenceAlarmGap", 255, kMinutesUnit,
     msg::kWizardInterferenceTimeRange},
    {28, "UserAlarmFromButton", nullptr},
    {29, nullptr, nullptr},
    {30, nullptr, nullptr},
    {31, "PassiveAlarm", "PassiveAlarmInterval", 254, kHoursUnit, msg::kWizardPassiveTimeRange,
     13715},
};
// The state must lie in the internal alarm range; no bounds are checked here.
const InternalAlarm& InternalAlarmOf(int state) {
  return kInternalAlarms[state - ws::kFirstInternalAlarm];
}
// The first of the four texts of an internal alarm's page.
int InternalAlarmTexts(int state) {
  // Each state's four texts are 10 ids apart: state 21 starts at 11041, state 22 at 11051. The
  // last internal alarm starts at 11151 instead. ShowInternalAlarm uses the first, second and
  // fourth as the title, text and value label, and the third as the check box or list caption.
  return state == ws::kLastInternalAlarm ? 11151 : 11041 + 10 * (state - ws::kFirstInternalAlarm);
}

bool IsNumberPage(int state) {
  return state >= ws::kFirstNumberPage && state <= ws::kLastNumberPage;
}
bool IsGroupPage(int state) { return state >= ws::kFirstGroupPage && state <= ws::kLastGroupPage; }
bool IsInternalAlarm(int state) {
  return state >= ws::kFirstInternalAlarm && state <= ws::kLastInternalAlarm;
}
bool IsCategory(int state) { return state >= ws::kFirstCategory && state <= ws::kLastCategory; }

// The pages whose Back stores them first.
bool StoresOnBack(int state) {
  return IsCategory(state) || IsInternalAlarm(state) || state == ws::kPrecall ||
         IsGroupPage(state) || IsNumberPage(state) || state == ws::kNightMode;
}

// The controls each check box enables.
const std::vector<std::string>& ControlsOf(const std::string& check_box) {
  static const std::vector<std::string> kTestAlarm = {"lblTestAlarmValue", "edtTestAlarmValue",
                                                      "rbTestAlarmHours", "rbTestAlarmDays"};
  static const std::vector<std::string> kInternal = {"lblInternalAlarmsValue", "edtInternalAlarms",
                                                     "lblInternalAlarmsUnit"};
  static const std::vector<std::string> kNight = {
      "lblNightModeNumber",       "lblNightModePhone",      "edtNightModePhone",
      "lblNightModeProtocol",     "cbbxNightModeProtocol",  "lblNightModeCallAttempts",
      "edtNightModeCallAttempts", "udNightModeCallAttempts"};
  static const std::vector<std::string> kSave = {"lblSaveConfigAs", "edtSaveConfigAs"};
  static const std::vector<std::string> kNone;
  if (check_box == "cbTestAlarm") return kTestAlarm;
  if (check_box == "cbInternalAlarms") return kInternal;
  if (check_box == "cbActivateNightMode") return kNight;
  if (check_box == "cbSaveConfigAs") return kSave;
  return kNone;
}

// The radio buttons that share a group box.
const std::vector<std::string>& RadioGroupOf(const std::string& button) {
  static const std::vector<std::vector<std::string>> kGroups = {
      {"rbTestAlarmHours", "rbTestAlarmDays"}, {"rbOneReceiverList", "rbSeveralReceiverLists"}};
  static const std::vector<std::string> kNone;
  for (const auto& group : kGroups) {
    if (std::find(group.begin(), group.end(), button) != group.end()) return group;
  }
  return kNone;
}

// A configuration file name the save may use: a name, not a path, and none of the characters
// the file systems of the installations refuse.
bool IsFileName(const std::string& name) {
  if (name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string::npos;
  });
}

// Loads one section of the settings file into a choice list, with at most `capacity` items.
void FillList(const VynIni& settings, ChoiceList& list, std::string_view section, int capacity,
              bool stop_at_separator) {
  std::vector<int> values;
  settings.FillList(list, section, values, capacity, stop_at_separator);
}

// Shows the item of `code` in a list; nothing chosen when the list has none.
void SelectCode(Control& list, int code) { list.SetItemIndex(list.list().PositionOfCode(code)); }

}  // namespace

// form_ is built from env_.strings after env_ has been moved in, which relies on env_ being
// declared before form_.
VynWizard::VynWizard(WizardEnvironment environment)
    : env_(std::move(environment)), form_(BuildWizardForm(env_.strings)) {}

// ---- Showing

void VynWizard::Start() {
  state_ = ws::kStart;
  ShowState();
}

// Paints the page of `state_`. The page-specific Show methods read the image or `lists_` as the
// earlier pages left them, so showing a page never changes stored data, except on the start state,
// where Reset runs.
void VynWizard::ShowState() {
  const int sheet = WizardSheet(state_);
  // Sheets 0 up to kProgram's sheet are the wizard's pages, and exactly one of them is left
  // visible.
  for (int s = 0; s <= WizardSheet(ws::kProgram); ++s)
    form_.Get(WizardSheetName(s)).SetVisible(s == sheet);
  form_.Get("pgcWizard").SetTag(sheet);
  form_.Get("imgWizard").SetTag(WizardPicture(state_));
  // Back to the start state discards everything entered, as Reset rebuilds `data_`, the counts and
  // the lists.
  if (state_ == ws::kStart) Reset();
  form_.Get("btnBack").SetEnabled(state_ != ws::kStart);
  form_.Get("btnNext").SetEnabled(state_ != ws::kProgram);
  SetCaption("btnCancel", state_ == ws::kProgram ? kClose : kCancel);
  SetCaption("lblStep", env_.strings.Text(msg::kWizardStep) + " " + std::to_string(step_));
  form_.Get("lblStep").SetVisible(state_ != ws::kStart);

  if (IsCategory(state_)) ShowCategory();
  if (state_ == ws::kTestAlarm) ShowTestAlarm();
  if (IsInternalAlarm(state_)) ShowInternalAlarm();
  if (state_ == ws::kPrecall) ShowPrecall();
  if (IsGroupPage(state_)) ShowGroups();
  if (IsNumberPage(state_)) ShowNumbers();
  if (state_ == ws::kSingleList) ShowSingleList();
  if (state_ == ws::kNightMode) ShowNightMode();
  if (state_ == ws::kLearn) ShowLearn();
}

// Starts from a fresh VynData and the default configuration file. A failed read shows the error
// box and carries on with whatever `data_` then holds.
void VynWizard::Reset() {
  step_ = 0;
  data_ = VynData{};
  const ImageFileResult read = ReadImageFile(env_.default_configuration, data_);
  if (read != ImageFileResult::kOk) {
    env_.prompter.ShowMessage(MessageKind::kError,
                              env_.strings.Text(msg::kDefaultBinMissing) + "\n\n" +
                                  env_.default_configuration + ": " +
                                  ImageFileProblem(env_.default_configuration, read),
                              MessageButtons::kOk);
  }
  // The numbers are held in the pool whatever layout the file had.
  if (data_.ShortLayout) MoveNumbersIntoPool(data_.WorkingImage);
  data_.ShortLayout = false;
  // Kept so CategoryCheck and SingleListNext can put default ranges back after the user has
  // changed them on an earlier pass.
  default_image_ = data_.WorkingImage;

  counts_ = kDefaultCategoryCounts;
  lists_ = {};
  last_group_page_ = ws::kFirstGroupPage;
  // The one-list layout and the save box are the defaults. CheckBoxClicked makes the save controls
  // follow the tick.
  ClickRadioButton("rbOneReceiverList");
  form_.Get("cbSaveConfigAs").SetChecked(true);
  CheckBoxClicked("cbSaveConfigAs");
  form_.Get("edtSaveConfigAs").SetText("");
  for (int p = 1; p <= kWizardPositions; ++p) form_.Get(CodeBoxName(p)).SetText("");
  form_.Get("edtAlarmCode").SetText("");
  SetCaption("lblProgramVynNowStatus", "");

  // The lists are refilled from the settings file on every reset and shared by all protocol boxes.
  FillList(env_.settings, alarm_types_, "AlarmType", kAlarmTypeItems, true);
  FillList(env_.settings, precall_types_, "PrecallType", kPrecallTypeItems, false);
  FillList(env_.settings, protocols_, "Protocol", kProtocolItems, false);
  form_.Get("cbbxAlarmTypeExtraButton").SetList(alarm_types_);
  form_.Get("cbbxPrecallType").SetList(precall_types_);
  for (int row = 1; row <= kWizardAttempts; ++row)
    form_.Get(ProtocolListName(row)).SetList(protocols_);
  form_.Get("cbbxNightModeProtocol").SetList(protocols_);
}

// The page index k runs from 0 for the first category. The question shows the category's default
// count, and the box shows the count stored so far.
void VynWizard::ShowCategory() {
  const int k = state_ - ws::kFirstCategory;
  SetCaption("lblRadioAlarmsText", kCategoryTexts + k);
  SetCaption("lblHowManyRadioAlarms",
             Format(env_.strings.Text(msg::kWizardCountQuestion),
                    {env_.strings.Text(kCategoryNames + k),
                     std::to_string(kDefaultCategoryCounts[static_cast<std::size_t>(k)])}));
  form_.Get("edtHowManyRadioAlarms").SetText(std::to_string(counts_[static_cast<std::size_t>(k)]));
}

void VynWizard::ShowTestAlarm() {
  const ParameterImage& image = data_.WorkingImage;
  form_.Get("cbTestAlarm")
      .SetChecked((image[Address("AlarmTypeDefinition.TestAlarm")] & kActiveBit) != 0);
  // A stored 24 shows 24 with Hours, a stored 107 shows 7 with Days.
  const int interval = image[Address("TestAlarmInterval")];
  const bool days = interval > kTestAlarmMaxHours;
  form_.Get("edtTestAlarmValue").SetText(std::to_string(days ? interval - kDaysOffset : interval));
  ClickRadioButton(days ? "rbTestAlarmDays" : "rbTestAlarmHours");
  CheckBoxClicked("cbTestAlarm");
}

// The extra button state shows an alarm type list in place of the check box. The time box and its
// unit appear only for states with a time field.
void VynWizard::ShowInternalAlarm() {
  const ParameterImage& image = data_.WorkingImage;
  const InternalAlarm& alarm = InternalAlarmOf(state_);
  const int texts = InternalAlarmTexts(state_);
  SetCaption("lblInternalAlarmsTitle", texts);
  SetCaption("lblInternalAlarmsText", texts + 1);
  SetCaption("lblInternalAlarmsValue", texts + 3);
  const bool extra_button = state_ == ws::kExtraButton;
  form_.Get("cbInternalAlarms").SetVisible(!extra_button);
  form_.Get("lblAlarmTypeExtraButton").SetVisible(extra_button);
  form_.Get("cbbxAlarmTypeExtraButton").SetVisible(extra_button);
  form_.Get("edtInternalAlarms").SetVisible(alarm.time != nullptr);
  form_.Get("lblInternalAlarmsUnit").SetVisible(alarm.time != nullptr);
  if (extra_button) {
    SetCaption("lblAlarmTypeExtraButton", texts + 2);
    SelectCode(form_.Get("cbbxAlarmTypeExtraButton"), image[Address("ExtraButtonAlarmType")]);
  } else {
    SetCaption("cbInternalAlarms", texts + 2);
  }
  // The transmitter answer is a whole byte, so any nonzero value ticks the box.
  if (state_ == ws::kTransmitterAnswer) {
    form_.Get("cbInternalAlarms").SetChecked(image[Address("TransmitterAnswer")] != 0);
  } else if (alarm.definition) {
    const int definition = Address(std::string("AlarmTypeDefinition.") + alarm.definition);
    form_.Get("cbInternalAlarms").SetChecked((image[definition] & kActiveBit) != 0);
  }
  form_.Get("edtInternalAlarms").SetHint(alarm.hint ? env_.strings.Text(alarm.hint) : "");
  if (alarm.time) {
    form_.Get("edtInternalAlarms").SetText(std::to_string(image[Address(alarm.time)]));
    SetCaption("lblInternalAlarmsUnit", alarm.unit);
  }
  // Without a time the value label is a note that stays readable.
  SetEnabled(ControlsOf("cbInternalAlarms"), true);
  // CheckBoxClicked returns early for states without a time, so on those pages the controls
  // enabled above stay enabled whatever the box shows.
  if (alarm.time) CheckBoxClicked("cbInternalAlarms");
}

void VynWizard::ShowPrecall() {
  const ParameterImage& image = data_.WorkingImage;
  SelectCode(form_.Get("cbbxPrecallType"), image[Address("PrecallSignalType")]);
  form_.Get("edtPrecallDuration").SetText(std::to_string(image[Address("PrecallSignalDelay")]));
}

// Bit g-1 of the list's mask ticks group box g, so a mask of 0x5 ticks boxes 1 and 3.
void VynWizard::ShowGroups() {
  const int list = state_ - ws::kFirstGroupPage;
  SetCaption("lblGroupsTitle", kListTitles + list);
  SetCaption("lblGroupsText", kGroupQuestions + list);
  for (int g = 1; g <= kWizardGroups; ++g) {
    form_.Get(GroupBoxName(g)).SetChecked((lists_[list].groups >> (g - 1)) & 1);
  }
}

// The memo joins the ticked groups' names with ", ", or shows "none". A list without groups has
// all its rows disabled, though their stored values are still shown.
void VynWizard::ShowNumbers() {
  const int list = state_ - ws::kFirstNumberPage;
  SetCaption("lblNumbersTitle", kListTitles + list);
  SetCaption("lblNumbersText", kListNumbersText);
  form_.Get("mmoReceiverGroups").SetVisible(true);
  form_.Get("lblNumbersOrder").SetVisible(false);
  std::string names;
  for (int g = 0; g < kWizardGroups; ++g) {
    if (!((lists_[list].groups >> g) & 1)) continue;
    if (!names.empty()) names += ", ";
    names += env_.strings.Text(kGroupNames + g);
  }
  const bool has_groups = !names.empty();
  SetCaption("mmoReceiverGroups", has_groups ? names : kNoGroups);
  SetCaption("lblPhone", kListColumns);
  SetCaption("lblProtocol", kListColumns + 1);
  SetCaption("lblCallAttempts", kListColumns + 2);
  for (int row = 1; row <= kWizardAttempts; ++row) {
    const WizardAttempt& attempt = lists_[list].attempts[row - 1];
    SetCaption(PhoneLabelName(row), kListRows + row - 1);
    form_.Get(PhoneBoxName(row)).SetText(attempt.phone);
    form_.Get(PhoneBoxName(row)).SetHint("");
    SelectCode(form_.Get(ProtocolListName(row)), attempt.protocol);
    form_.Get(AttemptsBoxName(row)).SetText(std::to_string(attempt.attempts));
    SetEnabled({PhoneLabelName(row), PhoneBoxName(row), ProtocolListName(row), AttemptsBoxName(row),
                AttemptsUpDownName(row)},
               has_groups);
  }
}

// Unlike the several-lists pages, the rows come straight from the image: its numbers, protocols
// and attempts per letter.
void VynWizard::ShowSingleList() {
  const ParameterImage& image = data_.WorkingImage;
  SetCaption("lblNumbersTitle", kSingleListTitle);
  SetCaption("lblNumbersText", kSingleListTitle + 1);
  form_.Get("mmoReceiverGroups").SetVisible(false);
  form_.Get("lblNumbersOrder").SetVisible(true);
  SetCaption("lblPhone", kSingleListColumns);
  SetCaption("lblProtocol", kSingleListColumns + 1);
  SetCaption("lblCallAttempts", kSingleListColumns + 2);
  const NumberTexts numbers = FetchNumbers(image, false);
  // The number tip is shown only when IsVelkstrom holds for the string table.
  const std::string tip = IsVelkstrom(env_.strings) ? env_.strings.Text(msg::kWizardNumberTip) : "";
  for (int row = 1; row <= kWizardAttempts; ++row) {
    const std::string letter = Letter(row - 1);
    SetCaption(PhoneLabelName(row), kSingleListRows + row - 1);
    form_.Get(PhoneBoxName(row)).SetText(numbers[static_cast<std::size_t>(row - 1)]);
    form_.Get(PhoneBoxName(row)).SetHint(tip);
    SelectCode(form_.Get(ProtocolListName(row)), image[Address("Protocol." + letter)]);
    form_.Get(AttemptsBoxName(row))
        .SetText(std::to_string(image[Address("CallAttempts." + letter)]));
    SetEnabled({PhoneLabelName(row), PhoneBoxName(row), ProtocolListName(row), AttemptsBoxName(row),
                AttemptsUpDownName(row)},
               true);
  }
}

// The fifth stored number is the night mode number. The box is ticked exactly when that number is
// not empty.
void VynWizard::ShowNightMode() {
  const ParameterImage& image = data_.WorkingImage;
  const std::string number = FetchNumbers(image, false)[4];
  form_.Get("cbActivateNightMode").SetChecked(!number.empty());
  form_.Get("edtNightModePhone").SetText(number);
  form_.Get("edtNightModePhone")
      .SetHint(IsVelkstrom(env_.strings) ? env_.strings.Text(msg::kWizardNumberTip) : "");
  SelectCode(form_.Get("cbbxNightModeProtocol"), image[Address("Protocol.N")]);
  form_.Get("edtNightModeCallAttempts").SetText(std::to_string(image[Address("CallAttempts.N")]));
  CheckBoxClicked("cbActivateNightMode");
}

// Positions are numbered one after another through the categories in order. With counts 2 and 1,
// positions 1 and 2 get the first category's name with " 1" and " 2", and position 3 gets the
// second name without a number. Positions past the sum give an empty name.
std::string VynWizard::PositionName(int position) const {
  int first = 1;
  for (int k = 0; k < kWizardCategories; ++k) {
    const int count = counts_[static_cast<std::size_t>(k)];
    if (position >= first && position < first + count) {
      std::string name = env_.strings.Text(kCategoryNames + k);
      if (count >= 2) name += " " + std::to_string(position - first + 1);
      return name;
    }
    first += count;
  }
  return {};
}

// Each code box shows the two bytes at TransmitterCode.p decoded. Learn buttons of positions that
// no category uses are disabled and captioned as unused.
void VynWizard::ShowLearn() {
  const ParameterImage& image = data_.WorkingImage;
  for (int p = 1; p <= kWizardPositions; ++p) {
    const int address = Address("TransmitterCode." + std::to_string(p));
    form_.Get(CodeBoxName(p)).SetText(DecodeTransmitterCode(image[address], image[address + 1]));
    const std::string name = PositionName(p);
    SetCaption(LearnButtonName(p),
               name.empty() ? env_.strings.Text(msg::kWizardUnusedPosition) : name);
    form_.Get(LearnButtonName(p)).SetEnabled(!name.empty());
  }
}

// ---- The user's actions

void VynWizard::EditText(const std::string& name, const std::string& text) {
  form_.Get(name).SetText(text);
}

void VynWizard::ClickCheckBox(const std::string& name, bool checked) {
  form_.Get(name).SetChecked(checked);
  CheckBoxClicked(name);
}

// The internal alarms box is skipped on states without a time, so their note label is not disabled
// by an unticked box.
void VynWizard::CheckBoxClicked(const std::string& name) {
  // The internal alarms' box has a time of its own only on the states with a time.
  if (name == "cbInternalAlarms" && (!IsInternalAlarm(state_) || !InternalAlarmOf(state_).time)) {
    return;
  }
  SetEnabled(ControlsOf(name), form_.Get(name).checked());
}

// Ticks `name` and unticks the other buttons of its group.
void VynWizard::ClickRadioButton(const std::string& name) {
  for (const std::string& other : RadioGroupOf(name)) form_.Get(other).SetChecked(other == name);
}

void VynWizard::SelectItem(const std::string& name, int index) {
  form_.Get(name).SetItemIndex(index);
}

// An up-down "udX" steps the box "edtX", except the night mode pair, whose names differ. Text that
// is not a number counts as 0, and the result is held to 0-255, so "7" stepped by -10 becomes "0".
void VynWizard::StepUpDown(const std::string& name, int steps) {
  const std::string box =
      name == "udNightModeCallAttempts" ? "edtNightModeCallAttempts" : "edt" + name.substr(2);
  const int value = std::clamp(Number(box).value_or(0) + steps, 0, kByteLimit);
  form_.Get(box).SetText(std::to_string(value));
}

// ---- Next and Back

bool VynWizard::Next() {
  if (state_ == ws::kProgram) return false;
  const std::optional<int> next = NextState();
  if (!next) return false;
  // Remembers which group page led to the numbers, so Back from the first number page returns to
  // it rather than to a fixed page.
  if (IsGroupPage(state_) && *next == ws::kFirstNumberPage) last_group_page_ = state_;
  state_ = *next;
  ++step_;
  ShowState();
  return true;
}

// Back stores the page first on the pages that keep entries. A refused entry keeps the user on the
// page, as Next does.
bool VynWizard::Back() {
  if (state_ == ws::kStart) return false;
  if (StoresOnBack(state_) && !StorePage()) return false;
  state_ = PreviousState();
  --step_;
  ShowState();
  return true;
}

// Mirrors the jumps NextState makes, so Back retraces the path the user actually took.
int VynWizard::PreviousState() const {
  switch (state_) {
    case ws::kFirstCategory:
      return ws::kStart;
    case ws::kTestAlarm:
      return ws::kLastCategory;
    case ws::kFirstInternalAlarm:
      return ws::kTestAlarm;
    case ws::kPrecall:
      return ws::kLastInternalAlarm;
    case ws::kReceivers:
      return ws::kPrecall;
    case ws::kFirstGroupPage:
    case ws::kSingleList:
      return ws::kReceivers;
    case ws::kFirstNumberPage:
      return last_group_page_;
    // With several lists, Back goes to the number page of the last list holding groups. If lists 1
    // and 2 hold groups, that is kFirstNumberPage + 1; with none, the last number page.
    case ws::kNightMode: {
      if (Checked("rbOneReceiverList")) return ws::kSingleList;
      const int last = LastUsedList();
      return last == 0 ? ws::kLastNumberPage : ws::kFirstNumberPage + last - 1;
    }
    case ws::kSave:
      return ws::kNightMode;
    case ws::kLearn:
      return ws::kSave;
    case ws::kProgram:
      return ws::kLearn;
    default:
      return state_ - 1;  // within the categories, internal alarms, group and number pages
  }
}

// Copies the current page's entries into the counts, the lists or the image. It returns false
// after showing a message when an entry is refused.
bool VynWizard::StorePage() {
  if (IsCategory(state_)) {
    // The box takes one digit; a longer text from a caller is held to it, so the counts'
    // sum and the positions they give stay within the image.
    counts_[static_cast<std::size_t>(state_ - ws::kFirstCategory)] =
        std::min(Number("edtHowManyRadioAlarms").value_or(0), 9);
    return true;
  }
  if (IsInternalAlarm(state_)) return StoreInternalAlarm();
  if (state_ == ws::kPrecall) return StorePrecall();
  // Ticked boxes 1 and 3 give mask 0x5.
  if (IsGroupPage(state_)) {
    std::uint16_t mask = 0;
    for (int g = 1; g <= kWizardGroups; ++g) {
      if (Checked(GroupBoxName(g))) mask |= static_cast<std::uint16_t>(1u << (g - 1));
    }
    lists_[static_cast<std::size_t>(state_ - ws::kFirstGroupPage)].groups = mask;
    return true;
  }
  if (IsNumberPage(state_)) return StoreNumberRows();
  if (state_ == ws::kNightMode) return StoreNightMode();
  return true;
}

// Stores the page, then runs the page's own check and picks the next state. Any nullopt keeps the
// user on the page, and the checks show their own messages.
std::optional<int> VynWizard::NextState() {
  if (StoresOnBack(state_) && !StorePage()) return std::nullopt;
  switch (state_) {
    case ws::kStart:
      return ws::kFirstCategory;
    case ws::kLastCategory: {
      int sum = 0;
      for (const int count : counts_) sum += count;
      // The counts together may not exceed the number of transmitter positions.
      if (sum > kWizardPositions) {
        Info(msg::kWizardTooManyTransmitters);
        return std::nullopt;
      }
      // Runs after the sum check, so alarm types are only rebuilt for counts that fit.
      CategoryCheck();
      return ws::kTestAlarm;
    }
    case ws::kTestAlarm:
      if (!TestAlarmNext()) return std::nullopt;
      return ws::kFirstInternalAlarm;
    case ws::kReceivers:
      return Checked("rbOneReceiverList") ? ws::kSingleList : ws::kFirstGroupPage;
    case ws::kSingleList:
      if (!SingleListNext()) return std::nullopt;
      return ws::kNightMode;
    case ws::kNightMode:
      // StoreNightMode has already cleared the box when night mode is off, so an empty number here
      // only stops a ticked night mode.
      if (Checked("cbActivateNightMode") && Text("edtNightModePhone").empty()) {
        Info(msg::kWizardNightModeNumberMissing);
        return std::nullopt;
      }
      return ws::kSave;
    case ws::kSave:
      if (!SaveNext()) return std::nullopt;
      return ws::kLearn;
    case ws::kLearn:
      if (!LearnNext()) return std::nullopt;
      return ws::kProgram;
    default:
      break;
  }
  // The group and number pages choose their own next page, which may skip ahead.
  if (IsGroupPage(state_)) return GroupsNext();
  if (IsNumberPage(state_)) return NumbersNext();
  if (state_ == ws::kLastInternalAlarm) return ws::kPrecall;
  if (state_ == ws::kPrecall) return ws::kReceivers;
  return state_ + 1;  // the categories and internal alarms before the last
}

// If no category count exceeds its default, the default types from TransmitterAlarmType.1 to
// RadioTestBits are copied back. Otherwise that whole range, RadioTestBits included, is cleared
// and each used position gets its category's alarm type in order. Counts 2 and 1 give two bytes of
// the first category's type, one of the second's, and zeros after.
void VynWizard::CategoryCheck() {
  ParameterImage& image = data_.WorkingImage;
  const int first = Address("TransmitterAlarmType.1");
  const int last = Address("RadioTestBits");
  bool above = false;
  for (int k = 0; k < kWizardCategories; ++k) {
    const auto i = static_cast<std::size_t>(k);
    above = above || counts_[i] > kDefaultCategoryCounts[i];
  }
  if (!above) {
    // The transmitters keep the default configuration's types, also after an earlier
    // rebuild on a way back and forth.
    std::copy(default_image_.begin() + first, default_image_.begin() + last + 1,
              image.begin() + first);
    return;
  }
  std::fill(image.begin() + first, image.begin() + last + 1, 0);
  int address = first;
  for (int k = 0; k < kWizardCategories; ++k) {
    const auto i = static_cast<std::size_t>(k);
    for (int n = 0; n < counts_[i]; ++n)
      image[address++] = static_cast<std::uint8_t>(kCategoryAlarmTypes[i]);
  }
}

// An unticked test alarm only loses bit 7, and its interval stays as stored.
bool VynWizard::TestAlarmNext() {
  ParameterImage& image = data_.WorkingImage;
  std::uint8_t& definition = image[Address("AlarmTypeDefinition.TestAlarm")];
  std::uint8_t& interval = image[Address("TestAlarmInterval")];
  if (!Checked("cbTestAlarm")) {
    definition &= static_cast<std::uint8_t>(~kActiveBit);
    return true;
  }
  const bool days = Checked("rbTestAlarmDays");
  const int message = days ? msg::kWizardTestAlarmDaysRange : msg::kWizardTestAlarmHoursRange;
  if (Text("edtTestAlarmValue").empty()) {
    // An empty interval switches the test alarm off at its default interval; the page says
    // why it stays.
    interval = kTestAlarmEmptyInterval;
    definition &= static_cast<std::uint8_t>(~kActiveBit);
    Info(message);
    return false;
  }
  const std::optional<int> value = Number("edtTestAlarmValue");
  // Hours run from 1 to 100 and days from 1 to 100. 30 days is stored as 130.
  if (!value || *value < 1 || *value > (days ? kTestAlarmMaxDays : kTestAlarmMaxHours)) {
    Info(message);
    return false;
  }
  interval = static_cast<std::uint8_t>(days ? *value + kDaysOffset : *value);
  definition |= kActiveBit;
  return true;
}

// The extra button stores only its chosen alarm type, and the transmitter answer stores 0 or 1.
// The other states set or clear bit 7 and then check the time.
bool VynWizard::StoreInternalAlarm() {
  ParameterImage& image = data_.WorkingImage;
  if (state_ == ws::kExtraButton) {
    // With nothing chosen in the list, the stored alarm type stays as it was.
    if (const std::optional<int> code =
            form_.Get("cbbxAlarmTypeExtraButton").list().SelectedCode()) {
      image[Address("ExtraButtonAlarmType")] = static_cast<std::uint8_t>(*code);
    }
    return true;
  }
  if (state_ == ws::kTransmitterAnswer) {
    image[Address("TransmitterAnswer")] = Checked("cbInternalAlarms") ? 1 : 0;
    return true;
  }
  const InternalAlarm& alarm = InternalAlarmOf(state_);
  std::uint8_t& definition = image[Address(std::string("AlarmTypeDefinition.") + alarm.definition)];
  if (Checked("cbInternalAlarms")) {
    definition |= kActiveBit;
  } else {
    definition &= static_cast<std::uint8_t>(~kActiveBit);
  }
  if (!alarm.time) return true;
  // The time must be right even while the alarm is off: the unit keeps it.
  const std::optional<int> time = Number("edtInternalAlarms");
  // The limits come from the table: 255 hours for a mains failure, 254 minutes for the reminder.
  // Text that is not a number also fails here.
  if (!time || *time > alarm.limit) {
    Info(alarm.message);
    return false;
  }
  image[Address(alarm.time)] = static_cast<std::uint8_t>(*time);
  return true;
}

// An empty duration box counts as 0. The precall type is stored only when the list has a
// selection.
bool VynWizard::StorePrecall() {
  ParameterImage& image = data_.WorkingImage;
  const std::string text = Text("edtPrecallDuration");
  const std::optional<int> duration =
      text.empty() ? std::optional<int>(0) : Number("edtPrecallDuration");
  if (!duration || *duration > kByteLimit) {
    Error(msg::kValueRange0To255);
    return false;
  }
  if (const std::optional<int> code = form_.Get("cbbxPrecallType").list().SelectedCode()) {
    image[Address("PrecallSignalType")] = static_cast<std::uint8_t>(*code);
  }
  image[Address("PrecallSignalDelay")] = static_cast<std::uint8_t>(*duration);
  return true;
}

// `list` is 1-based. Until every group is covered and while lists remain, each list must hold at
// least one group before the next group page. Once all are covered, or at the last list, later
// lists are emptied. Every group is then checked: one in several lists blocks, one in no list only
// gets a notice.
std::optional<int> VynWizard::GroupsNext() {
  const int list = state_ - ws::kFirstGroupPage + 1;
  std::uint16_t all = 0;
  for (int i = 0; i < list; ++i) all |= lists_[static_cast<std::size_t>(i)].groups;
  // If list 1 already holds every group, the next group pages are skipped and the numbers start at
  // once.
  if (list < kWizardLists && all != kAllWizardGroups) {
    if (lists_[static_cast<std::size_t>(list - 1)].groups == 0) {
      Info(msg::kWizardNoGroupTicked);
      return std::nullopt;
    }
    return state_ + 1;
  }
  // Every group is assigned (or this is the last list): the later lists hold none.
  for (int i = list; i < kWizardLists; ++i) lists_[static_cast<std::size_t>(i)].groups = 0;
  bool passed = true;
  for (int g = 0; g < kWizardGroups; ++g) {
    int holders = 0;
    for (const WizardList& l : lists_) holders += (l.groups >> g) & 1;
    const std::string name = env_.strings.Text(kGroupNames + g);
    if (holders == 0) Info(msg::kWizardGroupInNoList, name);
    if (holders > 1) {
      Info(msg::kWizardGroupInSeveralLists, name);
      passed = false;
    }
  }
  if (!passed) return std::nullopt;
  return ws::kFirstNumberPage;
}

// The highest 1-based list holding any group, or 0 when none does.
int VynWizard::LastUsedList() const {
  for (int list = kWizardLists; list >= 1; --list) {
    if (lists_[static_cast<std::size_t>(list - 1)].groups != 0) return list;
  }
  return 0;
}

// An empty box means the default of 5 attempts. Text that is not a number, or a value above 255,
// shows the range error.
std::optional<int> VynWizard::Attempts(const std::string& name) {
  if (Text(name).empty()) return kDefaultAttempts;
  const std::optional<int> attempts = Number(name);
  if (!attempts || *attempts > kByteLimit) {
    Error(msg::kValueRange0To255);
    return std::nullopt;
  }
  return attempts;
}

// All attempt boxes are checked before any row is stored, so one bad box leaves the whole list as
// it was.
bool VynWizard::StoreNumberRows() {
  WizardList& list = lists_[static_cast<std::size_t>(state_ - ws::kFirstNumberPage)];
  std::array<int, kWizardAttempts> attempts{};
  for (int row = 1; row <= kWizardAttempts; ++row) {
    const std::optional<int> value = Attempts(AttemptsBoxName(row));
    if (!value) return false;
    attempts[static_cast<std::size_t>(row - 1)] = *value;
  }
  for (int row = 1; row <= kWizardAttempts; ++row) {
    WizardAttempt& attempt = list.attempts[static_cast<std::size_t>(row - 1)];
    attempt.phone = Text(PhoneBoxName(row));
    if (const std::optional<int> code = form_.Get(ProtocolListName(row)).list().SelectedCode())
      attempt.protocol = *code;
    attempt.attempts = attempts[static_cast<std::size_t>(row - 1)];
  }
  return true;
}

// A list with groups must have its first number. Pages follow one another until the last list with
// groups, or the last list, and then the numbers of all lists are checked together.
std::optional<int> VynWizard::NumbersNext() {
  const int list = state_ - ws::kFirstNumberPage + 1;
  const WizardList& own = lists_[static_cast<std::size_t>(list - 1)];
  if (own.groups != 0 && own.attempts[0].phone.empty()) {
    Info(msg::kWizardFirstNumberMissing);
    return std::nullopt;
  }
  if (list != LastUsedList() && list != kWizardLists) return state_ + 1;
  if (!NumberCheck()) return std::nullopt;
  return ws::kNightMode;
}

// Collects the distinct number, protocol and attempts triples in the order they first appear. Each
// attempt's reference is its triple's 1-based index. If list 1 has "123" and "456" and list 2 has
// "123", all with the same protocol and attempts, the references are 1, 2 and 1. Empty rows, and
// rows of lists without groups, get 0.
bool VynWizard::NumberCheck() {
  // The different numbers, each with its protocol and attempts: they become numbers A-D.
  using Key = std::tuple<std::string, int, int>;
  std::vector<Key> distinct;
  for (WizardList& list : lists_) {
    for (WizardAttempt& attempt : list.attempts) {
      // A list without groups calls nobody; its numbers (left from an earlier way through the
      // pages) take no letter.
      if (attempt.phone.empty() || list.groups == 0) {
        attempt.reference = 0;
        continue;
      }
      const Key key{attempt.phone, attempt.protocol, attempt.attempts};
      auto found = std::find(distinct.begin(), distinct.end(), key);
      if (found == distinct.end()) {
        distinct.push_back(key);
        found = distinct.end() - 1;
      }
      attempt.reference = static_cast<int>(found - distinct.begin()) + 1;
    }
  }
  // More distinct triples than there are number letters cannot be stored.
  if (distinct.size() > static_cast<std::size_t>(kWizardAttempts)) {
    Error(msg::kWizardTooManyNumbers);
    return false;
  }
  // Entries past kWizardAttempts stay nullopt, so StoreNumberTexts keeps those stored numbers as
  // they were. Letters with no triple get an empty number.
  std::array<std::optional<std::string>, 5> numbers;
  for (int k = 0; k < kWizardAttempts; ++k) {
    const auto i = static_cast<std::size_t>(k);
    numbers[i] = i < distinct.size() ? std::get<0>(distinct[i]) : std::string();
  }
  if (!StoreNumberTexts(numbers)) return false;

  ParameterImage& image = data_.WorkingImage;
  // CallSequence.i.j holds the reference of list i's attempt j. Each group's sequence number is
  // the 1-based index of the list holding it.
  for (int i = 1; i <= kWizardLists; ++i) {
    const WizardList& list = lists_[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= kWizardAttempts; ++j) {
      image[Address("CallSequence." + std::to_string(i) + "." + std::to_string(j))] =
          static_cast<std::uint8_t>(list.attempts[static_cast<std::size_t>(j - 1)].reference);
    }
    for (int g = 0; g < kWizardGroups; ++g) {
      if ((list.groups >> g) & 1) {
        image[Address("SequenceNumber." + std::string(kAlarmTypeGroups[g].field))] =
            static_cast<std::uint8_t>(i);
      }
    }
  }
  // Letters no triple uses go back to protocol 1 and 5 attempts.
  for (int k = 0; k < kWizardAttempts; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const bool used = i < distinct.size();
    image[Address("Protocol." + Letter(k))] =
        static_cast<std::uint8_t>(used ? std::get<1>(distinct[i]) : 1);
    image[Address("CallAttempts." + Letter(k))] =
        static_cast<std::uint8_t>(used ? std::get<2>(distinct[i]) : kDefaultAttempts);
  }
  return true;
}

// A nullopt entry keeps the stored number, and a string replaces it. The whole pool is rewritten,
// and the alarm code range is then copied back from before the store. If the pool overflows, the
// entire image returns to its earlier state and the error is shown.
bool VynWizard::StoreNumberTexts(const std::array<std::optional<std::string>, 5>& numbers) {
  ParameterImage& image = data_.WorkingImage;
  const ParameterImage before = image;
  NumberTexts texts = FetchNumbers(image, false);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i]) texts[i] = *numbers[i];
  }
  // The store rewrites the slots and the alarm codes behind them; the codes stay as they were.
  const NumberStoreResult result = StoreTelephoneNumbers(image, texts);
  std::copy(before.begin() + kAlarmCodeRange.first, before.begin() + kAlarmCodeRange.last + 1,
            image.begin() + kAlarmCodeRange.first);
  if (result == NumberStoreResult::kOk) return true;
  image = before;
  Error(msg::kStorePoolOverflow);
  return false;
}

// The first number is required. Attempts are checked before anything is stored, then numbers,
// protocols and attempts go in letter by letter.
bool VynWizard::SingleListNext() {
  if (Text(PhoneBoxName(1)).empty()) {
    Info(msg::kWizardFirstNumberMissing);
    return false;
  }
  std::array<int, kWizardAttempts> attempts{};
  std::array<std::optional<std::string>, 5> numbers;
  for (int row = 1; row <= kWizardAttempts; ++row) {
    const std::optional<int> value = Attempts(AttemptsBoxName(row));
    if (!value) return false;
    attempts[static_cast<std::size_t>(row - 1)] = *value;
    numbers[static_cast<std::size_t>(row - 1)] = Text(PhoneBoxName(row));
  }
  if (!StoreNumberTexts(numbers)) return false;
  ParameterImage& image = data_.WorkingImage;
  for (int row = 1; row <= kWizardAttempts; ++row) {
    const std::string letter = Letter(row - 1);
    if (const std::optional<int> code = form_.Get(ProtocolListName(row)).list().SelectedCode())
      image[Address("Protocol." + letter)] = static_cast<std::uint8_t>(*code);
    image[Address("CallAttempts." + letter)] =
        static_cast<std::uint8_t>(attempts[static_cast<std::size_t>(row - 1)]);
  }
  // One list: the call sequences and the groups' sequences of the default configuration, also
  // when the several-lists pages had set others on an earlier way through.
  const int first = Address("CallSequence.1.1");
  const int last =
      Address("SequenceNumber." + std::string(kAlarmTypeGroups[kWizardGroups - 1].field));
  std::copy(default_image_.begin() + first, default_image_.begin() + last + 1,
            image.begin() + first);
  return true;
}

// An unticked night mode empties the phone box first, so its stored number becomes empty. That
// happens before the attempts check and stays even when the check fails.
bool VynWizard::StoreNightMode() {
  if (!Checked("cbActivateNightMode")) form_.Get("edtNightModePhone").SetText("");
  const std::optional<int> attempts = Attempts("edtNightModeCallAttempts");
  if (!attempts) return false;
  if (!StoreNumberTexts(
          {std::nullopt, std::nullopt, std::nullopt, std::nullopt, Text("edtNightModePhone")})) {
    return false;
  }
  ParameterImage& image = data_.WorkingImage;
  if (const std::optional<int> code = form_.Get("cbbxNightModeProtocol").list().SelectedCode())
    image[Address("Protocol.N")] = static_cast<std::uint8_t>(*code);
  image[Address("CallAttempts.N")] = static_cast<std::uint8_t>(*attempts);
  return true;
}

// The file goes into the default directory with the configuration extension. An existing path,
// including a dangling link since symlink_status is used, needs the overwrite question answered OK
// and must not be read-only.
bool VynWizard::SaveNext() {
  if (!Checked("cbSaveConfigAs")) return true;
  const std::string name = Text("edtSaveConfigAs");
  if (name.empty()) {
    Info(msg::kWizardSaveNameMissing);
    return false;
  }
  if (!IsFileName(name)) {
    Info(msg::kCannotSaveConfiguration);
    return false;
  }
  const std::string path = env_.default_directory() + "/" + name + kConfigurationExtension;
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error))) {
    if (env_.prompter.ShowMessage(MessageKind::kInformation,
                                  env_.strings.Text(msg::kOverwriteQuestion),
                                  MessageButtons::kOkCancel) != MessageButton::kOk) {
      return false;
    }
    // A file the user made read-only stays as it is, as the editor keeps it.
    if (IsReadOnlyFile(path)) {
      Info(msg::kConfigurationReadOnly);
      return false;
    }
  }
  std::error_code cause;
  if (WriteImageFile(data_.WorkingImage, path, &cause) != ImageWriteResult::kOk) {
    env_.prompter.ShowMessage(
        MessageKind::kInformation,
        env_.strings.Text(msg::kCannotSaveConfiguration) + "\n\n" + path + ": " + CauseText(cause),
        MessageButtons::kOk);
    return false;
  }
  // After a successful save the image counts as saved from that file: the reference image now
  // matches the working image.
  data_.FileName = path;
  data_.Origin = ImageOrigin::SavedFile;
  data_.ReferenceImage = data_.WorkingImage;
  Info(msg::kWizardConfigurationSaved);
  return true;
}

// Codes are compared upper-cased, so "ab12" and "AB12" are duplicates, while empty boxes never
// clash. Every position is then encoded into its two bytes, empty ones included.
bool VynWizard::LearnNext() {
  std::array<std::string, kWizardPositions> codes;
  for (int p = 1; p <= kWizardPositions; ++p) {
    std::string code = Text(CodeBoxName(p));
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    codes[static_cast<std::size_t>(p - 1)] = code;
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    for (std::size_t j = i + 1; j < codes.size(); ++j) {
      if (!codes[i].empty() && codes[i] == codes[j]) {
        Error(msg::kWizardDuplicateTransmitterCodes);
        return false;
      }
    }
  }
  ParameterImage& image = data_.WorkingImage;
  for (int p = 1; p <= kWizardPositions; ++p) {
    const std::array<std::uint8_t, 2> bytes =
        EncodeTransmitterCode(codes[static_cast<std::size_t>(p - 1)]);
    std::copy(bytes.begin(), bytes.end(),
              image.begin() + Address("TransmitterCode." + std::to_string(p)));
  }
  return true;
}

// ---- Learning and programming

LearnOutcome VynWizard::LearnRadioCode(int position, ZixLink& link, TransmitterWait& wait) {
  const std::string name = PositionName(position);
  if (state_ != ws::kLearn || name.empty()) return {};
  const std::string prompt = env_.strings.Text(msg::kWizardLearnPrompt) + " " + name;
  LearnOutcome outcome = LearnTransmitter({link, env_.prompter, env_.strings, wait}, prompt,
                                          /*silent_start_failure=*/true);
  if (outcome.box_text) form_.Get(CodeBoxName(position)).SetText(*outcome.box_text);
  return outcome;
}

// The ID number is encoded once and copied into the five alarm code fields A, B, C, D and N. An
// empty box changes nothing and returns false.
bool VynWizard::EnterIdNumber() {
  const std::string id_number = Text("edtAlarmCode");
  if (id_number.empty()) return false;
  ParameterImage& image = data_.WorkingImage;
  const DialField field = EncodeDialDigits(id_number, DialKind::kAlarmCode);
  for (const char letter : {'A', 'B', 'C', 'D', 'N'}) {
    std::copy(field.begin(), field.end(),
              image.begin() + Address(std::string("AlarmCode.") + letter));
  }
  return true;
}

namespace {

// The programming's link action: open while it runs, the hourglass with it.
class ProgramAction {
 public:
  ProgramAction(ZixLink& link, Prompter& prompter) : link_(link), prompter_(prompter) {
    prompter_.SetBusy(true);
  }
  ~ProgramAction() {
    link_.Close();
    prompter_.SetBusy(false);
  }
  ProgramAction(const ProgramAction&) = delete;
  ProgramAction& operator=(const ProgramAction&) = delete;

 private:
  ZixLink& link_;
  Prompter& prompter_;
};

}  // namespace

// The order is fixed: ID number, open, ready check, memory size, write of both ranges, full
// read-back, comparison, backup. The first failure after opening shows its message in the status
// line and a box, and returns.
WizardProgramResult VynWizard::ProgramVyn(const WizardDevice& device) {
  if (!EnterIdNumber()) {
    Info(msg::kWizardIdNumberMissing);
    return WizardProgramResult::kIdNumberMissing;
  }
  const auto status = [this](int message) {
    const std::string text = env_.strings.Text(message);
    SetCaption("lblProgramVynNowStatus", text);
    env_.prompter.SetStatus(text);
  };
  const auto failed = [&](int message) {
    status(message);
    Error(message);
  };
  const auto painted = [&](int message) {
    status(message);
    device.pump.ProcessPendingEvents();
  };
  ZixLink& link = device.link;
  ProgramAction action(link, env_.prompter);
  if (link.Open() != OpenResult::kOpened) {
    const std::string text = ZixNotFoundText(env_.strings, link);
    link.Close();
    env_.prompter.ShowMessage(MessageKind::kError, text, MessageButtons::kOk);
    return WizardProgramResult::kZixNotFound;
  }
  // A unit that reports not ready only gets the message, and programming goes on.
  if (link.CheckReady() != LinkResult::kSuccess) failed(msg::kUnitNotReady);
  // Only the normal memory of 2048 bytes is written, in normal mode.
  const int size = link.MemorySize();
  link.SetExtendedMode(false);
  if (size != kNormalMemory) {
    failed(msg::kWriteFailed);
    return WizardProgramResult::kWriteFailed;
  }
  painted(msg::kWritingToUnit);
  // The wizard asks for no PIN: the unit keeps its own.
  Session plan = device.session;
  plan.PinNotEntered = true;
  const ConfirmPasswordChange confirm = [this] {
    return env_.prompter.ShowMessage(MessageKind::kWarning, kPasswordChangeQuestion,
                                     MessageButtons::kOkCancel) == MessageButton::kOk;
  };
  ParameterImage& image = data_.WorkingImage;
  bool written = true;
  // The && skips the second range once the first has failed.
  for (const AddressRange range : {kFirstWrite, kSecondWrite}) {
    written = written && WriteRangeWithPlan(link, plan, image, range.first, range.last, confirm) ==
                             LinkResult::kSuccess;
  }
  device.session.PasswordChangeConfirmed = plan.PasswordChangeConfirmed;
  if (!written) {
    failed(msg::kWriteFailed);
    return WizardProgramResult::kWriteFailed;
  }
  painted(msg::kVerifying);
  // The whole 2048 bytes are read into the device image, then only the written ranges are
  // compared, the second from 0x103.
  if (link.ReadRange(data_.DeviceImage, 0, kNormalMemory - 1) != LinkResult::kSuccess ||
      !data_.RangeMatches(kFirstWrite.first, kFirstWrite.last) ||
      !data_.RangeMatches(kSecondVerify.first, kSecondVerify.last)) {
    failed(msg::kVerifyFailed);
    return WizardProgramResult::kVerifyFailed;
  }
  // The unit's read-back image is backed up only after it has verified.
  BackupUnitImage(device.session, env_.prompter, env_.strings, data_.DeviceImage,
                  BackupKind::kWritten);
  status(msg::kWriteVerified);
  Info(msg::kProgrammingComplete);
  return WizardProgramResult::kDone;
}

// ---- Helpers

void VynWizard::SetCaption(const std::string& name, const std::string& text) {
  form_.Get(name).SetCaption(text);
}

void VynWizard::SetCaption(const std::string& name, int id) {
  SetCaption(name, env_.strings.Text(id));
}

void VynWizard::SetEnabled(const std::vector<std::string>& names, bool enabled) {
  for (const std::string& name : names) form_.Get(name).SetEnabled(enabled);
}

// The message text is formatted with `insert` as its one argument, such as a group's name.
void VynWizard::Info(int message, const std::string& insert) {
  env_.prompter.ShowMessage(MessageKind::kInformation, Format(env_.strings.Text(message), {insert}),
                            MessageButtons::kOk);
}

void VynWizard::Error(int message) {
  env_.prompter.ShowMessage(MessageKind::kError, env_.strings.Text(message), MessageButtons::kOk);
}

std::string VynWizard::Text(const std::string& name) const { return form_.Get(name).text(); }

bool VynWizard::Checked(const std::string& name) const { return form_.Get(name).checked(); }

// Only plain digit strings of up to nine characters are numbers, which keeps std::stoi inside int.
// "007" gives 7, while "-1", " 5" and "" give nullopt.
std::optional<int> VynWizard::Number(const std::string& name) const {
  const std::string text = Text(name);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

}  // namespace vyn
