// vynctl form and set: the editor's pages as a script sees them and changes them, through the
// editor's own load, actions and store.

#include <charconv>
#include <filesystem>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/form_level.h"
#include "cli/image_source.h"
#include "core/access/password_store.h"
#include "core/app/startup.h"
#include "core/editor/file_commands.h"
#include "core/editor/form/form_script.h"
#include "core/editor/form/headless_editor.h"
#include "core/server/server_settings.h"
#include "core/settings/text_encoding.h"
#include "core/strings/string_table.h"

namespace vyn::cli {
namespace {

// Strings in JSON: quotes, backslashes and control characters escaped; the editor's texts are
// UTF-8 (a text that is not is taken as Windows-1252).
std::string JsonText(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string utf8 = IsValidUtf8(text) ? text : Windows1252ToUtf8(text);
  std::string out = "\"";
  for (const unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string JsonValue(const FormEntry& entry) {
  switch (entry.kind) {
    case FormEntry::Kind::kCheck:
      return entry.checked ? "true" : "false";
    case FormEntry::Kind::kGrid: {
      std::string cells = "[";
      for (std::size_t i = 0; i < entry.cells.size(); ++i)
        cells += (i ? ", " : "") + JsonText(entry.cells[i]);
      return cells + "]";
    }
    default:
      return JsonText(entry.value);
  }
}

std::string PlainValue(const FormEntry& entry) {
  switch (entry.kind) {
    case FormEntry::Kind::kCheck:
      return entry.checked ? "on" : "off";
    case FormEntry::Kind::kGrid: {
      std::string cells;
      for (std::size_t i = 0; i < entry.cells.size(); ++i)
        cells += (i ? " | " : "") + entry.cells[i];
      return cells;
    }
    default:
      return "\"" + entry.value + "\"";
  }
}

void PrintForm(const std::vector<FormEntry>& entries, bool json, std::ostream& out) {
  if (json) {
    out << "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const FormEntry& e = entries[i];
      out << (i ? ",\n " : "\n ") << "{\"page\": " << JsonText(e.page)
          << ", \"name\": " << JsonText(e.name) << ", \"caption\": " << JsonText(e.caption)
          << ", \"value\": " << JsonValue(e) << ", \"enabled\": " << (e.enabled ? "true" : "false")
          << ", \"visible\": " << (e.visible ? "true" : "false") << "}";
    }
    out << "\n]\n";
    return;
  }
  for (const FormEntry& e : entries) {
    out << e.page << "  " << e.name << "  " << e.caption << " = " << PlainValue(e);
    if (!e.visible) out << "  (hidden)";
    if (e.visible && !e.enabled) out << "  (disabled)";
    out << "\n";
  }
}

// The editor at --level (default 6) over the data folder's settings file (or --values) with
// FILE loaded as opening it would load it.
struct ScriptedEditor {
  Session session;
  VynData data;
  std::unique_ptr<VynIni> settings;
  std::unique_ptr<StderrPrompter> prompter;
  std::unique_ptr<HeadlessEditor> editor;
  int load_result = kLoadOk;
};

std::optional<ScriptedEditor*> OpenEditor(const CommandContext& context, const ParsedArgs& parsed,
                                          int level, ScriptedEditor& editor, std::ostream& err) {
  const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
  if (!data_folder) return std::nullopt;
  const std::string& file = parsed.positional[0];
  if (!LoadImage(context.command, file, editor.data.WorkingImage, editor.data.ShortLayout, err))
    return std::nullopt;
  editor.data.FileName = file;
  editor.data.Origin = ImageOrigin::OpenedFile;
  editor.data.ReferenceImage = editor.data.WorkingImage;
  editor.session.AccessLevel = level;
  editor.settings = std::make_unique<VynIni>(
      parsed.Option("--values", (*data_folder / kSettingsFileName).string()));
  editor.prompter = std::make_unique<StderrPrompter>(context.command, err, true);
  editor.editor = std::make_unique<HeadlessEditor>(StringTable::Builtin(), *editor.settings,
                                                   *editor.prompter, level, &editor.session);
  editor.editor->SetSipAutoFill(parsed.Option("--sip-dir", data_folder->string()),
                                parsed.Option("--sip-server", SipAutoFillServer(*editor.settings)));
  editor.load_result = editor.editor->Load(editor.data);
  return &editor;
}

}  // namespace

std::optional<int> LevelOption(const CommandContext& context, const ParsedArgs& parsed,
                               std::ostream& err) {
  if (!parsed.Has("--level")) return kDefaultFormLevel;
  const std::string text = parsed.Option("--level");
  int level = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (ec != std::errc() || end != text.data() + text.size() || level < 2 || level > 6) {
    UsageError(context, err, "--level takes an access level from 2 to 6");
    return std::nullopt;
  }
  return level;
}

int RunForm(const CommandContext& context, const Args& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"--level", "--values"}, {"--json"}, error);
  if (!parsed || parsed->positional.size() != 1) return UsageError(context, err, error);
  const std::optional<int> level = LevelOption(context, *parsed, err);
  if (!level) return kExitUsage;
  ScriptedEditor editor;
  if (!OpenEditor(context, *parsed, *level, editor, err)) return kExitFailure;
  PrintForm(FormEntries(editor.editor->form()), parsed->Has("--json"), out);
  return editor.load_result == kLoadOk ? kExitOk : kExitInvalidList;
}

int RunSet(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"-o", "--level", "--values", "--sip-dir", "--sip-server"}, {}, error);
  if (!parsed || parsed->positional.empty() || !parsed->Has("-o"))
    return UsageError(context, err, parsed && !parsed->Has("-o") ? "-o OUT is missing" : error);
  const std::optional<int> level = LevelOption(context, *parsed, err);
  if (!level) return kExitUsage;
  ScriptedEditor editor;
  if (!OpenEditor(context, *parsed, *level, editor, err)) return kExitFailure;
  EditorContext editor_context = editor.editor->Context();
  for (std::size_t i = 1; i < parsed->positional.size(); ++i) {
    const std::string refused = RunFormAction(editor_context, parsed->positional[i]);
    if (!refused.empty()) {
      err << "vynctl set: " << refused << "; nothing was written\n";
      return kExitFailure;
    }
  }
  // The store shows its own conversion error; its other failures have their messages.
  const StoreResult stored = editor.editor->Hooks(editor.data).StoreControls();
  if (stored != StoreResult::kOk) {
    ShowStoreError(*editor.prompter, StringTable::Builtin(), stored);
    err << "vynctl set: nothing was written\n";
    return kExitFailure;
  }
  return SaveImage("set", parsed->Option("-o"), editor.data.WorkingImage, err) ? kExitOk
                                                                               : kExitFailure;
}

}  // namespace vyn::cli
