/*
 * Draws each tool bar picture with an antialiased QPainter onto a transparent 32 by 32 pixmap and
 * returns it as a QIcon. ToolbarIcon is the only function outside the anonymous namespace. It
 * makes the pixmap and painter, hands the painter to one drawing function chosen by the picture,
 * then ends painting. The drawing functions share the palette constants and the page and arrow
 * helpers. Each function sets its own pen and brush before a shape, since the painter keeps
 * whatever the previous shape left. Coordinates are pixels of the fixed square, and many edges sit
 * on half pixels, the centres of pixel rows.
 */
#include "ui/terminal/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

namespace kestra::ui::terminal {

namespace {

// The shapes below use fixed coordinates for a 32 pixel square and do not scale with this value.
constexpr int kSize = 32;
const QColor kOutline(40, 48, 64);
const QColor kBlue(38, 110, 200);
const QColor kGreen(46, 150, 70);
const QColor kYellow(240, 190, 60);
const QColor kPaper(250, 250, 245);
const QColor kGrey(130, 138, 150);

// The ruled lines start 4 below the top, step by 3.5 and stop more than 2 above the bottom, each
// inset 3 from the sides. For the page in DrawPrevious (top 3.5, bottom 25.5) that gives five
// lines, at 7.5, 11, 14.5, 18 and 21.5.
void DrawPage(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(QPen(kGrey, 1));
  for (qreal y = r.top() + 4; y < r.bottom() - 2; y += 3.5) {
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
  }
}

// A bold arrow pointing right (direction 1) or left (-1), centred at c.
void DrawSideArrow(QPainter& p, QPointF c, int direction, const QColor& colour) {
  // Every x offset is multiplied by d, so -1 mirrors the arrow about c. In DrawNext, c = (18, 20)
  // with d = 1 puts the tail at x 9 and the tip at x 29.
  const qreal d = direction;
  QPolygonF arrow;
  arrow << QPointF(c.x() - 9 * d, c.y() - 4) << QPointF(c.x() + 1 * d, c.y() - 4)
        << QPointF(c.x() + 1 * d, c.y() - 10) << QPointF(c.x() + 11 * d, c.y())
        << QPointF(c.x() + 1 * d, c.y() + 10) << QPointF(c.x() + 1 * d, c.y() + 4)
        << QPointF(c.x() - 9 * d, c.y() + 4);
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(colour);
  p.drawPolygon(arrow);
}

// The shaft is 8 wide and runs from 10 above c down to c. The head is 18 wide and ends 9 below c.
// In DrawDownload, c = (16, 13) puts the tip at y 22, inside the tray's notch.
void DrawDownArrow(QPainter& p, QPointF c, const QColor& colour) {
  QPolygonF arrow;
  arrow << QPointF(c.x() - 4, c.y() - 10) << QPointF(c.x() + 4, c.y() - 10)
        << QPointF(c.x() + 4, c.y()) << QPointF(c.x() + 9, c.y()) << QPointF(c.x(), c.y() + 9)
        << QPointF(c.x() - 9, c.y()) << QPointF(c.x() - 4, c.y());
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(colour);
  p.drawPolygon(arrow);
}

void DrawPrevious(QPainter& p) {
  // The arrow is drawn after the page so that it lies over it. With direction -1 at x 14, it runs
  // from its tail at 23 to its tip at 3, left of the page.
  DrawPage(p, QRectF(12.5, 3.5, 16, 22));
  DrawSideArrow(p, QPointF(14, 20), -1, kBlue);
}

void DrawNext(QPainter& p) {
  DrawPage(p, QRectF(3.5, 3.5, 16, 22));
  DrawSideArrow(p, QPointF(18, 20), 1, kBlue);
}

void DrawOpen(QPainter& p) {
  p.setPen(QPen(kOutline, 1.2));
  // The back with its tab is filled darker than the front flap. The flap is drawn second and
  // covers the back's lower half.
  p.setBrush(kYellow.darker(115));
  QPainterPath back;
  back.moveTo(3.5, 8.5);
  back.lineTo(11.5, 8.5);
  back.lineTo(14.5, 11.5);
  back.lineTo(26.5, 11.5);
  back.lineTo(26.5, 26.5);
  back.lineTo(3.5, 26.5);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(kYellow);
  QPolygonF front;
  front << QPointF(7.5, 15.5) << QPointF(30.5, 15.5) << QPointF(26.5, 26.5) << QPointF(3.5, 26.5);
  p.drawPolygon(front);
}

void DrawSave(QPainter& p) {
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kBlue);
  QPolygonF body;
  body << QPointF(4.5, 4.5) << QPointF(24.5, 4.5) << QPointF(28.5, 8.5) << QPointF(28.5, 28.5)
       << QPointF(4.5, 28.5);
  p.drawPolygon(body);
  p.setBrush(kPaper);
  // The paper label, the grey lower plate and the dark slot are drawn after the body, so each
  // covers the body, and the slot lies on the label.
  p.drawRect(QRectF(8.5, 4.5, 15, 9));
  p.setBrush(kGrey.lighter(140));
  p.drawRect(QRectF(8.5, 18.5, 16, 10));
  p.setBrush(kOutline);
  p.drawRect(QRectF(18.5, 6.5, 3, 5));
}

void DrawPortSettings(QPainter& p) {
  // A nine-pin serial connector seen from the front, with its cable.
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kGrey.lighter(150));
  QPolygonF shell;
  shell << QPointF(3.5, 9.5) << QPointF(28.5, 9.5) << QPointF(25.5, 22.5) << QPointF(6.5, 22.5);
  p.drawPolygon(shell);
  p.setBrush(kOutline);
  // The four lower pins are shifted about half a pitch (1.9 of 3.75) so that they fall between the
  // five upper ones.
  for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(8.5 + i * 3.75, 13.5), 1.3, 1.3);
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(10.4 + i * 3.75, 18.5), 1.3, 1.3);
  p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
  // The cable starts at y 23, just below the shell's bottom edge at 22.5.
  p.drawLine(QPointF(16, 23), QPointF(16, 30));
}

