/*
 * Lays out the advanced page: its group box as a single column, and the advanced grid found by
 * name, with its last column stretched, fixed row heights and a minimum size.
 */
#include "ui/editor/pages/advanced_page.h"

#include <QHeaderView>
#include <QTableWidget>

#include "core/editor/form/advanced_grid.h"

namespace vyn::ui {

AdvancedPage::AdvancedPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtAdvanced", context, parent) {
  // The line volumes over the grid.
  PlaceColumns({{"gbxAdvanced"}});
  auto* grid = findChild<QTableWidget*>(kAdvancedGrid);
  grid->horizontalHeader()->setStretchLastSection(true);
  // Each row is the font's line height plus 6 pixels.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->setMinimumSize(520, 300);
}

}  // namespace vyn::ui
