// The rows of the editor's pages. Families of like controls (the eight transmitter positions,
// the six call rows, the sixteen sequence steps) are written as one row in a loop.

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/binding.h"
#include "core/editor/form/binding_rows.h"
#include "core/editor/form/call_numbers.h"
#include "core/editor/form/control_names.h"
#include "core/editor/form/handlers.h"
#include "core/editor/form/page_rows.h"
#include "core/editor/rule_tables.h"
#include "core/image/field_catalogue.h"
#include "core/settings/vyn_ini.h"

namespace vyn {
namespace {

using namespace rows;

// ---- Alarm sources: eight transmitter positions, the alarm source boxes, the extra button.
std::vector<ControlBinding> AlarmSourcesRows() {
  Rows r("tbshtAlarmSources");
  // Group makes this box the group of every row added after it, until the next Group call; the
  // transmitter grid layout arranges the position rows below.
  r.Group("gbxRadioAlarms", 13111).layout = GroupLayout::kTransmitterGrid;
  r.Label("lblRadioTestAlarm", 13238);  // the supervision boxes' column heading
  // Each pass adds the same seven controls for one position, named with its number n (1-based).
  // For example, n = 3 gives edtLocationCode3 bound to LocationCode.3.
  for (int n = 1; n <= kTransmitterPositions; ++n) {
    // All positions share one caption string; this suffix (" 3" for n = 3) is appended to tell the
    // labels apart.
    const std::string suffix = " " + Number(n);
    ControlBinding& code =
        r.Edit(TransmitterCodeBoxName(n), 4, "TransmitterCode." + Number(n), A::kTransmitterCode);
    Labelled(code, "lblRadioPos" + Number(n), 13140, suffix).key_filter = KeyFilter::kRadio;
    // The tag carries the 1-based position, so a shared handler can tell which row's button or
    // list fired.
    r.Button("btnReceive" + Number(n), 13501).tag = n;
    r.Button("bbtnInfoRadioPos" + Number(n), 0).tag = n;
    ControlBinding& type =
        r.List("cbbxAlarmTypePos" + Number(n), "TransmitterAlarmType." + Number(n));
    Labelled(type, "lblAlarmTypePos" + Number(n), 13141, suffix).tag = n;
    Handled(type, cbbxAlarmTypePosNSelect);
    // All eight supervision boxes write into the single RadioTestBits field, one bit each.
    ControlBinding& test = r.Check("cbTestRadioPos" + Number(n), 0, "RadioTestBits", A::kBit);
    // The bit is zero-based: position 1 is bit 0 and position 8 is bit 7.
    test.bit = n - 1;
    test.tag = n;
    // Refers the box to the column heading row added before the loop.
    test.store_when_visible = "lblRadioTestAlarm";
    Handled(test, cbTestRadioPosClick);
    ControlBinding& location =
        r.Edit("edtLocationCode" + Number(n), 4, "LocationCode." + Number(n), A::kDecimalByte);
    location.key_filter = KeyFilter::kRadio;
    location.label = "lblLocationPos" + Number(n);
    // This label has no string id; its caption is this literal text plus the position suffix.
    location.label_text = "Location pos." + suffix;  // the form's own caption
  }
  // One alarm source box: control name, caption string id, and the member of AlarmTypeDefinition
  // it edits.
  struct Source {
    const char* name;
    int caption_id;
    const char* definition;
  };
  // Each source becomes a check box on "AlarmTypeDefinition." plus its definition, through the
  // kActiveBit7 adapter. Its rows land in whichever group was opened last, so every call must
  // follow its Group.
  const auto boxes = [&r](std::initializer_list<Source> sources) {
    for (const Source& source : sources) {
      r.Check(source.name, source.caption_id,
              std::string("AlarmTypeDefinition.") + source.definition, A::kActiveBit7);
    }
  };
  // page_column 1 places this box in the page's second column; gbxButtons below keeps the default.
  r.Group("gbxInternal", 13112).page_column = 1;
  boxes({
      {"cbTestAlarm", 13601, "TestAlarm"},
      {"cbMainsFailure", 13602, "MainsFailureAlarm"},
      {"cbMainsOK", 13603, "MainsOkIndication"},
      {"cbAccumulator", 13604, "AccumulatorAlarm"},
      {"cbRadioInterference", 13606, "RadioInterferenceAlarm"},
      {"cbRadioOutOfRange", 13612, "RadioOutOfRange"},
      {"cbRadioWithinRange", 13613, "RadioWithinRange"},
      {"cbEmergencyAlarm", 13615, "AccumulatorFull"},
      {"cbRoamingAlarm", 13512, "RoamingAlarm"},
      {"cbNetworkFailureAlarm", 13510, "NetworkFailure"},
      {"cbNetworkReturnAlarm", 13511, "NetworkReturn"},
  });
  r.Group("gbxButtons", 13113);
  boxes({{"cbFrontButton", 13607, "UserAlarmFromButton"}});
  // The extra button's alarm type list follows the front button box in gbxButtons.
  Labelled(r.List("cbbxAlarmTypeExtraButton", "ExtraButtonAlarmType"), "lblExtraButtonAlarmType",
           13142);
  r.Group("gbxAdditional", 13114).page_column = 1;
  boxes({
      {"cbReminder", 13608, "ReminderAlarm"},
      {"cbPassive", 13609, "PassiveAlarm"},
      {"cbAssistance", 13610, "AssistanceAlarm"},
      {"cbLogCall", 13611, "LogCall"},
      {"cbAutoReady", 13605, "AutoReadyIndication"},
      {"cbInactivity", 13614, "AwayIndication"},
      {"cbCarpetAlarm", 13616, "HomeIndication"},
      {"cbAssaultAlarm", 13617, "BurglarAlarm"},
  });
  return r.Take();
}

// ---- Sequences: the sequence of each alarm type group, four sequences of four steps, cycles.
std::vector<ControlBinding> SequencesRows() {
  Rows r("tbshtSequences");
  r.Group("gbxSequenceForAlarmTypeGroups", 13115);
  // One labelled list per entry of kAlarmTypeGroups, bound to "SequenceNumber." plus the group's
  // field and carrying that group's hint.
  for (const AlarmTypeGroup& group : kAlarmTypeGroups) {
    const std::string stem(group.control_stem);
    ControlBinding& list = r.List("cbbx" + stem, "SequenceNumber." + std::string(group.field));
    Labelled(list, "lbl" + stem, group.caption_id).hint_id = group.hint_id;
  }
  ControlBinding& definitions = r.Group("gbxSequenceDefinitions", 13116);
  // Laid out in four columns, one for each sequence box nested inside it.
  definitions.columns = 4;
  definitions.page_column = 1;
  for (int s = 1; s <= 4; ++s) {
    // Nested box: Group first sets the parent as this row's group, then makes this box the group
    // of the step lists. Captions run 13117 to 13120 for s = 1 to 4.
    r.Group("gbxSequence" + Number(s), 13116 + s, "gbxSequenceDefinitions");
    // Step t of sequence s, for example cbbxSequence2_3 on CallSequence.2.3.
    for (int t = 1; t <= 4; ++t)
      r.List("cbbxSequence" + Number(s) + "_" + Number(t),
             "CallSequence." + Number(s) + "." + Number(t));
  }
  // With no parent given, Group puts this box back on the page, leaving the nested sequence boxes.
  r.Group("gbxCycles", 13121).page_column = 1;
  Handled(Labelled(r.Edit("edtRepeatSequence", 3, "RepeatSequence", A::kDecimalByte),
                   "lblRepeatSequence", 13153),
          edtCheck_0_to_255_Value);
  // The up-down names its edit box as associate; its 0 to 255 range matches the byte the box
  // checks as it is typed.
  r.UpDown("udRepeatSequence", "edtRepeatSequence", 0, 255);
  Handled(Labelled(r.Edit("edtMaxNoCallAttempts", 3, "MaxCallAttempts", A::kDecimalByte),
                   "lblMaxNoCallAttempts", 13154),
          edtCheck_0_to_255_Value);
  r.UpDown("udMaxNoCallAttempts", "edtMaxNoCallAttempts", 0, 255);
  return r.Take();
}

// ---- Call numbers: six rows A, B, C, D, N and V.
std::vector<ControlBinding> CallNumbersRows() {
  Rows r("tbshtCallNumbers");
  r.Group("gbxCallInformation", 13122).layout = GroupLayout::kCallGrid;
  r.Label("lblCallBack", 13179);  // the call-back column heading
  // Row i uses letter kNumberLetters[i] in its field names. CallRow gives the control names, so
  // they match those the call numbers' load and store look up.
  for (int i = 0; i < kCallRows; ++i) {
    const CallRowNames names = CallRow(i);
    // Captions come in pairs per row: the number label takes 21106 + 2i and the parts' description
    // 21107 + 2i. Row B (i = 1) gets 21108 and 21109.
    Labelled(r.Edit(names.number, 100, "TelephoneNumber." + Letter(i), A::kTelephoneNumber),
             names.number_label, 21106 + 2 * i);
    // The two parts of the same number; the call numbers' algorithm converts them.
    Labelled(r.Edit(names.part1, 50, "", A::kNone), names.description, 21107 + 2 * i);
    r.Edit(names.part2, 50, "", A::kNone);
    ControlBinding& code =
        r.Edit(names.alarm_code, 16, "AlarmCode." + Letter(i), A::kAlarmCodeDigits);
    // Alarm code captions run 13161 for A to 13166 for V.
    Labelled(code, names.alarm_code_label, 13161 + i).key_filter = KeyFilter::kAlarmCode;
    ControlBinding& protocol = r.List(names.protocol, "Protocol." + Letter(i));
    // Unlike the transmitter tags, this tag is the 0-based row index.
    Labelled(protocol, names.protocol_label, 13167 + i).tag = i;
    // The protocol list drives two rule sets: the protocol layout set and the CIP ping set.
    protocol.rule_sets = {kProtocolLayoutRules, kCipPingRules};
    Handled(Labelled(r.Edit(names.attempts, 3, "CallAttempts." + Letter(i), A::kDecimalByte),
                     names.attempts_label, 13173 + i),
            edtCallAttemptsChange);
    r.UpDown(names.attempts_updown, names.attempts, 0, 255);
    // Call-back flags share one field: row A is bit 0 and row V is bit 5.
    r.Check(names.call_back, 0, "CallBackFlags", A::kBit).bit = i;
    Labelled(r.List(names.account, "AccountToUse." + Letter(i)), names.account_label, 21100 + i);
  }
  return r.Take();
}

// ---- Advanced: the line volumes and the grid.
std::vector<ControlBinding> AdvancedPageRows() {
  Rows r("tbshtAdvanced");
  r.Group("gbxAdvanced", 13110);
  static constexpr const char* kLevels[] = {"1", "2", "3", "Extra"};
  for (int i = 0; i < 4; ++i) {
    const std::string level = kLevels[i];
    ControlBinding& list = r.List("cbbxLineVolume" + level, "LineVolume." + level);
    // Each of the four line volume lists shows nine entries when dropped down.
    Labelled(list, "lblLineVolume" + level, 13239 + i).drop_down_lines = 9;
  }
  // The grid has no builder helper, so Add makes its row directly and only the adapter is set.
  r.Add(kAdvancedGrid, K::kGrid).adapter = A::kAdvancedGrid;
  return r.Take();
}

// Each entry holds page name, caption id, rows, build, load and store algorithms, tab position and
// column widths. Push order is the load order, while tab_position decides the shown order.
std::vector<PageBinding> BuildPages() {
  std::vector<PageBinding> pages;
  // In the load order; after the algorithms, the tab's position and the columns' widths.
  pages.push_back(
      {"tbshtAlarmSources", 13101, AlarmSourcesRows(), nullptr, nullptr, nullptr, 0, {3, 1}});
  pages.push_back({"tbshtSequences", 13102, SequencesRows(), nullptr, nullptr, nullptr, 2, {}});
  // Loaded third but shown second (tab 1), ahead of Sequences (tab 2).
  pages.push_back({"tbshtCallNumbers",
                   13103,
                   CallNumbersRows(),
                   nullptr,
                   LoadTelephoneNumbers,
                   StoreTelephoneNumbers,
                   1,
                   {}});
  pages.push_back({"tbshtTimersAndIndications",
                   13104,
                   TimersAndIndicationsRows(),
                   BuildTimersAndIndications,
                   nullptr,
                   nullptr,
                   3,
                   {}});
  pages.push_back(
      {"tbshtCallParameters", 13105, CallParametersRows(), nullptr, nullptr, nullptr, 4, {}});
  pages.push_back(
      {"tbshtExtendedFunctions", 13106, ExtendedFunctionsRows(), nullptr, nullptr, nullptr, 5, {}});
  pages.push_back({"tbshtAdvanced",
                   13108,
                   AdvancedPageRows(),
                   BuildAdvancedGrid,
                   LoadAdvancedGrid,
                   StoreAdvancedGrid,
                   6,
                   {}});
  pages.push_back(
      {"tbshtConfiguration", 13107, ConfigurationRows(), nullptr, nullptr, nullptr, 7, {}});
  pages.push_back({"tbshtIp", 13109, IpRows(), nullptr, LoadIpAddresses, nullptr, 8, {}});
  pages.push_back({"tbshtMisc", 13110, MiscRows(), nullptr, LoadMiscValues, nullptr, 9, {}});
  return pages;
}

// Every control the rules name has its row now; a page still to come lists its controls here.
constexpr PendingControl kPending[] = {{"", ""}};

// Image fields that no row binds, each with the reason it is left out of the pages.
constexpr UnboundField kUnbound[] = {
    {"AlarmTypeDefinition.UserAlarmFromTrigger", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.DoorAlarm", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.BedAlarm", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.BatteryAlarm", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.SmokeDetectorAlarm", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.PresenceIndication", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.ReadyIndication", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.ActionIndication", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.UserDefinedAlarmType", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.UserAlarmTriggerLowBattery", "edited by the alarm type editor only"},
    {"AlarmTypeDefinition.Network", "edited by the alarm type editor only"},
    {"NumberPool", "rewritten from the six number boxes by the call numbers' store"},
    {"TimeZoneGroup", "written with the time zone list's index by its store"},
    {"LayoutVersion", "set to 5 by every store"},
    {"ShowPinOnRecord", "set to 1 by every store"},
    {"UpdateEnable", "set and cleared by the firmware update through the Zix"},
};

}  // namespace

const std::vector<PageBinding>& EditorPages() {
  // Built once on first call; later calls return the same vector, so pointers to its pages and
  // rows stay valid for the rest of the program.
  static const std::vector<PageBinding> pages = BuildPages();
  return pages;
}

const ControlBinding* FindBinding(std::string_view name) {
  // The keys view the names stored in the static pages, which never change. emplace keeps the
  // first row if two rows share a name.
  static const std::unordered_map<std::string_view, const ControlBinding*> by_name = [] {
    std::unordered_map<std::string_view, const ControlBinding*> map;
    for (const PageBinding& page : EditorPages()) {
      // Rows are visited page by page in load order.
      for (const ControlBinding& row : page.rows) map.emplace(row.name, &row);
    }
    return map;
  }();
  const auto it = by_name.find(name);
  return it == by_name.end() ? nullptr : it->second;
}

std::vector<const PageBinding*> PagesInTabOrder() {
  std::vector<const PageBinding*> pages;
  for (const PageBinding& page : EditorPages()) pages.push_back(&page);
  // Stable sort: pages with equal tab positions keep their load order.
  std::stable_sort(pages.begin(), pages.end(), [](const PageBinding* a, const PageBinding* b) {
    return a->tab_position < b->tab_position;
  });
  return pages;
}

// Matches only the direct group. For gbxSequenceDefinitions this gives the four nested sequence
// boxes, not their step lists.
std::vector<const ControlBinding*> RowsInGroup(std::string_view group) {
  std::vector<const ControlBinding*> rows;
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      if (row.group == group) rows.push_back(&row);
    }
  }
  return rows;
}

