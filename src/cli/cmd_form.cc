// vynctl form and set: the editor's pages as a script sees them and changes them, through the
// editor's own load, actions and store.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/scripted_editor.h"
#include "core/editor/form/form_script.h"
#include "core/image/image_json.h"
#include "core/settings/text_encoding.h"
#include "core/strings/string_table.h"

namespace vyn::cli {
namespace {

// Strings in JSON: quotes, backslashes and control characters escaped; the editor's texts are
// UTF-8 (a text that is not is taken as Windows-1252).
std::string JsonText(const std::string& text) {
  // A text that fails the UTF-8 check is converted whole, so a single stray byte makes every byte
  // of that text be read as Windows-1252.
  return JsonUtf8String(IsValidUtf8(text) ? text : Windows1252ToUtf8(text));
}

// A check becomes a JSON boolean, a grid becomes a JSON array of its cells in order, and any other
// kind becomes its value as a JSON string. An empty grid gives "[]".
std::string JsonValue(const FormEntry& entry) {
  switch (entry.kind) {
    case FormEntry::Kind::kCheck:
      return entry.checked ? "true" : "false";
    case FormEntry::Kind::kGrid: {
      // For cells a and b the loop builds ["a", "b"]: the separator goes before every cell except
      // the first.
      std::string cells = "[";
      for (std::size_t i = 0; i < entry.cells.size(); ++i)
        cells += (i ? ", " : "") + JsonText(entry.cells[i]);
      return cells + "]";
    }
    default:
      return JsonText(entry.value);
  }
}

// The plain listing's form of a value: on or off for checks, grid cells joined by " | " without
// quoting, and other values in double quotes, so an empty value still shows as two quotes.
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

// In JSON, each entry becomes one object on its own line, and an empty list prints the two
// brackets on separate lines. Otherwise each entry gets one line with page, name and caption
// separated by two spaces.
void PrintForm(const std::vector<FormEntry>& entries, bool json, std::ostream& out) {
  if (json) {
    out << "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const FormEntry& e = entries[i];
      // The separator is written before every object except the first, so no trailing comma comes
      // before the closing bracket.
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
    // A hidden entry is marked only as hidden, even if it is also disabled; "(disabled)" appears
    // only on visible entries.
    if (!e.visible) out << "  (hidden)";
    if (e.visible && !e.enabled) out << "  (disabled)";
    out << "\n";
  }
}

}  // namespace

// Lists the form entries of the editor opened on FILE at the given level. A failed open ends with
// failure. If load_result is not kLoadOk, the form is still printed but the exit status is
// kExitInvalidList.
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

// Opens FILE as form does, then runs each further positional argument as a form action, in order.
// For example, "vynctl set FILE A B -o OUT" runs A, then B. The first refused action ends the
// command before StoreAndSave, so OUT is not written at all.
int RunSet(const CommandContext& context, const Args& args, std::ostream&, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"-o", "--level", "--values", "--sip-dir", "--sip-server"}, {}, error);
  // When parsing succeeded, the message names the missing -o; otherwise the parser's error is
  // shown.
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
  return StoreAndSave(context, editor, parsed->Option("-o"), err);
}

}  // namespace vyn::cli
