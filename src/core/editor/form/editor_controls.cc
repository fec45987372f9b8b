#include "core/editor/form/editor_controls.h"

#include <utility>

#include "core/editor/access_view.h"
#include "core/editor/editor_layout.h"
#include "core/editor/form/adapters.h"
#include "core/editor/form/handlers.h"
#include "core/editor/form/numbers.h"
#include "core/editor/rule_tables.h"
#include "core/image/field_catalogue.h"
#include "core/settings/choice_lists.h"
#include "core/strings/edition.h"

namespace vyn {
namespace {

// The text a row's caption parts give: the string and its suffix, or the form's own text.
std::string CaptionOf(const StringTable& strings, int id, const std::string& suffix,
                      const std::string& text) {
  if (id == 0) return text;
  return strings.Text(id) + suffix;
}

// Hints show their "\r\n" line breaks as plain line breaks.
std::string HintText(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

void AddLabel(EditorForm& form, const StringTable& strings, const std::string& name, int id,
              const std::string& suffix, const std::string& text) {
  if (name.empty() || form.Find(name)) return;
  form.Add(name, ControlKind::kLabel).SetCaption(CaptionOf(strings, id, suffix, text));
}

void AddControl(EditorForm& form, const StringTable& strings, const ControlBinding& row) {
  AddLabel(form, strings, row.label, row.label_id, row.label_suffix, row.label_text);
  Control& control = form.Add(row.name, row.kind);
  control.SetCaption(CaptionOf(strings, row.caption_id, row.caption_suffix, row.caption_text));
  if (row.hint_id != 0) control.SetHint(HintText(strings.Text(row.hint_id)));
  control.SetMaxLength(row.max_length);
  control.SetKeyFilter(row.key_filter);
  control.SetTag(row.tag);
  control.SetDropDownLines(row.drop_down_lines);
  control.SetVisible(row.visible);
  control.SetEnabled(row.enabled);
  control.SetReadOnly(row.read_only);
  if (row.kind == ControlKind::kUpDown) control.SetRange(row.min, row.max);
  AddLabel(form, strings, row.unit, row.unit_id, "", row.unit_text);
}

// Lists of the same section (and separator mode) share one reading of it.
void FillLists(EditorForm& form, const VynIni& settings) {
  ChoiceLists lists(settings);
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      const std::string section = ListSectionOf(row);
      if (section.empty()) continue;
      const FieldInfo* field = FindField(row.field);
      const bool stop = field && field->list_mode == ListMode::kStopAtSeparator;
      form.Get(row.name).SetList(lists.Get(section, stop));
    }
  }
}

void ApplyState(Control& control, const ItemState& state) {
  if (state.visible) control.SetVisible(*state.visible);
  if (state.enabled) control.SetEnabled(*state.enabled);
  if (state.checked) control.SetChecked(*state.checked);
}

}  // namespace

EditorForm BuildEditorForm(const StringTable& strings, const VynIni& file) {
  // The lists and the grid read dozens of sections: the file is read once for all of them.
  const VynIni settings = file.Snapshot();
  EditorForm form;
  for (const PageBinding& page : EditorPages())
    form.Add(page.name, ControlKind::kPage).SetCaption(strings.Text(page.caption_id));
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) AddControl(form, strings, row);
  }
  FillLists(form, settings);
  for (const PageBinding& page : EditorPages()) {
    if (page.build) page.build(form, settings);
  }
  ApplyItemStates(form, EditorLayoutRules(strings));
  for (Control& control : form.controls()) control.MarkCreated();
  return form;
}

std::vector<ItemState> ApplyItemStates(EditorForm& form, const std::vector<ItemState>& states) {
  std::vector<ItemState> rest;
  for (const ItemState& state : states) {
    if (Control* control = form.Find(state.name)) {
      ApplyState(*control, state);
    } else {
      rest.push_back(state);
    }
  }
  return rest;
}

RuleEnvironment EnvironmentOf(const EditorContext& context) {
  RuleEnvironment environment;
  environment.form = &context.form;
  environment.level = context.state.access_level;
  environment.edition_name = context.state.edition_name;
  environment.strings = &context.strings;
  environment.shown_account = context.state.shown_sip_account;
  return environment;
}

