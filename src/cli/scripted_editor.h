#pragma once

// The detailed editor for the commands that run its actions without a window (form, set and
// the small editors' commands): entered at --level over the data folder's settings file (or
// --values), with FILE loaded as opening it would load it, and stored into OUT as saving would
// store it.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/args.h"
#include "cli/common_options.h"
#include "cli/device_session.h"
#include "core/editor/form/headless_editor.h"
#include "core/image/vyn_data.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"

namespace vyn::cli {

inline constexpr int kDefaultEditorLevel = 6;

struct ScriptedEditor {
  Session session;
  VynData data;
  std::unique_ptr<VynIni> settings;
  std::unique_ptr<StderrPrompter> prompter;
  std::unique_ptr<HeadlessEditor> editor;
  int load_result = kLoadOk;
};

// --level L (2 to 6, default 6); nullopt after a usage error.
std::optional<int> LevelOption(const CommandContext& context, const ParsedArgs& parsed,
                               std::ostream& err);

// The editor at `level` with the file of the first positional argument loaded (--values,
// --sip-dir and --sip-server where given); nullopt after the failure's message.
std::optional<ScriptedEditor*> OpenEditor(const CommandContext& context, const ParsedArgs& parsed,
                                          int level, ScriptedEditor& editor, std::ostream& err);

// The pages stored into the image and the image written to `out`: kExitOk, or kExitFailure
// after the store's or the file's message (nothing is written then).
int StoreAndSave(const CommandContext& context, ScriptedEditor& editor, const std::string& out,
                 std::ostream& err);

}  // namespace vyn::cli
