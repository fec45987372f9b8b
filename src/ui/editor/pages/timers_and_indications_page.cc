/*
 * The timers and indications page: the base page given its name, with no layout of its own.
 */
#include "ui/editor/pages/timers_and_indications_page.h"

namespace vyn::ui {

TimersAndIndicationsPage::TimersAndIndicationsPage(const EditorPageContext& context,
                                                   QWidget* parent)
    : EditorPage("tbshtTimersAndIndications", context, parent) {}

}  // namespace vyn::ui
