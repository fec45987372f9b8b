/*
 * Sets up an editor with no window. The constructor warns through the prompter when the settings
 * file is missing, builds the form from the settings, records the edition name and applies the
 * access level. Load and Hooks each build a new context over that same form and state.
 */
#include "core/editor/form/headless_editor.h"

#include "core/editor/file_commands.h"
#include "core/strings/edition.h"
#include "core/strings/message_ids.h"

namespace vyn {

HeadlessEditor::HeadlessEditor(const StringTable& strings, const VynIni& settings,
                               Prompter& prompter, int access_level, Session* session)
    : strings_(strings), prompter_(prompter), session_(session) {
  if (!settings.Exists()) {
    prompter_.ShowMessage(MessageKind::kError, strings_.Text(msg::kValuesIniMissing),
                          MessageButtons::kOk);
  }
  form_ = BuildEditorForm(strings_, settings);
  state_.edition_name = EditionName(strings_);
  // The context only refers to the members, so it is built after form_ and state_ are filled; the
  // access level therefore acts on the finished form.
  EditorContext context = Context();
  ApplyAccessLevel(context, access_level);
}

int HeadlessEditor::Load(const VynData& data) {
  EditorContext context = Context();
  const int result = LoadControls(context, data);
  if (result != kLoadOk) ShowLoadError(prompter_, strings_, data, result);
  return result;
}

EditorHooks HeadlessEditor::Hooks(VynData& data) {
  EditorContext context = Context();
  return FormEditorHooks(context, data);
}

}  // namespace vyn
