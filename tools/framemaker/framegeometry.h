#pragma once

// Where things are on a frame: its sides and corners round the virtual picture it is
// drawn round, and the ways between canvas coordinates and a side's own.

#include <QPainterPath>
#include <QPointF>

#include <array>

namespace Orvella::FrameMaker {

enum class Side { Top, Left, Bottom, Right };
constexpr std::array<Side, 4> AllSides { Side::Top, Side::Left, Side::Bottom, Side::Right };

// The virtual framed picture a frame is drawn round. All four margins are equal.
struct Layout
{
    int margin = 12; // width of every side of the frame
    int length = 30; // length of the side pieces: everything along a side repeats with it
    int corner = 12; // side of the square corner pieces, at least margin

    // The virtual picture is three piece lengths square: the side pieces are cut from the
    // middle one, clear of anything the corners do to the sides next to them.
    int picture() const { return 3 * length; }
    int canvas() const { return picture() + 2 * margin; }
};

// Where a point of the frame lies on a side: depth d from the outer edge (0) towards the
// picture (margin), and t along the side from where the side pieces start.
struct BandPoint
{
    Side side = Side::Top;
    double d = 0.0;
    double t = 0.0;
};

// The side a canvas point belongs to when the sides meet in mitres: the nearest outer edge.
BandPoint mitred(const Layout &l, double x, double y);

QPointF toCanvas(const Layout &l, Side side, double t, double d);

// The canvas angle (radians) of a direction given in a side's own (t, d) frame.
double toCanvasAngle(Side side, double angle);

// The mitred trapezoid of one side, corner triangles included.
QPainterPath sideRegion(const Layout &l, Side side);

// The four canvas corners, each with the directions pointing into the picture.
struct CornerPlace
{
    QPointF outer;
    double ix = 1.0;
    double iy = 1.0;
};

std::array<CornerPlace, 4> cornerPlaces(const Layout &l);

// A point given as (x, y) for the top-left corner, placed at another corner by mirroring.
QPointF atCorner(const CornerPlace &corner, double x, double y);

// The canvas angle of a direction given for the top-left corner, mirrored to another.
double atCornerAngle(const CornerPlace &corner, double angle);

} // namespace Orvella::FrameMaker
