#pragma once

// The step-by-step wizard's window without pixels: its states, the sheet and picture of each,
// and every control of its twelve sheets by name with its kind, its fixed caption, its length
// and its key filter. The page machine (vyn_wizard.h) keeps what the controls show in an
// EditorForm of these controls; the Qt window and vynctl wizard find them by the same names.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor/form/editor_form.h"
#include "core/strings/string_table.h"

namespace vyn {

// The page states, in the order Next goes through them.
namespace wizard_state {
inline constexpr int kStart = 0;
inline constexpr int kFirstCategory = 11;  // 11-16: transmitters of category 1-6
inline constexpr int kLastCategory = 16;
inline constexpr int kTestAlarm = 20;
inline constexpr int kFirstInternalAlarm = 21;  // 21-31
inline constexpr int kExtraButton = 29;
inline constexpr int kTransmitterAnswer = 30;
inline constexpr int kLastInternalAlarm = 31;
inline constexpr int kPrecall = 32;
inline constexpr int kReceivers = 40;
inline constexpr int kFirstGroupPage = 50;  // 50-53: groups of receiver list 1-4
inline constexpr int kLastGroupPage = 53;
inline constexpr int kFirstNumberPage = 55;  // 55-58: numbers of receiver list 1-4
inline constexpr int kLastNumberPage = 58;
inline constexpr int kSingleList = 60;
inline constexpr int kNightMode = 70;
inline constexpr int kSave = 80;
inline constexpr int kLearn = 90;
inline constexpr int kProgram = 100;
}  // namespace wizard_state

// Every state of the wizard, ascending.
const std::vector<int>& WizardStates();
bool IsWizardState(int state);
// The tab sheet of a state: 0 for tbs0 ... 11 for tbs11 (both 55-58 and 60 use tbs7).
int WizardSheet(int state);
// "tbs0" ... "tbs11".
std::string WizardSheetName(int sheet);
// The index of the picture at the left of the state (0-20).
int WizardPicture(int state);
inline constexpr int kWizardPictures = 21;

inline constexpr int kWizardCategories = 6;
inline constexpr int kWizardGroups = 10;
inline constexpr int kWizardLists = 4;
inline constexpr int kWizardAttempts = 4;
inline constexpr int kWizardPositions = 8;
// The telephone boxes take at most this many characters.
inline constexpr int kWizardPhoneLength = 149;

// Names of the controls that come in families; n counts from 1.
std::string GroupBoxName(int group);          // cbAlarmTypeGroup1-10
std::string GroupDescriptionName(int group);  // lblAlarmTypeGroup1-10
std::string PhoneBoxName(int row);            // edtPhone1-4
std::string PhoneLabelName(int row);          // lblPhone1-4
std::string ProtocolListName(int row);        // cbbxProtocol1-4
std::string AttemptsBoxName(int row);         // edtCallAttempts1-4
std::string AttemptsUpDownName(int row);      // udCallAttempts1-4
std::string LearnButtonName(int position);    // btnLearnRadioCode1-8
std::string CodeBoxName(int position);        // edtRadioCode1-8

// One control of the wizard: on which sheet (-1: the window's own), its kind, the string of its
// fixed caption (0: set per state, or none), and for boxes their length and key filter.
struct WizardControl {
  std::string name;
  ControlKind kind;
  int sheet = -1;
  int caption = 0;
  int max_length = 0;
  std::function<bool(char)> accepts;  // typed characters; null: any printable character
  bool read_only = false;
};

// Every control, the window's first, then sheet by sheet in their order on the sheet.
const std::vector<WizardControl>& WizardControls();
// Null for a name that is no control of the wizard.
const WizardControl* FindWizardControl(std::string_view name);

// Whether the box takes `c` as typed (its key filter; control characters are no text).
bool WizardBoxAccepts(const WizardControl& box, char c);

// A form with every control, its fixed captions from `strings`, the boxes' lengths and the
// read-only code boxes.
EditorForm BuildWizardForm(const StringTable& strings);

}  // namespace vyn
