#include "ui/editor/pages/configuration_page.h"

namespace vyn::ui {

ConfigurationPage::ConfigurationPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtConfiguration", context, parent) {
  PlaceColumns({{"gbxConfiguration", "gbxSecurity"}, {"gbxRadioConfiguration"}});
}

}  // namespace vyn::ui
