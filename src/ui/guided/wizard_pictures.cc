/*
 * Draws the pictures at the left of the wizard's pages. WizardPicture fills a pixmap of the
 * requested size with a vertical gradient, fits a fixed 100 x 140 canvas into it, and hands the
 * painter to Draw, which picks one drawing by index. Each drawing is built from small helpers
 * (unit, tick, cross, waves, person, plug, clock, handset). Each helper sets its own pen and brush
 * and leaves them on the painter for whatever is drawn next. All coordinates below are canvas
 * units, not pixels.
 */
#include "ui/guided/wizard_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vyn::ui {
namespace {

// Every drawing is made on a canvas of 100 x 140 units, scaled to the size asked for.
constexpr double kWidth = 100;
constexpr double kHeight = 140;

const QColor kInk(0x2b, 0x3a, 0x4a);
const QColor kRed(0xc8, 0x32, 0x2d);
const QColor kGreen(0x3a, 0x8f, 0x4a);
const QColor kBlue(0x3d, 0x6f, 0xb0);
const QColor kLight(0xf4, 0xf1, 0xe8);
const QColor kGrey(0xb8, 0xbe, 0xc6);
const QColor kYellow(0xf0, 0xc0, 0x30);

// Round caps and joins soften the ends of the thick strokes, such as the width-4 ticks and
// crosses. Every helper calls this first because the painter keeps the last pen set.
void Pen(QPainter& p, const QColor& color, double width = 2.0) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The unit itself: a rounded box with its loudspeaker and the red button.
void Unit(QPainter& p, QRectF box, bool big_button) {
  Pen(p, kInk);
  p.setBrush(kLight);
  p.drawRoundedRect(box, 8, 8);
  p.setBrush(kInk);
  // The loudspeaker grille is 3 rows by 4 columns of dots, 7 units apart, starting 14 in from the
  // left and 12 down. For the box at (18, 40) the dots span x 32-53 and y 52-66.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      p.drawEllipse(QPointF(box.left() + 14 + 7 * column, box.top() + 12 + 7 * row), 1.5, 1.5);
    }
  }
  p.setBrush(kRed);
  // The button's radius is a quarter of the box's width when big, a seventh otherwise: 16 or about
  // 9.1 for a 64-wide box. Its lowest point sits 8 units above the box's bottom.
  const double r = big_button ? box.width() / 4 : box.width() / 7;
  p.drawEllipse(QPointF(box.center().x(), box.bottom() - r - 8), r, r);
  p.setBrush(kGrey);
  p.drawRoundedRect(QRectF(box.right() - 22, box.top() + 10, 12, 8), 2, 2);
}

