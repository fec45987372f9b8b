#pragma once

// The step-by-step wizard (TfrmVynWizard) without its window: the page machine that leads the
// user through the questions of a typical installation, one page at a time, and turns the
// answers into an image of its own, started afresh from the default configuration on every
// showing. What each page shows lives in an EditorForm of the wizard's controls
// (wizard_form.h); the window mirrors it, vynctl wizard fills it from an answers file. Next and
// Back store and check the page and choose the next state; the learning page's buttons learn
// through the Zix, and the last page writes the image to the unit.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/form/editor_form.h"
#include "core/guided/wizard_form.h"
#include "core/image/vyn_data.h"
#include "core/link/clock.h"
#include "core/link/transmitter_flows.h"
#include "core/link/zix_link.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"

namespace vyn {

// One receiver list of the several-lists mode: four attempts and the groups assigned to it.
struct WizardAttempt {
  std::string phone;
  int protocol = 1;  // a code of the Protocol list
  int attempts = 5;
  int reference = 0;  // 1-4: the number (A-D) the attempt became; 0: none
};
struct WizardList {
  std::array<WizardAttempt, kWizardAttempts> attempts{};
  std::uint16_t groups = 0;  // bit k: group k + 1
};
inline constexpr std::uint16_t kAllWizardGroups = (1u << kWizardGroups) - 1;

// The alarm type each transmitter category stands for, categories 1-6.
inline constexpr std::array<int, kWizardCategories> kCategoryAlarmTypes = {1, 12, 5, 6, 7, 4};
inline constexpr std::array<int, kWizardCategories> kDefaultCategoryCounts = {3, 1, 1, 1, 1, 1};

// What the window gives the wizard when it is made.
struct WizardEnvironment {
  const StringTable& strings;
  Prompter& prompter;
  // The settings file whose lists the wizard's lists show, read afresh at every start.
  VynIni settings;
  // The default configuration every run starts from ("default.bin" of the program data folder).
  std::string default_configuration;
  // DefaultDirectory as it is when the configuration is saved.
  std::function<std::string()> default_directory;
};

// The link the learning buttons and the programming use.
struct WizardDevice {
  ZixLink& link;
  Session& session;
  EventPump& pump;
  Clock& clock;
};

enum class WizardProgramResult {
  kDone,             // written and verified: 15003 and 15004
  kIdNumberMissing,  // 11297
  kZixNotFound,      // 15009
  kWriteFailed,      // 15006: a block, or a unit whose memory is not the normal 2048 bytes
  kVerifyFailed,     // 15005: the read-back failed or differs
};

class VynWizard {
 public:
  explicit VynWizard(WizardEnvironment environment);
  VynWizard(const VynWizard&) = delete;
  VynWizard& operator=(const VynWizard&) = delete;

  // FormShow: the first page, with the wizard reset from the default configuration.
  void Start();
  // btnNextClick and btnBackClick: whether the state changed (it is then shown). A page that
  // refuses its entries has shown its message and stays.
  bool Next();
  bool Back();

  int state() const { return state_; }
  int step() const { return step_; }
  EditorForm& form() { return form_; }
  const EditorForm& form() const { return form_; }
  const VynData& data() const { return data_; }

  // The user's actions on the page shown. Each runs the control's handler: the four check
  // boxes with controls of their own enable or disable them, a radio button unchecks the
  // others of its group, an up-down steps its box within 0-255.
  void EditText(const std::string& name, const std::string& text);
  void ClickCheckBox(const std::string& name, bool checked);
  void ClickRadioButton(const std::string& name);
  void SelectItem(const std::string& name, int index);
  void StepUpDown(const std::string& name, int steps);

  // btnRadioCodeClick of position 1-8: learns a code through the Zix into the position's box
  // (prompt 11286, a blank and the position's name). A start the Zix does not acknowledge ends
  // without a word; a position beyond the transmitters counted does nothing.
  LearnOutcome LearnRadioCode(int position, ZixLink& link, TransmitterWait& wait);

  // btnProgramVynClick: the ID number into the image, then written to a unit of the normal
  // 2048-byte memory (0x000-0x0F6 and 0x100-0x7FF, with the write plan of the session's level;
  // the unit keeps its PIN, since the wizard asks for none) and verified.
  WizardProgramResult ProgramVyn(const WizardDevice& device);
  // Step 2 of it alone: the ID number of edtAlarmCode into the alarm codes A, B, C, D and N
  // (V stays). False, with nothing changed, when the box is empty.
  bool EnterIdNumber();

  // What the pages collected.
  int Count(int category) const { return counts_[category - 1]; }
  const WizardList& List(int list) const { return lists_[list - 1]; }
  // The highest list with a group; 0 when none has one.
  int LastUsedList() const;
  // The name of learning position 1-8 (its button's caption); empty beyond the counts.
  std::string PositionName(int position) const;

 private:
  void ShowState();
  void Reset();
  void SetCaption(const std::string& name, const std::string& text);
  void SetCaption(const std::string& name, int id);
  void SetEnabled(const std::vector<std::string>& names, bool enabled);
  void Info(int message, const std::string& insert = {});
  void Error(int message);
  std::string Text(const std::string& name) const;
  bool Checked(const std::string& name) const;
  // A box's number: nullopt when it is empty or not a number.
  std::optional<int> Number(const std::string& name) const;

  // The pages, shown and stored.
  void ShowCategory();
  void ShowTestAlarm();
  void ShowInternalAlarm();
  void ShowPrecall();
  void ShowGroups();
  void ShowNumbers();
  void ShowSingleList();
  void ShowNightMode();
  void ShowLearn();
  void ShowProgram();
  // The page's store as Back runs it too; false after its message.
  bool StorePage();
  bool StoreInternalAlarm();
  bool StorePrecall();
  bool StoreNumberRows();
  bool StoreNightMode();
  // Next's own steps; the next state, or nullopt after a message.
  std::optional<int> NextState();
  void CategoryCheck();
  bool TestAlarmNext();
  std::optional<int> GroupsNext();
  std::optional<int> NumbersNext();
  bool NumberCheck();
  bool SingleListNext();
  bool SaveNext();
  bool LearnNext();
  int PreviousState() const;

  // The rows' attempt count box: empty stores 5; a number beyond a byte is refused (15025).
  std::optional<int> Attempts(const std::string& name);
  // Telephone numbers A-D, N into the pool; nullopt keeps a number. False after 15101.
  bool StoreNumberTexts(const std::array<std::optional<std::string>, 5>& numbers);
  void CheckBoxClicked(const std::string& name);

  WizardEnvironment env_;
  EditorForm form_;
  VynData data_;
  ParameterImage default_image_{};  // as read at the start, for what single pages keep
  int state_ = wizard_state::kStart;
  int step_ = 0;
  std::array<int, kWizardCategories> counts_ = kDefaultCategoryCounts;
  std::array<WizardList, kWizardLists> lists_{};
  int last_group_page_ = wizard_state::kFirstGroupPage;
  // The settings file's lists with the code of each item.
  ChoiceList alarm_types_;
  ChoiceList precall_types_;
  ChoiceList protocols_;
};

}  // namespace vyn
