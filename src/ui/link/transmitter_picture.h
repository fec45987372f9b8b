#pragma once

// The picture of the waiting dialog (imgTransmitter): a hand transmitter on its cord with its
// alarm button, sending.

#include <QPixmap>

namespace vyn::ui {

// Drawn at `size` device-independent pixels square, sharp on the screen's pixel ratio.
QPixmap TransmitterPicture(int size, qreal pixel_ratio = 1.0);

}  // namespace vyn::ui
