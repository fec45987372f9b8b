/*
 * The IP page: the base page given its name, with no layout added here.
 */
#include "ui/editor/pages/ip_page.h"

namespace vyn::ui {

IpPage::IpPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtIp", context, parent) {}

}  // namespace vyn::ui
