/*
 * Reads the other side of a comparison from a configuration file, a file the user picks or the
 * unit, and opens a backup into the editor. File reads go through ReadImageFile, and a failed read
 * shows message 15010 through ShowCannotLoad before giving nullopt or false. The unit read runs
 * CommRead on a holder seeded with the start image, with the read-complete box off. It can check
 * values in a silent editor of its own.
 */
#include "core/editor/compare/compare_commands.h"

#include <filesystem>

#include "core/editor/compare/compare_texts.h"
#include "core/editor/form/headless_editor.h"
#include "core/editor/form/numbers.h"
#include "core/image/image_file.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;

// Message 15010 with the file and what is wrong with it, as Open shows it.
void ShowCannotLoad(Prompter& prompter, const StringTable& strings, const std::string& path,
                    ImageFileResult result) {
  // ImageFileProblem supplies the cause, which follows the path after a colon.
  prompter.ShowMessage(MessageKind::kError,
                       strings.Text(msg::kCannotLoadConfiguration) + "\n\n" + path + ": " +
                           ImageFileProblem(path, result),
                       MessageButtons::kOk);
}

}  // namespace

std::optional<ComparedSource> ReadComparedFile(Prompter& prompter, const StringTable& strings,
                                               const std::string& path) {
  ComparedSource source;
  const ImageFileResult read = ReadImageFile(path, source.side.image, source.side.short_layout);
  if (read != ImageFileResult::kOk) {
    ShowCannotLoad(prompter, strings, path, read);
    return std::nullopt;
  }
  // The column heading is the file name without its directories, so "dir/site.ext" is headed
  // "site.ext".
  source.title = fs::path(path).filename().string();
  return source;
}

std::optional<ComparedSource> ChooseComparedFile(const FileCommandContext& context) {
  // The same "*"-plus-extension pattern fills both pattern slots of the open dialog's request.
  const std::string pattern = std::string("*") + kConfigurationExtension;
  const std::optional<std::string> chosen = context.chooser.ChooseFileToOpen(
      {context.strings.Text(msg::kOpenTitle), context.default_directory,
       context.strings.Text(msg::kConfigurationFileFilter), pattern, pattern});
  if (!chosen) return std::nullopt;
  return ReadComparedFile(context.prompter, context.strings, *chosen);
}

std::optional<ComparedSource> ReadUnitForComparison(const DeviceFlowContext& context,
                                                    const ComparisonSetup& setup,
                                                    const ParameterImage& start,
                                                    bool check_values) {
  // Both images start as `start`, so bytes a smaller unit memory does not deliver keep the
  // editor's values.
  context.data.WorkingImage = start;
  context.data.DeviceImage = start;
  context.data.ShortLayout = false;
  EditorHooks hooks;
  // The read's check of the values is the editor's own load, in an editor of its own.
  if (check_values)
    hooks.LoadControls = [&context, &setup] {
      // The check's messages go to a silent prompter and an editor that lives only for this call,
      // so the editor shown on screen is never loaded.
      SilentPrompter silent;
      HeadlessEditor editor(setup.strings, setup.settings, silent, setup.access_level);
      EditorContext editor_context = editor.Context();
      return LoadControls(editor_context, context.data);
    };
  // The session's setting is saved and put back after CommRead, so only this read skips box 13805.
  const bool show_read_complete = context.session.ShowReadComplete;
  context.session.ShowReadComplete = false;
  const DeviceFlowResult result = CommRead(context, hooks);
  context.session.ShowReadComplete = show_read_complete;
  if (result != DeviceFlowResult::kDone) return std::nullopt;
  // A unit image is never in the short layout.
  return ComparedSource{{context.data.WorkingImage, false},
                        setup.strings.Text(compare_text::kUnitSide)};
}

std::string DifferenceCountText(const StringTable& strings, std::size_t count) {
  // Only a count of 1 takes the singular text; 0 and 3 both go through the plural format, giving
  // "0 Unterschiede" and "3 Unterschiede".
  if (count == 1) return strings.Text(compare_text::kOneDifference);
  return Format(strings.Text(compare_text::kDifferenceCount), {std::to_string(count)});
}

bool OpenBackup(const FileCommandContext& context, const EditorHooks& hooks,
                const std::string& path) {
  // Read into a scratch image first: a backup that cannot be read changes nothing.
  ParameterImage image{};
  bool short_layout = false;
  if (const ImageFileResult read = ReadImageFile(path, image, short_layout);
      read != ImageFileResult::kOk) {
    ShowCannotLoad(context.prompter, context.strings, path, read);
    return false;
  }
  VynData& data = context.data;
  // Working and reference images are equal, so the editor starts with no unsaved changes.
  data.WorkingImage = image;
  data.ReferenceImage = image;
  data.FileName.clear();
  data.MarkReadFromUnit();
  data.ShortLayout = short_layout;
  if (hooks.UpdateCaption) hooks.UpdateCaption();
  if (hooks.LoadControls) {
    // LoadControls returns kLoadOk or the address of a value the pages cannot show, and
    // ShowLoadError reports that address.
    if (const int address = hooks.LoadControls(); address != kLoadOk)
      ShowLoadError(context, address);
  }
  return true;
}

std::optional<std::uint32_t> SerialOfText(const std::string& text) {
  const std::optional<long long> number = ParseInteger(TrimBlanks(text));
  // After trimming, values from 0 to 16777215 are accepted; a negative, larger or non-numeric text
  // gives nullopt.
  if (!number || *number < 0 || *number > 0xFFFFFF) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

}  // namespace vyn
