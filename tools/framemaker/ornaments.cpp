/*
 * Paints single leaves and roses with a QPainter, using outlines built in code and filled with
 * gradients. Both leaf painters shape a leaf along the x axis, map it into place and only then fit
 * the gradient, while the rose stacks discs and arcs around its centre. Each painter overwrites
 * the pen and brush and leaves the pen switched off, so a caller that wants outlines afterwards
 * must set its own.
 */
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include <iterator>

namespace Orvella::FrameMaker {

namespace {

// Hedera leaf outline: petiole at the origin, the long middle lobe's tip at (1, 0).
QPainterPath ivyLeafShape()
{
    // Only the upper half is listed; the lower half is its mirror in the x axis. The second loop
    // starts at index 6 of 8 because the tip lies on the axis and would otherwise be added twice.
    const QPointF upper[] = { { 0.0, -0.07 }, { -0.06, -0.36 }, { 0.05, -0.33 }, { 0.27, -0.30 },
        { 0.33, -0.58 }, { 0.45, -0.36 }, { 0.6, -0.2 }, { 1.0, 0.0 } };
    QPainterPath path;
    // The outline starts 0.08 inside the leaf while its next points reach back to x = -0.06, which
    // cuts the notch at the stalk.
    path.moveTo(0.08, 0.0);
    for (const QPointF &pt : upper)
        path.lineTo(pt);
    for (int i = int(std::size(upper)) - 2; i >= 0; --i)
        path.lineTo(upper[i].x(), -upper[i].y());
    path.closeSubpath();
    return path;
}

} // namespace

const RoseColours RedRose { rgb(240, 104, 118), rgb(200, 36, 62), rgb(112, 10, 32) };
const RoseColours PinkRose { rgb(255, 196, 204), rgb(232, 118, 146), rgb(150, 48, 80) };

void drawLeaf(
    QPainter &p, QPointF base, double angle, double length, double width, Rgb light, Rgb dark)
{
    QPainterPath shape;
    shape.moveTo(0, 0);
    // The curve does not reach its control points: halfway along it stands about 0.44 of width
    // from the axis, so a width of 10 gives a leaf nearly 9 across.
    shape.cubicTo(length * 0.2, -width * 0.62, length * 0.68, -width * 0.55, length, 0);
    shape.cubicTo(length * 0.68, width * 0.55, length * 0.2, width * 0.62, 0, 0);
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotateRadians(angle);
    const QPainterPath placed = place.map(shape);
    // Measured after the rotation, so the light end stays at the top left whichever way the leaf
    // points.
    const QRectF box = placed.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, toColor(light));
    gradient.setColorAt(1.0, toColor(dark));
    p.setPen(QPen(toColor(dark * 0.6, 0.7), 0.3));
    p.setBrush(gradient);
    p.drawPath(placed);
    p.setPen(QPen(toColor(mix(light, grey(1.0), 0.25), 0.55), 0.35));
    p.drawLine(place.map(QPointF(length * 0.08, 0)), place.map(QPointF(length * 0.8, 0)));
    p.setPen(Qt::NoPen);
}

void drawRose(QPainter &p, QPointF c, double r, const RoseColours &colours)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 14, 10, 80));
    p.drawEllipse(c + QPointF(0.45, 0.6), r * 1.02, r);

    QRadialGradient cup(c + QPointF(-r * 0.35, -r * 0.4), r * 1.5);
    cup.setColorAt(0.0, toColor(colours.light));
    cup.setColorAt(0.45, toColor(colours.mid));
    cup.setColorAt(1.0, toColor(colours.dark));
    p.setBrush(cup);
    p.drawEllipse(c, r, r);

    // Petal edges: arcs of lighter colour spiralling in, each with a dark crease inside.
    const auto arc = [&](double radius, double startDeg, double spanDeg, QPointF offset,
                         double alpha) {
        const QRectF box(
            c.x() + offset.x() - radius, c.y() + offset.y() - radius, radius * 2, radius * 2);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 95
        // degrees becomes 1520. The dark stroke goes first and the pale one then covers all but
        // its lower right edge.
        p.setPen(QPen(toColor(colours.dark, alpha * 0.7), r * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(box.translated(r * 0.07, r * 0.09), int(startDeg * 16), int(spanDeg * 16));
        p.setPen(QPen(toColor(mix(colours.light, grey(1.0), 0.3), alpha), r * 0.14, Qt::SolidLine,
            Qt::RoundCap));
        p.drawArc(box, int(startDeg * 16), int(spanDeg * 16));
    };
    arc(r * 0.8, 95, 130, QPointF(0, 0), 0.75);
    arc(r * 0.76, 255, 110, QPointF(r * 0.05, 0), 0.5);
    arc(r * 0.52, 170, 150, QPointF(r * 0.1, -r * 0.05), 0.85);
    arc(r * 0.5, 340, 120, QPointF(-r * 0.05, r * 0.05), 0.6);
    arc(r * 0.27, 30, 220, QPointF(r * 0.05, 0), 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(toColor(colours.dark * 0.9));
    p.drawEllipse(c + QPointF(r * 0.06, r * 0.04), r * 0.16, r * 0.16);
}

const std::array<LeafColours, 5> IvyGreens { {
    { rgb(134, 184, 84), rgb(40, 92, 34) },
    { rgb(112, 166, 70), rgb(30, 76, 30) },
    { rgb(96, 148, 62), rgb(24, 62, 26) },
    { rgb(150, 190, 96), rgb(52, 104, 40) },
    { rgb(76, 126, 54), rgb(20, 52, 22) },
} };

void drawIvyLeaf(QPainter &p, QPointF base, double angle, double size, const LeafColours &colours)
{
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotateRadians(angle);
    // The last call acts first on the points: scale, then turn, then move. The outline is one unit
    // long, so a size of 20 puts the tip 20 units from base.
    place.scale(size, size);
    const QPainterPath leaf = place.map(ivyLeafShape());
    const QRectF box = leaf.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, toColor(colours.light));
    gradient.setColorAt(1.0, toColor(colours.dark));
    p.setPen(QPen(toColor(colours.dark * 0.55, 0.8), 0.3));
    p.setBrush(gradient);
    p.drawPath(leaf);
    p.setPen(QPen(toColor(mix(colours.light, rgb(230, 240, 200), 0.5), 0.55), 0.28));
    const QPointF from = place.map(QPointF(0.06, 0));
    p.drawLine(from, place.map(QPointF(0.78, 0)));
    p.drawLine(from, place.map(QPointF(0.3, -0.45)));
    p.drawLine(from, place.map(QPointF(0.3, 0.45)));
    p.setPen(Qt::NoPen);
}

} // namespace Orvella::FrameMaker
