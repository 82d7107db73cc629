/*
 * Converts between canvas pixels and a side's own t and d, and mirrors top-left corner positions
 * to the other corners. mitred goes from canvas to side, and toCanvas and toCanvasAngle go back
 * for points and directions. Everything is computed from the arguments, with no stored state. On
 * opposite sides t runs the same way, rightwards or downwards, so those sides are mirror images,
 * not rotations.
 */
#include "framegeometry.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Orvella::FrameMaker {

BandPoint mitred(const Layout &l, double x, double y)
{
    const double c = l.canvas();
    const double m = l.margin;
    // Only a strictly nearer edge replaces the current one, so ties on a mitre go to the earlier
    // test. With margin 12 and canvas 114, (5, 20) starts as Top with d 20, then becomes Left with
    // d 5 and t 8. In the corner before a side's start, t is negative.
    BandPoint p { Side::Top, y, x - m };
    if (x < p.d)
        p = { Side::Left, x, y - m };
    if (c - y < p.d)
        p = { Side::Bottom, c - y, x - m };
    if (c - x < p.d)
        p = { Side::Right, c - x, y - m };
    // Points over the picture are held just inside the margin, so d / margin stays below 1.
    p.d = std::min(p.d, m - 1e-6);
    return p;
}

QPointF toCanvas(const Layout &l, Side side, double t, double d)
{
    const double c = l.canvas();
    const double m = l.margin;
    switch (side) {
    case Side::Top:
        return { m + t, d };
    case Side::Left:
        return { d, m + t };
    case Side::Bottom:
        return { m + t, c - d };
    case Side::Right:
        return { c - d, m + t };
    }
    return {};
}

double toCanvasAngle(Side side, double angle)
{
    const double along = std::cos(angle);
    const double inward = std::sin(angle);
    switch (side) {
    case Side::Top:
        return std::atan2(inward, along);
    case Side::Left:
        // Down the left side, along is canvas y and inward is canvas x: angle 0 becomes Pi / 2,
        // pointing down.
        return std::atan2(along, inward);
    case Side::Bottom:
        return std::atan2(-inward, along);
    case Side::Right:
        return std::atan2(along, -inward);
    }
    return 0.0;
}

QPainterPath sideRegion(const Layout &l, Side side)
{
    const double c = l.canvas();
    const double m = l.margin;
    QPolygonF polygon;
    switch (side) {
    case Side::Top:
        polygon << QPointF(0, 0) << QPointF(c, 0) << QPointF(c - m, m) << QPointF(m, m);
        break;
    case Side::Left:
        polygon << QPointF(0, 0) << QPointF(m, m) << QPointF(m, c - m) << QPointF(0, c);
        break;
    case Side::Bottom:
        polygon << QPointF(0, c) << QPointF(m, c - m) << QPointF(c - m, c - m) << QPointF(c, c);
        break;
    case Side::Right:
        polygon << QPointF(c, 0) << QPointF(c, c) << QPointF(c - m, c - m) << QPointF(c - m, m);
        break;
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

std::array<CornerPlace, 4> cornerPlaces(const Layout &l)
{
    const double c = l.canvas();
    return { { { { 0, 0 }, 1, 1 }, { { c, 0 }, -1, 1 }, { { 0, c }, 1, -1 },
        { { c, c }, -1, -1 } } };
}

QPointF atCorner(const CornerPlace &corner, double x, double y)
{
    // On a 114 canvas, (4, 6) lands at (110, 108) in the bottom-right corner.
    return corner.outer + QPointF(x * corner.ix, y * corner.iy);
}

double atCornerAngle(const CornerPlace &corner, double angle)
{
    // Flipping the cosine mirrors left to right: Pi / 4 becomes 3 * Pi / 4 at the top right.
    return std::atan2(std::sin(angle) * corner.iy, std::cos(angle) * corner.ix);
}

} // namespace Orvella::FrameMaker