// A tick through three points around `at`: the left end at -size/2, the low corner at (-size/6,
// size/3) and the right end raised to -size/2.5.
void Check(QPainter& p, QPointF at, double size, const QColor& color = kGreen) {
  Pen(p, color, 4);
  QPainterPath path(at + QPointF(-size / 2, 0));
  path.lineTo(at + QPointF(-size / 6, size / 3));
  path.lineTo(at + QPointF(size / 2, -size / 2.5));
  // Without clearing the brush, the painter's brush from an earlier step would fill the open path
  // as if it were closed.
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// Two diagonals of the size x size square centred on `at`.
void Cross(QPainter& p, QPointF at, double size) {
  Pen(p, kRed, 4);
  p.drawLine(at + QPointF(-size / 2, -size / 2), at + QPointF(size / 2, size / 2));
  p.drawLine(at + QPointF(size / 2, -size / 2), at + QPointF(-size / 2, size / 2));
}

// Radio waves to the right of `from`.
void Waves(QPainter& p, QPointF from, int count, double start_angle = -45, double span = 90) {
  Pen(p, kBlue, 2.5);
  p.setBrush(Qt::NoBrush);
  // drawArc takes angles in sixteenths of a degree, counted anticlockwise from three o'clock. The
  // default -45 with a span of 90 opens the arcs to the right. The radii grow by 6, so a count of
  // 3 gives arcs of 6, 12 and 18 units.
  for (int i = 1; i <= count; ++i) {
    const double r = 6.0 * i;
    p.drawArc(QRectF(from.x() - r, from.y() - r, 2 * r, 2 * r), static_cast<int>(start_angle * 16),
              static_cast<int>(span * 16));
  }
}

// The head is a circle of radius 8. The body is a closed path from 12 to 42 units below the head's
// centre, 16 units to either side, with curved shoulders.
void Person(QPainter& p, QPointF head, const QColor& body) {
  Pen(p, kInk);
  p.setBrush(kLight);
  p.drawEllipse(head, 8, 8);
  p.setBrush(body);
  QPainterPath path(head + QPointF(-16, 42));
  path.quadTo(head + QPointF(-16, 12), head + QPointF(0, 12));
  path.quadTo(head + QPointF(16, 12), head + QPointF(16, 42));
  path.closeSubpath();
  p.drawPath(path);
}

// The body is 28 x 24 with its top 10 above `at`. Two prongs stand above it. An unfilled cable
// runs from the body's bottom edge (14 below) down and to the left.
void Plug(QPainter& p, QPointF at) {
  Pen(p, kInk);
  p.setBrush(kGrey);
  p.drawRoundedRect(QRectF(at.x() - 14, at.y() - 10, 28, 24), 4, 4);
  p.setBrush(kInk);
  p.drawRect(QRectF(at.x() - 8, at.y() - 22, 4, 12));
  p.drawRect(QRectF(at.x() + 4, at.y() - 22, 4, 12));
  p.setBrush(Qt::NoBrush);
  QPainterPath cable(at + QPointF(0, 14));
  cable.cubicTo(at + QPointF(0, 34), at + QPointF(-26, 30), at + QPointF(-24, 52));
  p.drawPath(cable);
}

void Clock(QPainter& p, QPointF at, double r) {
  Pen(p, kInk, 2.5);
  p.setBrush(kLight);
  p.drawEllipse(at, r, r);
  // The ticks are 30 degrees apart. x uses sin and y uses -cos, so h = 0 points up on screen,
  // where y grows downwards. Each tick runs from 0.8 to 0.92 of the radius.
  for (int h = 0; h < 12; ++h) {
    const double a = h * M_PI / 6;
    p.drawLine(at + QPointF(std::sin(a) * r * 0.8, -std::cos(a) * r * 0.8),
               at + QPointF(std::sin(a) * r * 0.92, -std::cos(a) * r * 0.92));
  }
  // The long hand points straight up at 0.6 r; the short one points to the lower right.
  p.drawLine(at, at + QPointF(0, -r * 0.6));
  p.drawLine(at, at + QPointF(r * 0.45, r * 0.2));
}

void Handset(QPainter& p, QPointF at) {
  Pen(p, kInk);
  p.setBrush(kInk);
  QPainterPath path(at + QPointF(-24, -14));
  path.cubicTo(at + QPointF(-30, 10), at + QPointF(-6, 34), at + QPointF(20, 26));
  path.lineTo(at + QPointF(22, 16));
  path.lineTo(at + QPointF(10, 12));
  path.lineTo(at + QPointF(4, 18));
  path.cubicTo(at + QPointF(-6, 14), at + QPointF(-12, 6), at + QPointF(-14, -4));
  path.lineTo(at + QPointF(-8, -10));
  path.lineTo(at + QPointF(-12, -22));
  path.closeSubpath();
  p.drawPath(path);
}

// Any index without a case falls to default and draws nothing, leaving only the background.
void Draw(QPainter& p, int index) {
  switch (index) {
    case 0:  // the start: the unit with a star of welcome
      Unit(p, QRectF(18, 40, 64, 84), false);
      p.setBrush(kYellow);
      Pen(p, kInk, 1.5);
      {
        QPainterPath star;
        // Ten points alternate between radius 14 (even i) and 6 (odd i), 36 degrees apart,
        // starting at -90 degrees. So i = 0 is the top point at (78, 12).
        for (int i = 0; i < 10; ++i) {
          const double r = i % 2 ? 6 : 14;
          const double a = i * M_PI / 5 - M_PI / 2;
          const QPointF point(78 + r * std::cos(a), 26 + r * std::sin(a));
          if (i == 0) {
            star.moveTo(point);
          } else {
            star.lineTo(point);
          }
        }
        star.closeSubpath();
        p.drawPath(star);
      }
      break;
    case 1:  // hand transmitter on its strap
      Pen(p, kInk);
      p.setBrush(kGrey);
      p.drawRoundedRect(QRectF(38, 10, 24, 120), 10, 10);
      p.setBrush(kLight);
      p.drawEllipse(QPointF(50, 70), 24, 24);
      p.setBrush(kRed);
      p.drawEllipse(QPointF(50, 70), 12, 12);
      Waves(p, QPointF(72, 46), 3);
      break;
    case 2:  // door with its detector
      Pen(p, kInk);
      p.setBrush(QColor(0xc9, 0x9a, 0x62));
      p.drawRect(QRectF(22, 20, 50, 110));
      p.setBrush(kYellow);
      p.drawEllipse(QPointF(64, 78), 4, 4);
      p.setBrush(kLight);
      p.drawRect(QRectF(74, 26, 10, 18));
      Waves(p, QPointF(84, 30), 2);
      break;
    case 3:  // smoke detector on the ceiling
      Pen(p, kInk);
      // The ceiling line at y 20, with the detector hanging just below it.
      p.drawLine(QPointF(5, 20), QPointF(95, 20));
      p.setBrush(kLight);
      p.drawRoundedRect(QRectF(25, 20, 50, 16), 6, 6);
      p.setBrush(kRed);
      p.drawEllipse(QPointF(50, 30), 3, 3);
      Pen(p, kGrey, 6);
      p.setBrush(Qt::NoBrush);
      // Three grey curves rise from y 130 to y 50, each shifted 20 units right of the one before.
      for (int i = 0; i < 3; ++i) {
        QPainterPath smoke(QPointF(30 + 20 * i, 130));
        smoke.cubicTo(QPointF(20 + 20 * i, 100), QPointF(45 + 20 * i, 80),
                      QPointF(35 + 20 * i, 50));
        p.drawPath(smoke);
      }
      break;
    case 4:  // window with its burglar detector
      Pen(p, kInk);
      p.setBrush(QColor(0xcf, 0xe3, 0xf4));
      p.drawRect(QRectF(16, 30, 68, 80));
      p.drawLine(QPointF(50, 30), QPointF(50, 110));
      p.drawLine(QPointF(16, 70), QPointF(84, 70));
      // The red crack on the upper left pane.
      Pen(p, kRed, 3);
      p.drawLine(QPointF(24, 40), QPointF(38, 58));
      p.drawLine(QPointF(38, 58), QPointF(30, 64));
      Waves(p, QPointF(84, 36), 2);
      break;
    case 5:  // staff with their badge
      Person(p, QPointF(50, 40), kBlue);
      p.setBrush(kYellow);
      Pen(p, kInk, 1.5);
      p.drawRect(QRectF(54, 58, 10, 8));
      Waves(p, QPointF(70, 30), 2);
      break;
    case 6:  // a button that sounds: the day button, the pre-call signal
      Pen(p, kInk);
      p.setBrush(kLight);
      p.drawRoundedRect(QRectF(14, 50, 44, 44), 8, 8);
      p.setBrush(kGreen);
      p.drawEllipse(QPointF(36, 72), 12, 12);
      Waves(p, QPointF(60, 72), 4);
      break;
    case 7:  // test alarm: a calendar with its check
      Pen(p, kInk);
      p.setBrush(kLight);
      p.drawRect(QRectF(16, 30, 68, 70));
      p.setBrush(kRed);
      // A red band over the top 16 units of the calendar.
      p.drawRect(QRectF(16, 30, 68, 16));
      Check(p, QPointF(50, 74), 30);
      break;
    case 8:  // mains failure
      Plug(p, QPointF(50, 56));
      Cross(p, QPointF(78, 30), 18);
      break;
    case 9:  // mains back
      Plug(p, QPointF(50, 56));
      Check(p, QPointF(78, 30), 22);
      break;
    case 10:  // the accumulator
      Pen(p, kInk);
      p.setBrush(kLight);
      p.drawRect(QRectF(30, 34, 40, 80));
      p.setBrush(kInk);
      p.drawRect(QRectF(42, 26, 16, 8));
      p.setBrush(kRed);
      p.drawRect(QRectF(34, 98, 32, 12));
      break;
    case 11:  // a clock: reminder and passive alarm
      Clock(p, QPointF(50, 70), 32);
      break;
    case 12:  // staff going: auto ready indication
      Person(p, QPointF(40, 40), kBlue);
      Pen(p, kGreen, 4);
      p.drawLine(QPointF(64, 96), QPointF(90, 96));
      p.drawLine(QPointF(82, 88), QPointF(90, 96));
      p.drawLine(QPointF(82, 104), QPointF(90, 96));
      break;
    case 13:  // assistance: a helping cross
      Pen(p, kInk);
      p.setBrush(kLight);
      p.drawEllipse(QPointF(50, 70), 34, 34);
      p.setBrush(kGreen);
      // With no pen, the two green bars of the cross overlap without an outline between them.
      p.setPen(Qt::NoPen);
      p.drawRect(QRectF(42, 48, 16, 44));
      p.drawRect(QRectF(28, 62, 44, 16));
      break;
    case 14:  // radio interference
      Pen(p, kInk, 3);
      p.drawLine(QPointF(30, 120), QPointF(30, 50));
      Waves(p, QPointF(30, 50), 3);
      Pen(p, kRed, 3);
      p.setBrush(Qt::NoBrush);
      {
        QPainterPath zigzag(QPointF(50, 100));
        // x steps by 7 while odd points go up to 88 and even ones down to 112, ending at (92,
        // 112).
        for (int i = 1; i <= 6; ++i) zigzag.lineTo(QPointF(50 + 7 * i, i % 2 ? 88 : 112));
        p.drawPath(zigzag);
      }
      break;
    case 15:  // the unit's buttons
      Unit(p, QRectF(18, 30, 64, 96), true);
      break;
    case 16:  // telephone: the receivers
      Handset(p, QPointF(48, 70));
      Waves(p, QPointF(70, 50), 3);
      break;
    case 17:  // a list with ticks: groups, learned positions
      Pen(p, kInk);
      p.setBrush(kLight);
      p.drawRect(QRectF(18, 20, 64, 104));
      // Four rows, 24 units apart from y 38. The third row (row 2) is left without a tick.
      for (int row = 0; row < 4; ++row) {
        const double y = 38 + 24 * row;
        // Set inside the loop because Check leaves its own green width-4 pen behind.
        Pen(p, kInk, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(26, y - 7, 12, 12));
        p.drawLine(QPointF(44, y), QPointF(74, y));
        if (row != 2) Check(p, QPointF(32, y - 1), 12);
      }
      break;
    case 18:  // night mode: moon and stars
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x1e, 0x2a, 0x4a));
      p.drawRoundedRect(QRectF(8, 20, 84, 100), 10, 10);
      p.setBrush(kYellow);
      {
        QPainterPath moon;
        // The crescent is the moon's disc minus a second disc offset up and to the right.
        moon.addEllipse(QPointF(46, 66), 24, 24);
        QPainterPath bite;
        bite.addEllipse(QPointF(58, 58), 22, 22);
        p.drawPath(moon.subtracted(bite));
      }
      // The stars are drawn with the NoPen set at the top of this case, so they are filled dots
      // only.
      for (const QPointF star : {QPointF(74, 38), QPointF(80, 90), QPointF(24, 40)})
        p.drawEllipse(star, 2.5, 2.5);
      break;
    case 19:  // save: a folder with a file going in
      Pen(p, kInk);
      p.setBrush(kYellow);
      p.drawRect(QRectF(14, 60, 72, 56));
      p.drawRect(QRectF(14, 52, 28, 10));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(36, 22, 30, 40));
      // A green arrow pointing down into the folder.
      Pen(p, kGreen, 4);
      p.drawLine(QPointF(51, 30), QPointF(51, 54));
      p.drawLine(QPointF(43, 46), QPointF(51, 54));
      p.drawLine(QPointF(59, 46), QPointF(51, 54));
      break;
    case 20:  // programming: the Zix writes to the unit
      Pen(p, kInk);
      p.setBrush(kGrey);
      p.drawRoundedRect(QRectF(12, 22, 40, 24), 4, 4);
      Unit(p, QRectF(40, 70, 50, 64), false);
      // A green arrow from the grey Zix box down and then right into the unit.
      Pen(p, kGreen, 4);
      p.drawLine(QPointF(32, 50), QPointF(32, 100));
      p.drawLine(QPointF(32, 100), QPointF(38, 100));
      p.drawLine(QPointF(30, 92), QPointF(38, 100));
      p.drawLine(QPointF(30, 108), QPointF(38, 100));
      break;
    default:
      break;
  }
}

}  // namespace

QPixmap WizardPicture(int index, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 0, size.height());
  background.setColorAt(0, QColor(0xe8, 0xef, 0xf7));
  background.setColorAt(1, QColor(0xd2, 0xdf, 0xee));
  p.fillRect(pixmap.rect(), background);
  // The smaller ratio keeps the canvas's 100:140 proportions. For 200 x 200 pixels the ratios are
  // 2.0 and about 1.43, so 1.43 wins and the canvas becomes about 143 x 200 pixels.
  const double scale = std::min(size.width() / kWidth, size.height() / kHeight);
  // Translating before scaling keeps the offset in pixels. The canvas is centred: about 28.5
  // pixels in from the left and 0 from the top in the 200 x 200 example.
  p.translate((size.width() - kWidth * scale) / 2, (size.height() - kHeight * scale) / 2);
  p.scale(scale, scale);
  Draw(p, index);
  return pixmap;
}

}  // namespace vyn::ui