std::vector<ItemState> RunRuleSet(EditorContext& context, std::string_view name) {
  FormRuleTarget target(context.form);
  ApplyRuleSet(EditorRuleSet(name), EnvironmentOf(context), target);
  return std::move(target.rest());
}

std::vector<ItemState> ApplyAccessLevel(EditorContext& context, int level) {
  // What the access view leaves unchanged is as the editor was created, whatever level the
  // editor was entered with before: the same level always shows the same editor.
  for (const std::string& item : AccessViewItems()) {
    if (Control* control = context.form.Find(item)) control->RestoreCreated();
  }
  context.state.access_level = level;
  context.state.advanced_grid_editable = AdvancedGridEditable(level);
  std::vector<ItemState> rest;
  for (std::string_view name : {kAccessCommonRules, kAccessLevelRules, kAccessEditionRules}) {
    std::vector<ItemState> states = RunRuleSet(context, name);
    rest.insert(rest.end(), states.begin(), states.end());
  }
  return rest;
}

int LoadControls(EditorContext& context, const VynData& data) {
  // The supervision boxes are set without their click messages.
  context.state.test_box_messages_on = false;
  LoadReport report;
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      if (row.kind == ControlKind::kUpDown) {
        // The up-down follows the number its box was just given.
        context.form.Get(row.name).SetPosition(
            static_cast<int>(IntegerOrZero(context.form.Get(row.associate).text())));
        continue;
      }
      if (!AdapterHasField(row.adapter)) continue;
      if (row.load_when && !row.load_when->Holds(EnvironmentOf(context))) continue;
      const int invalid = LoadRow(context, row, *FindField(row.field), data.WorkingImage);
      if (invalid != kLoadOk) report.last_invalid = invalid;
    }
    if (page.after_rows_load) page.after_rows_load(context, data, report);
  }
  context.state.test_box_messages_on = true;
  for (const LoadRuleSet& set : LoadRuleSets()) {
    const int level = context.state.access_level;
    if (level >= set.from_level && level <= set.to_level) RunRuleSet(context, set.name);
  }
  return report.last_invalid;
}

StoreOutcome StoreControls(EditorContext& context, VynData& target) {
  StoreOutcome outcome;
  for (const PageBinding& page : EditorPages()) {
    if (page.before_rows_store) {
      page.before_rows_store(context, target, outcome);
      // A text that is not a number ends the whole store.
      if (outcome.result == StoreResult::kConversionError) return outcome;
    }
    for (const ControlBinding& row : page.rows) {
      if (!AdapterHasField(row.adapter)) continue;
      if (!row.store_when_visible.empty() && !context.form.Get(row.store_when_visible).visible()) {
        continue;
      }
      // A number that does not fit its bytes ends the store: nothing of it is saved or sent.
      if (const int message = StoreRow(context, row, *FindField(row.field), target.WorkingImage)) {
        outcome.result = StoreResult::kConversionError;
        outcome.control = row.name;
        outcome.grid_row = 0;
        outcome.error_text = context.strings.Text(message);
        return outcome;
      }
    }
  }
  // Every store marks the image with the editor's layout version and the PIN's visibility on
  // the printed record.
  target.WorkingImage[FindField("LayoutVersion")->address] = 5;
  target.WorkingImage[FindField("ShowPinOnRecord")->address] = 1;
  return outcome;
}

EditorHooks FormEditorHooks(EditorContext& context, VynData& data, FormHookCallbacks callbacks) {
  EditorHooks hooks;
  hooks.StoreControls = [context, &data, after = callbacks.after_store]() mutable {
    const StoreOutcome outcome = StoreControls(context, data);
    if (after) after(outcome);
    if (outcome.result == StoreResult::kConversionError) {
      context.prompter.ShowMessage(MessageKind::kError, outcome.error_text, MessageButtons::kOk);
    }
    return outcome.result;
  };
  hooks.LoadControls = [context, &data, after = callbacks.after_load]() mutable {
    const int result = LoadControls(context, data);
    if (after) after();
    return result;
  };
  hooks.HasDuplicateTransmitters = [form = &context.form] {
    return edtCheck_RepeatedRadio_ID(*form);
  };
  return hooks;
}

}  // namespace vyn