std::vector<const ControlBinding*> GroupsOnPage(const PageBinding& page) {
  std::vector<const ControlBinding*> groups;
  for (const ControlBinding& row : page.rows) {
    // Only group boxes placed straight on the page; nested boxes such as gbxSequence1 are left
    // out.
    if (row.kind == ControlKind::kGroup && row.group.empty()) groups.push_back(&row);
  }
  return groups;
}

std::string ListSectionOf(const ControlBinding& row) {
  // An explicit section wins. Any row that is not a drop-down list returns its own list_section,
  // which may be empty.
  if (!row.list_section.empty() || row.kind != ControlKind::kComboBox) return row.list_section;
  const FieldInfo* field = FindField(row.field);
  // A list with no section of its own takes its field's section from the catalogue, or an empty
  // string when the field is unknown.
  return field ? field->list_section : std::string();
}

bool ListReported(const ControlBinding& row) {
  // An explicit setting on the row overrides the catalogue.
  if (row.list_reported) return *row.list_reported;
  const FieldInfo* field = FindField(row.field);
  // An unknown field counts as not reported.
  return field && field->list_reported;
}

// A C++ array cannot be empty, so kPending holds one placeholder entry; first(0) returns an empty
// span that never shows it.
std::span<const PendingControl> PendingControls() { return std::span(kPending).first(0); }

std::span<const UnboundField> DeliberatelyUnboundFields() { return kUnbound; }

}  // namespace vyn
