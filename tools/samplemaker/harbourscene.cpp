/*
 * Paints a harbour from back to front: sky and hillside, a row of houses on a quay wall, the
 * water, then boats and gulls. Two heights tie it together: the houses stand on quay, and the wall
 * runs from there to waterline, where the water begins. The water step works on the image itself,
 * so one painter ends before it and a second starts after it. Random choices come from one
 * generator in drawing order, so moving a step alters the later ones.
 */
#include "harbourscene.h"

#include "daylight.h"
#include "land.h"
#include "noise.h"
#include "sky.h"
#include "texture.h"
#include "water.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Orvella::SampleMaker {

namespace {

// A row of painted houses standing along the quay, their windows catching the light.
void paintWaterfront(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, double quay)
{
    const std::array<QColor, 7> walls { QColor(226, 170, 70), QColor(196, 90, 64),
        QColor(150, 186, 204), QColor(238, 226, 196), QColor(220, 150, 150), QColor(150, 190, 150),
        QColor(240, 210, 120) };
    // Starts left of the picture so that the first house is cut by the edge; the loop runs until a
    // house reaches or passes the right edge.
    double x = -0.02;
    int index = 0;
    while (x < 1.0) {
        const double width = rng.range(0.09, 0.15);
        const double height = rng.range(0.17, 0.27);
        // The extra pixel of width tucks each house under the next, so no antialiased seam opens
        // between them.
        const QRectF house(f.x(x), f.y(quay - height), f.x(width) + 1, f.y(height));
        // Colours are taken in turn, so neighbours differ; the eighth house starts the list again.
        const QColor wall = lit(walls[size_t(index++ % int(walls.size()))], day.light);
        QLinearGradient front(house.topLeft(), house.topRight());
        front.setColorAt(0, wall.darker(112));
        front.setColorAt(1, wall);
        p.setBrush(front);
        p.drawRect(house);
        const double rise = f.u(rng.range(0.05, 0.09));
        p.setBrush(lit(rng.chance(0.6) ? QColor(150, 70, 50) : QColor(90, 90, 96), day.light));
        p.drawPolygon(QPolygonF { house.topLeft() + QPointF(-f.u(0.005), 0),
            QPointF(house.center().x(), house.top() - rise),
            house.topRight() + QPointF(f.u(0.005), 0) });
        // Windows follow the size of the house but number at least two each way: a width of 0.12
        // gives 3 columns, a height of 0.2 gives 2 rows.
        const int columns = std::max(2, int(width / 0.035));
        const int rows = std::max(2, int(height / 0.07));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // A pane takes the middle 0.4 of its column, with 0.3 free on both sides. Dividing
                // by rows + 0.3 moves the rows up and leaves a strip of bare wall at the foot.
                const QRectF pane(house.left() + house.width() * (c + 0.3) / columns,
                    house.top() + house.height() * (r + 0.25) / (rows + 0.3),
                    house.width() * 0.4 / columns, house.height() * 0.45 / rows);
                p.setBrush(QColor(250, 246, 236));
                // The frame is a pale rectangle one pixel larger all round, painted first so that
                // only its rim shows beside the pane.
                p.drawRect(pane.adjusted(-1, -1, 1, 1));
                p.setBrush(rng.chance(0.2) ? QColor(250, 214, 140) : QColor(52, 64, 80));
                p.drawRect(pane);
            }
        }
        x += width;
    }
}

// The quay wall: dressed stone in courses, from the quay down to the water.
void paintQuayWall(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, double quay,
    double waterline, const QImage &fine)
{
    const QRectF wall(0, f.y(quay), f.w, f.y(waterline - quay) + 1);
    QLinearGradient stone(0, wall.top(), 0, wall.bottom());
    stone.setColorAt(0, lit(QColor(180, 170, 150), day.light));
    stone.setColorAt(1, QColor(110, 100, 90));
    p.setBrush(stone);
    p.drawRect(wall);
    p.setPen(QPen(QColor(80, 70, 60, 120), std::max(1.0, f.u(0.003))));
    // Two lines split the wall into three courses. The upright joints run from a line up to the
    // one above, and their random start keeps them from lining up between courses.
    for (int course = 1; course < 3; ++course) {
        const double y = wall.top() + wall.height() * course / 3;
        p.drawLine(QPointF(0, y), QPointF(f.w, y));
        // Here y is in pixels while at() takes fractions, hence the division by the picture's
        // height.
        for (double bx = rng.range(0, 0.05); bx < 1.0; bx += 0.06)
            p.drawLine(f.at(bx, (y - wall.height() / 3) / f.h), f.at(bx, y / f.h));
    }
    p.setPen(Qt::NoPen);
    QPainterPath wallPath;
    wallPath.addRect(wall);
    paintTexture(p, f, wallPath, fine, 0.6);
}

