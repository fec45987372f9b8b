#pragma once

// The detailed editor without a window: the form built from the binding tables, the access
// view and layout rules applied to it, and LoadControls / StoreControls between the form and
// an image. The desktop's editor and vynctl both run exactly these.

#include <functional>
#include <string_view>
#include <vector>

#include "core/editor/editor_hooks.h"
#include "core/editor/form/binding.h"
#include "core/editor/rules.h"
#include "core/settings/vyn_ini.h"

namespace vyn {

// Creation: every page and every control of the tables with its captions, hint and initial
// states, the choice lists filled from the settings file (empty without one), the advanced
// grid built, and the edition and string-table rules applied.
EditorForm BuildEditorForm(const StringTable& strings, const VynIni& settings);

// Applies the states of the form's controls and returns those of the other items (menu items,
// controls of pages not in the tables yet).
std::vector<ItemState> ApplyItemStates(EditorForm& form, const std::vector<ItemState>& states);

// What the rule conditions read of the editor.
RuleEnvironment EnvironmentOf(const EditorContext& context);
// Runs a rule set over the form; returns the states of the items outside the form.
std::vector<ItemState> RunRuleSet(EditorContext& context, std::string_view name);

// ApplyAccessLevel's part for the form: records the level and AdvancedGridEditable and runs
// the access view's sets; returns the states of the items outside the form.
std::vector<ItemState> ApplyAccessLevel(EditorContext& context, int level);

// The image into the controls: kLoadOk, or the address of the last invalid value. The load's
// rule sets run afterwards.
int LoadControls(EditorContext& context, const VynData& data);
// The controls into `target`: its result, and the control of the failure.
StoreOutcome StoreControls(EditorContext& context, VynData& target);

// The editor's hooks of the file commands and device flows over the form and `data`. The
// store shows a conversion error itself. `after_load` and `after_store` let a window show the
// form's changes (and focus a failing control).
struct FormHookCallbacks {
  std::function<void()> after_load;
  std::function<void(const StoreOutcome&)> after_store;
};
EditorHooks FormEditorHooks(EditorContext& context, VynData& data,
                            FormHookCallbacks callbacks = {});

}  // namespace vyn
