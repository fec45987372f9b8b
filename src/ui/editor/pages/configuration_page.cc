/*
 * The configuration page: the base page given its name, with no layout added here.
 */
#include "ui/editor/pages/configuration_page.h"

namespace vyn::ui {

ConfigurationPage::ConfigurationPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtConfiguration", context, parent) {}

}  // namespace vyn::ui
