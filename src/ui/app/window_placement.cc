#include "ui/app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace vyn::ui {

namespace {

// Half of a difference, rounded towards minus infinity also when it is negative (a window
// larger than the one it is placed over).
int HalfDown(int difference) { return difference >= 0 ? difference / 2 : -((1 - difference) / 2); }

// Over `over`'s frame, centred from top to bottom; from left to right centred or with the right
// edges together.
void PlaceOver(QWidget* window, const QWidget* over, bool right_edges) {
  if (!over || !over->isVisible()) {
    CentreOnScreen(window);
    return;
  }
  const QRect frame = over->frameGeometry();
  const QSize size = window->frameGeometry().size();
  const int room = frame.width() - size.width();
  window->move(frame.left() + (right_edges ? room : HalfDown(room)),
               frame.top() + HalfDown(frame.height() - size.height()));
}

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = window->frameGeometry().size();
  window->move(area.left() + HalfDown(area.width() - size.width()),
               area.top() + HalfDown(area.height() - size.height()));
}

void CentreOver(QWidget* window, const QWidget* over) { PlaceOver(window, over, false); }

void PlaceAtRightEdgeOf(QWidget* window, const QWidget* over) { PlaceOver(window, over, true); }

}  // namespace vyn::ui