void DrawSend(QPainter& p) {
  // A paper plane flying right: the data leave for the printer.
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kPaper);
  QPolygonF wing;
  wing << QPointF(3, 15) << QPointF(29, 4) << QPointF(20, 28) << QPointF(14, 19);
  p.drawPolygon(wing);
  p.setBrush(kGreen);
  QPolygonF fold;
  // The green fold shares the wing's points (14, 19) and (29, 4) and is drawn over the wing.
  fold << QPointF(14, 19) << QPointF(29, 4) << QPointF(15, 26);
  p.drawPolygon(fold);
}

void DrawDeviceSettings(QPainter& p) {
  // A gear: the printer's configuration words.
  QPainterPath gear;
  const QPointF c(16, 16);
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    // The loop makes sixteen steps of pi/8. Even steps lie at radius 13.5 for a tooth tip and odd
    // steps at 10 for a gap. Each step adds two points about pi/20.8 either side of its angle. The
    // lineTo from one step's second point to the next step's first forms a tooth flank. For i = 0
    // the points are near (29.3, 13.9) and (29.3, 18.1).
    const qreal angle = (i * M_PI) / teeth;
    const qreal radius = (i % 2 == 0) ? 13.5 : 10.0;
    const qreal a0 = angle - M_PI / (teeth * 2.6);
    const qreal a1 = angle + M_PI / (teeth * 2.6);
    const QPointF p0(c.x() + radius * qCos(a0), c.y() + radius * qSin(a0));
    const QPointF p1(c.x() + radius * qCos(a1), c.y() + radius * qSin(a1));
    if (i == 0)
      gear.moveTo(p0);
    else
      gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  gear.addEllipse(c, 4.5, 4.5);
  // With the odd-even rule, the centre circle inside the outline is left unfilled, which makes the
  // hole.
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kGrey.lighter(125));
  p.drawPath(gear);
}

void DrawDownload(QPainter& p) {
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kGrey.lighter(150));
  QPolygonF tray;
  tray << QPointF(3.5, 20.5) << QPointF(9.5, 20.5) << QPointF(11.5, 24.5) << QPointF(20.5, 24.5)
       << QPointF(22.5, 20.5) << QPointF(28.5, 20.5) << QPointF(28.5, 29.5) << QPointF(3.5, 29.5);
  p.drawPolygon(tray);
  DrawDownArrow(p, QPointF(16, 13), kGreen);
}

// A small window with a send area above and a receive area below; the lower
// area is drawn filled (shown) or dashed and empty (hidden).
void DrawPaneSwitch(QPainter& p, bool showPane) {
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(kPaper);
  p.drawRect(QRectF(3.5, 3.5, 25, 25));
  p.setBrush(kBlue);
  p.drawRect(QRectF(3.5, 3.5, 25, 4));
  p.setPen(QPen(kGrey, 1));
  // The two grey lines stand at y 11 and 14 in the send area.
  for (qreal y = 11; y < 16; y += 3) p.drawLine(QPointF(6, y), QPointF(26, y));
  if (showPane) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kGreen.lighter(160));
    p.drawRect(QRectF(5.5, 18.5, 21, 8));
    p.setPen(QPen(kGreen.darker(130), 1.4));
    p.drawLine(QPointF(8, 21.5), QPointF(24, 21.5));
    p.drawLine(QPointF(8, 24), QPointF(19, 24));
  } else {
    p.setPen(QPen(kGrey, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, 18.5, 21, 8));
    // In the hidden state a red cross is drawn over the dashed empty outline.
    p.setPen(QPen(QColor(200, 50, 50), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 19), QPointF(21, 26));
    p.drawLine(QPointF(21, 19), QPointF(11, 26));
  }
}

}  // namespace

QIcon ToolbarIcon(ToolbarPicture picture) {
  // Each call paints a new pixmap. A QPixmap starts with undefined contents, so it is filled with
  // transparent before any drawing.
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The switch names all ten pictures. Any other value draws nothing and returns a transparent
  // icon.
  switch (picture) {
    case ToolbarPicture::kPrevious:
      DrawPrevious(p);
      break;
    case ToolbarPicture::kNext:
      DrawNext(p);
      break;
    case ToolbarPicture::kOpen:
      DrawOpen(p);
      break;
    case ToolbarPicture::kSave:
      DrawSave(p);
      break;
    case ToolbarPicture::kPortSettings:
      DrawPortSettings(p);
      break;
    case ToolbarPicture::kSend:
      DrawSend(p);
      break;
    case ToolbarPicture::kDeviceSettings:
      DrawDeviceSettings(p);
      break;
    case ToolbarPicture::kDownload:
      DrawDownload(p);
      break;
    case ToolbarPicture::kHideReceivePane:
      DrawPaneSwitch(p, false);
      break;
    case ToolbarPicture::kShowReceivePane:
      DrawPaneSwitch(p, true);
      break;
  }
  // Painting is ended before the pixmap is handed to QIcon, so the icon gets the finished picture.
  p.end();
  return QIcon(pixmap);
}

}  // namespace kestra::ui::terminal
