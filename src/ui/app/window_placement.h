#pragma once

// Where windows open: centred on the screen (left = (screen width - window width) / 2, top
// likewise) or over another window, the halves rounded towards minus infinity; or at the right
// edge of another window.

#include <QWidget>

namespace vyn::ui {

void CentreOnScreen(QWidget* window);
// Centred over `over`; on the screen when `over` is null or not shown.
void CentreOver(QWidget* window, const QWidget* over);
// Right edges together (left = over's left + over's width - window's width), centred on
// `over` from top to bottom; on the screen when `over` is null or not shown.
void PlaceAtRightEdgeOf(QWidget* window, const QWidget* over);

}  // namespace vyn::ui
