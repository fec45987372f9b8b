/*
 * The call parameters page: the base page given its name, with no layout added here.
 */
#include "ui/editor/pages/call_parameters_page.h"

namespace vyn::ui {

CallParametersPage::CallParametersPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtCallParameters", context, parent) {}

}  // namespace vyn::ui
