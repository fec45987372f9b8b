#include "ui/link/transmitter_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace vyn::ui {

QPixmap TransmitterPicture(int size, qreal pixel_ratio) {
  QPixmap pixmap(QSize(size, size) * pixel_ratio);
  pixmap.setDevicePixelRatio(pixel_ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 100 x 100 grid.
  painter.scale(size / 100.0, size / 100.0);

  // The cord, looping up from the body.
  painter.setPen(QPen(QColor(0x55, 0x5B, 0x66), 3));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(33, 4, 22, 22));

  // The body: a rounded pendant with a lighter face.
  const QRectF body(22, 22, 44, 64);
  painter.setPen(QPen(QColor(0x3A, 0x40, 0x4A), 2));
  QLinearGradient shade(body.topLeft(), body.topRight());
  shade.setColorAt(0, QColor(0xF4, 0xF5, 0xF7));
  shade.setColorAt(1, QColor(0xC9, 0xCD, 0xD4));
  painter.setBrush(shade);
  painter.drawRoundedRect(body, 14, 14);

  // The alarm button with its rim.
  painter.setPen(QPen(QColor(0x8A, 0x10, 0x10), 2));
  QRadialGradient glow(QPointF(41, 52), 16);
  glow.setColorAt(0, QColor(0xFF, 0x6B, 0x6B));
  glow.setColorAt(1, QColor(0xC6, 0x1A, 0x1A));
  painter.setBrush(glow);
  painter.drawEllipse(QPointF(44, 55), 14, 14);

  // The indicator light below the button.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2E, 0xB8, 0x4B));
  painter.drawEllipse(QPointF(44, 77), 3, 3);

  // Radio waves to the right.
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    const qreal radius = 10 + 9 * i;
    painter.setPen(QPen(QColor(0x1F, 0x6F, 0xC4, 230 - 60 * i), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(72 - radius, 40 - radius, 2 * radius, 2 * radius), -45 * 16, 90 * 16);
  }
  return pixmap;
}

}  // namespace vyn::ui
