#pragma once

// The pictures at the left of the wizard's pages: simple drawings of our own, one for each
// index of the state table (0-20), drawn at any size.

#include <QPixmap>
#include <QSize>

namespace vyn::ui {

// The picture of `index`; an index outside 0-20 gives an empty frame.
QPixmap WizardPicture(int index, QSize size);

}  // namespace vyn::ui
