/*
 * The misc page: the base page given its name, with no layout added here.
 */
#include "ui/editor/pages/misc_page.h"

namespace vyn::ui {

MiscPage::MiscPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtMisc", context, parent) {}

}  // namespace vyn::ui
