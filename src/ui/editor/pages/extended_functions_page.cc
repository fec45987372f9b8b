/*
 * The extended functions page: the base page given its name, with no layout added here.
 */
#include "ui/editor/pages/extended_functions_page.h"

namespace vyn::ui {

ExtendedFunctionsPage::ExtendedFunctionsPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtExtendedFunctions", context, parent) {}

}  // namespace vyn::ui
