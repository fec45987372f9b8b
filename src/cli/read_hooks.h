#pragma once

// The editor's hooks of the commands that read an image from the unit: the image stands for
// the pages, and its values are checked by the editor's own load, so that a value is reported
// exactly as the window's read reports it (the same values, the same last address).

#include "core/editor/form/editor_controls.h"
#include "core/editor/form/headless_editor.h"
#include "core/link/image_editor_hooks.h"
#include "core/strings/string_table.h"

namespace vyn::cli {

class ReadHooks {
 public:
  // `data` must outlive the hooks; `settings` is the settings file of the lists.
  ReadHooks(VynData& data, ListMembership in_list, const VynIni& settings)
      : editor_(StringTable::Builtin(), settings, silent_, 0),
        hooks_(MakeImageEditorHooks(data, std::move(in_list))) {
    hooks_.LoadControls = [this, &data] {
      EditorContext context = editor_.Context();
      return LoadControls(context, data);
    };
  }
  ReadHooks(const ReadHooks&) = delete;
  ReadHooks& operator=(const ReadHooks&) = delete;

  const EditorHooks& hooks() const { return hooks_; }

 private:
  SilentPrompter silent_;
  HeadlessEditor editor_;
  EditorHooks hooks_;
};

}  // namespace vyn::cli
