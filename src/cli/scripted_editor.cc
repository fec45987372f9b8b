/*
 * Prepares the headless editor for the scripted commands: it reads --level, opens the image named
 * by the first positional argument into a ScriptedEditor, and later stores the edited controls
 * back into that image and saves it. OpenEditor builds the settings, the prompter and the editor
 * in that order, because the editor takes references to the first two. Each step that fails has
 * already printed its message, so callers only check the result.
 */
#include "cli/scripted_editor.h"

#include <charconv>
#include <filesystem>

#include "cli/commands.h"
#include "cli/image_source.h"
#include "core/app/startup.h"
#include "core/editor/file_commands.h"
#include "core/server/server_settings.h"
#include "core/strings/string_table.h"

namespace vyn::cli {

std::optional<int> LevelOption(const CommandContext& context, const ParsedArgs& parsed,
                               std::ostream& err) {
  // With no --level given, the default level is used.
  if (!parsed.Has("--level")) return kDefaultEditorLevel;
  const std::string text = parsed.Option("--level");
  int level = -1;
  // The whole text must convert and lie within 2..6: "7" fails the range check, "3x" fails the end
  // check, and a leading '+' or a space fails the conversion.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (ec != std::errc() || end != text.data() + text.size() || level < 2 || level > 6) {
    UsageError(context, err, "--level takes an access level from 2 to 6");
    return std::nullopt;
  }
  return level;
}

std::optional<ScriptedEditor*> OpenEditor(const CommandContext& context, const ParsedArgs& parsed,
                                          int level, ScriptedEditor& editor, std::ostream& err) {
  // The data folder is prepared before the image is read, so a missing folder stops the command
  // before any file is opened.
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return std::nullopt;
  // The caller must have parsed at least one positional argument.
  const std::string& file = parsed.positional[0];
  if (!LoadImage(context.command, file, editor.data.WorkingImage, editor.data.ShortLayout, err))
    return std::nullopt;
  editor.data.FileName = file;
  editor.data.Origin = ImageOrigin::OpenedFile;
  // ReferenceImage starts as a copy of the image just loaded.
  editor.data.ReferenceImage = editor.data.WorkingImage;
  editor.session.AccessLevel = level;
  // --values defaults to the settings file in the data folder.
  editor.settings = std::make_unique<VynIni>(
      parsed.Option("--values", (*data_folder / kSettingsFileName).string()));
  editor.prompter = std::make_unique<StderrPrompter>(context.command, err, true);
  editor.editor = std::make_unique<HeadlessEditor>(StringTable::Builtin(), *editor.settings,
                                                   *editor.prompter, level, &editor.session);
  // --sip-dir defaults to the data folder, and --sip-server to the value the settings file gives.
  editor.editor->SetSipAutoFill(parsed.Option("--sip-dir", data_folder->string()),
                                parsed.Option("--sip-server", SipAutoFillServer(*editor.settings)));
  // The load result is kept, not checked, so each command decides what a failed load means.
  editor.load_result = editor.editor->Load(editor.data);
  return &editor;
}

int StoreAndSave(const CommandContext& context, ScriptedEditor& editor, const std::string& out,
                 std::ostream& err) {
  // The store shows its own conversion error; its other failures have their messages.
  const StoreResult stored = editor.editor->Hooks(editor.data).StoreControls();
  if (stored != StoreResult::kOk) {
    ShowStoreError(*editor.prompter, StringTable::Builtin(), stored);
    err << "vynctl " << context.command << ": nothing was written\n";
    return kExitFailure;
  }
  return SaveImage(context.command, out, editor.data.WorkingImage, err) ? kExitOk : kExitFailure;
}

}  // namespace vyn::cli