// A small boat with a mast and a cabin, length long, floating at the given point; drawn
// the other way round when it faces left.
void paintBoat(QPainter &p, QPointF at, double length, const QColor &hull, bool facingRight)
{
    p.save();
    p.translate(at);
    // Mirrors x about the boat's own origin. This works because everything below is drawn in local
    // coordinates, with the bow at positive x, the water at y = 0 and height as negative y.
    if (!facingRight)
        p.scale(-1, 1);
    const double hh = length * 0.16;
    // Mast, stays and cabin come before the hull, whose upper edge then covers their lower ends.
    p.setPen(QPen(QColor(60, 56, 50), std::max(1.0, length * 0.008)));
    p.drawLine(QPointF(length * 0.02, -hh), QPointF(length * 0.02, -length * 0.95));
    p.drawLine(QPointF(length * 0.02, -length * 0.95), QPointF(length * 0.55, -hh * 1.2));
    p.drawLine(QPointF(length * 0.02, -length * 0.95), QPointF(-length * 0.5, -hh));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(244, 240, 230));
    p.drawRect(QRectF(-length * 0.28, -hh - length * 0.14, length * 0.26, length * 0.14));
    p.setBrush(QColor(60, 80, 100));
    p.drawRect(QRectF(-length * 0.24, -hh - length * 0.11, length * 0.07, length * 0.05));
    p.drawRect(QRectF(-length * 0.14, -hh - length * 0.11, length * 0.07, length * 0.05));
    QPainterPath body;
    body.moveTo(-length * 0.5, -hh);
    body.lineTo(length * 0.56, -hh * 1.35);
    body.quadTo(length * 0.46, 0, length * 0.3, hh * 0.1);
    body.lineTo(-length * 0.46, hh * 0.1);
    body.closeSubpath();
    QLinearGradient side(0, -hh, 0, 0);
    side.setColorAt(0, hull.lighter(115));
    side.setColorAt(1, hull.darker(140));
    p.setBrush(side);
    p.drawPath(body);
    p.setPen(QPen(QColor(250, 250, 250), std::max(1.0, hh * 0.18)));
    p.drawLine(QPointF(-length * 0.5, -hh * 0.85), QPointF(length * 0.54, -hh * 1.18));
    p.restore();
}

} // namespace

void drawHarbour(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double quay = 0.55;
    const double waterline = 0.59;
    const double sunX = 0.15;
    const QPointF sun = f.at(sunX, 0.16);
    const QImage fine = mottleLayer(rng, f, 30, 0.25);
    {
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, quay, sun);
        paintSun(p, sun, f.u(0.04), day);
        paintClouds(p, f, rng, day, 0.0, quay - 0.1, 0.5);
        const Ridge hill(rng, 0.22, 0.36, 0.8);
        const QPainterPath hillside = paintHill(p, f, hill, quay,
            mix(QColor(90, 120, 80), day.haze, 0.45), mix(QColor(70, 100, 60), day.haze, 0.3));
        paintTexture(p, f, hillside, fine, 0.3);
        paintWaterfront(p, f, rng, day, quay);
        paintQuayWall(p, f, rng, day, quay, waterline, fine);
    }
    paintWater(image, f, rng, day, waterline, 1.0, sunX, 0.7, 0.35);

    QPainter p(&image);
    antialias(p);
    const std::array<QColor, 4> hulls { QColor(30, 80, 150), QColor(196, 50, 40),
        QColor(240, 238, 230), QColor(40, 120, 90) };
    for (int boat = 0; boat < 4; ++boat) {
        // Runs 0.25, 0.47, 0.69, 0.91, so boats are painted from far to near. The first floats at
        // about 0.72 of the height with a length factor of 0.28, the last at about 0.91 with 0.45.
        const double depth = 0.25 + boat * 0.22;
        const double wl = waterline + 0.06 + depth * (1 - waterline - 0.12);
        const double cx = 0.15 + 0.7 * rng.unit();
        const double length = f.u(0.22 + 0.25 * depth);
        const QColor hull = lit(hulls[size_t(boat)], day.light);
        const bool facingRight = rng.chance(0.5);
        const QPointF at = f.at(cx, wl);
        // The random choices are made before this point, so the same boat comes out however often
        // withReflection runs it.
        const auto draw = [&] { paintBoat(p, at, length, hull, facingRight); };
        withReflection(p, at.y(), 0.4, draw);
        p.setBrush(QColor(255, 255, 255, 40));
        // A faint pale ellipse, wider than the hull and painted over its foot, softens the line
        // where boat and water meet.
        p.drawEllipse(QPointF(at.x(), at.y() + length * 0.01), length * 0.55, length * 0.02);
    }
    for (int i = 0; i < 4; ++i)
        paintGull(p, f.at(rng.range(0.3, 0.95), rng.range(0.08, 0.3)), f.u(rng.range(0.03, 0.05)),
            QColor(50, 50, 56));
}

} // namespace Orvella::SampleMaker
