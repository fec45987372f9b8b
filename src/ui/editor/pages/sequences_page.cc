#include "ui/editor/pages/sequences_page.h"

namespace vyn::ui {

SequencesPage::SequencesPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtSequences", context, parent) {
  // The sequence each alarm type group calls; beside it the four sequences and the repetitions.
  PlaceColumns({{"gbxSequenceForAlarmTypeGroups"}, {"gbxSequenceDefinitions", "gbxCycles"}});
}

}  // namespace vyn::ui
