/*
 * Paints two inland landscapes from back to front: sky, sun and clouds, then hazy hills, then the
 * near meadow and what stands in it. Positions are mostly fractions of the picture with y growing
 * downwards, so a larger y lies lower and nearer the viewer. A ridge gives a hill its outline and,
 * through at(), the height at which trees, reeds or the house are set down. Both scenes pass one
 * generator from step to step, so an added, dropped or reordered draw changes what follows it.
 */
#include "countryscenes.h"

#include "daylight.h"
#include "house.h"
#include "land.h"
#include "noise.h"
#include "sky.h"
#include "texture.h"
#include "trees.h"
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

// The oak standing at base, height tall: its shadow, trunk and branches, then a crown in
// three layers of leaf clusters lit from the sun's side.
void paintOak(
    QPainter &p, Rng &rng, const Daylight &day, QPointF base, double height, QPointF towardsSun)
{
    // Drawn before the trunk so that the trunk covers it. For a height of 100 it runs from 20 left
    // of the base to 35 right of it, the side away from the sun in the scene that calls this.
    p.setBrush(QColor(20, 40, 10, 70));
    p.drawEllipse(
        QRectF(base.x() - height * 0.2, base.y() - height * 0.03, height * 0.55, height * 0.07));
    // Nearer a half-width than a width: for a height of 100 it is 5.5, the foot spans 3.1 times
    // that, about 17, and the top 1.5 times, about 8.
    const double trunk = height * 0.055;
    QPainterPath stem;
    stem.moveTo(base.x() - trunk * 1.5, base.y() + trunk * 0.2);
    stem.quadTo(base.x() - trunk * 0.7, base.y() - height * 0.15, base.x() - trunk * 0.8,
        base.y() - height * 0.42);
    stem.lineTo(base.x() + trunk * 0.7, base.y() - height * 0.42);
    stem.quadTo(base.x() + trunk * 0.8, base.y() - height * 0.15, base.x() + trunk * 1.6,
        base.y() + trunk * 0.2);
    stem.closeSubpath();
    QLinearGradient bark(base.x() - trunk, 0, base.x() + trunk, 0);
    bark.setColorAt(0, QColor(126, 100, 74));
    bark.setColorAt(1, QColor(50, 38, 30));
    p.setBrush(bark);
    p.drawPath(stem);
    for (int i = 0; i < 7; ++i) {
        // Straight up is -Pi / 2 because y grows downwards; 1.1 radians lets a branch lean about
        // 63 degrees to either side.
        const double angle = -Pi / 2 + rng.range(-1.1, 1.1);
        // The trunk ends at 0.42 of the height, so a branch starting between 0.3 and 0.42 grows
        // out of wood, not out of the air.
        const QPointF from = base - QPointF(0, height * rng.range(0.3, 0.42));
        const QPointF to
            = from + QPointF(std::cos(angle), std::sin(angle)) * height * rng.range(0.18, 0.3);
        p.setPen(
            QPen(QColor(70, 54, 40), trunk * rng.range(0.3, 0.6), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }
    p.setPen(Qt::NoPen);
    const QColor leaf(70, 112, 40);
    // Later layers are smaller, sit a little lower and get 0.15 more light, so the bright leaves
    // lie on top and the dark first layer shows round the rim.
    for (int layer = 0; layer < 3; ++layer) {
        const QPointF crown
            = base - QPointF(height * 0.02 * (layer - 1), height * (0.66 - 0.03 * layer));
        const double rx = height * (0.36 - 0.04 * layer);
        const double ry = height * (0.3 - 0.03 * layer);
        for (int i = 0; i < 80; ++i) {
            const double angle = rng.range(0, 2 * Pi);
            // An exponent of 0.5 would spread the clusters evenly over the disc; 0.4 pushes them
            // slightly outwards. A draw of 0.5 gives 0.76, then 0.68 after the 0.9 that keeps
            // centres inside the crown's edge.
            const double distance = std::pow(rng.unit(), 0.4) * 0.9;
            const QPointF offset(std::cos(angle) * distance, std::sin(angle) * distance);
            // The offset is still in the unit disc here, so its dot product with the unit vector
            // towardsSun lies within 0.9 either way. On layer 2 the sunny rim gives 0.6 + 0.45 and
            // is clamped to 1; on layer 0 the far rim gives 0.3 - 0.45 and is clamped to 0.
            const double light = std::clamp(0.15 * layer + 0.3
                    + 0.5 * (offset.x() * towardsSun.x() + offset.y() * towardsSun.y()),
                0.0, 1.0);
            const QPointF centre = crown + QPointF(offset.x() * rx, offset.y() * ry);
            paintLeafCluster(p, rng, centre, height * rng.range(0.04, 0.072), light,
                lit(leaf, day.light), towardsSun);
        }
    }
}

} // namespace

void drawCountryside(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = rng.range(0.57, 0.61);
    const double sunX = rng.range(0.18, 0.82);
    const QPointF sun = f.at(sunX, rng.range(0.1, 0.2));
    // A unit vector that follows only the side the sun is on: a sunX of 0.3 gives up and left, 0.7
    // up and right.
    const QPointF towardsSun(sunX < 0.5 ? -0.6 : 0.6, -0.8);
    const QImage coarse = mottleLayer(rng, f, 7, 0.3);
    const QImage fine = mottleLayer(rng, f, 36, 0.25);
    {
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, horizon, sun);
        paintSun(p, sun, f.u(0.035), day);
        paintClouds(p, f, rng, day, 0.0, horizon - 0.06, rng.range(0.3, 0.7));

        const Ridge far(rng, horizon - 0.17, horizon - 0.03, 0.8);
        // The hill is filled to just below the horizon, where the water will start, so no sky
        // shows between them. Haze weighs 0.62 and 0.45 here but 0.3 and 0.2 on the middle hill,
        // which makes this one look farther off.
        const QPainterPath farHill = paintHill(p, f, far, horizon + 0.01,
            mix(QColor(86, 120, 98), day.haze, 0.62), mix(QColor(70, 104, 80), day.haze, 0.45));
        paintTexture(p, f, farHill, coarse, 0.25);
        const Ridge middle(rng, horizon - 0.07, horizon - 0.01, 1.2);
        const QPainterPath middleHill = paintHill(p, f, middle, horizon + 0.01,
            mix(lit(QColor(96, 140, 70), day.light), day.haze, 0.3),
            mix(QColor(60, 100, 50), day.haze, 0.2));
        paintTexture(p, f, middleHill, coarse, 0.4);
        paintTexture(p, f, middleHill, fine, 0.4);
        // Woods along the far shore.
        for (int i = 0; i < 70; ++i) {
            const double x = rng.unit();
            const double y = rng.range(middle.at(x) + 0.004, horizon + 0.004);
            // Taken before the kind of tree is chosen, so a round tree uses up this random number
            // too.
            const QColor leaf = mix(QColor(40, 78, 44), day.haze, 0.2 - 0.1 * rng.unit());
            if (rng.chance(0.6))
                paintConifer(p, f.at(x, y), f.u(rng.range(0.035, 0.07)), leaf, towardsSun.x());
            else
                paintRoundTree(p, rng, f.at(x, y), f.u(rng.range(0.04, 0.07)),
                    mix(QColor(70, 110, 50), day.haze, 0.2), towardsSun, 10);
        }
    }
    // Works on the image itself, so the painter above is confined to a block and has finished by
    // now.
    paintWater(image, f, rng, day, horizon, 1.0, sunX, 0.6);

    // Render hints and pen belong to a painter, so this second one has to be set up again.
    QPainter p(&image);
    antialias(p);
    const Ridge meadow(rng, horizon + 0.1, horizon + 0.2, 0.6);
    const QColor grass = lit(QColor(104, 150, 58), day.light);
    const QPainterPath land = paintHill(p, f, meadow, 1.0, grass, QColor(58, 100, 36));
    paintTexture(p, f, land, coarse, 0.45);
    paintTexture(p, f, land, fine, 0.55);
    // A band of reeds where meadow meets water.
    for (int i = 0; i < 500; ++i) {
        const double x = rng.unit();
        const QPointF at = f.at(x, meadow.at(x) + 0.006);
        const double length = f.u(0.02) * rng.range(0.5, 1.3);
        // The width has a floor of one pixel: a shorter side of 600 would give 0.9 and is raised
        // to 1, while 1000 gives 1.5.
        p.setPen(QPen(withAlpha(mix(QColor(70, 96, 40), QColor(170, 170, 90), rng.unit()), 0.8),
            std::max(1.0, f.u(0.0015))));
        p.drawLine(at, at + QPointF(rng.range(-0.2, 0.2) * length, -length));
    }
    p.setPen(Qt::NoPen);

    // The house goes on the side away from the sun. At its extremes, 0.66 puts the right-hand tree
    // at 0.93 and 0.14 puts the conifer at 0.05, so their feet stay inside the picture.
    const double houseX = sunX < 0.5 ? rng.range(0.58, 0.66) : rng.range(0.14, 0.24);
    const double houseY = meadow.at(houseX + 0.05) + 0.05;
    const double houseSize = f.u(0.12);
    // This tree stands behind the house and is painted before it; the next two have their feet
    // lower down and are painted over it.
    paintRoundTree(
        p, rng, f.at(houseX - 0.03, houseY - 0.01), f.u(0.26), QColor(66, 110, 44), towardsSun);
    paintHouse(
        p, f.at(houseX, houseY), houseSize, QColor(236, 226, 204), QColor(164, 64, 44), day.light);
    paintRoundTree(
        p, rng, f.at(houseX + 0.27, houseY + 0.03), f.u(0.3), QColor(84, 124, 46), towardsSun);
    paintConifer(
        p, f.at(houseX - 0.09, houseY + 0.02), f.u(0.3), QColor(36, 76, 44), towardsSun.x());
    paintMeadow(p, rng, f, meadow, 0, 1, 2600, 420, grass, day.light);
}

// The layout is fixed, with the sun at the upper left; chance shapes the ridges, textures, clouds
// and plants. There is no water step, so one painter serves throughout.
void drawTallTree(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = 0.6;
    const double sunX = 0.2;
    const QPointF sun = f.at(sunX, 0.2);
    const QPointF towardsSun(-0.6, -0.8);
    const QImage coarse = mottleLayer(rng, f, 6, 0.3);
    const QImage fine = mottleLayer(rng, f, 36, 0.25);
    QPainter p(&image);
    antialias(p);
    paintSky(p, f, day, horizon, sun);
    paintSun(p, sun, f.u(0.04), day);
    paintClouds(p, f, rng, day, 0.0, horizon - 0.04, 0.45);
    const Ridge far(rng, horizon - 0.1, horizon, 0.8);
    const QPainterPath farHill = paintHill(p, f, far, horizon + 0.05,
        mix(QColor(90, 120, 100), day.haze, 0.6), mix(QColor(76, 110, 84), day.haze, 0.45));
    paintTexture(p, f, farHill, coarse, 0.25);
    const Ridge middle(rng, horizon - 0.03, horizon + 0.03, 1.0);
    // Filled down to 0.7, past the 0.69 given as the meadow's lower bound, so the sky can't show
    // through between them. Keep that overlap when moving either ridge.
    const QPainterPath middleHill = paintHill(p, f, middle, horizon + 0.1,
        mix(lit(QColor(110, 150, 70), day.light), day.haze, 0.3),
        mix(QColor(70, 112, 52), day.haze, 0.2));
    paintTexture(p, f, middleHill, coarse, 0.4);
    for (int i = 0; i < 30; ++i) {
        const double x = rng.unit();
        const QPointF at = f.at(x, middle.at(x) + rng.range(0.005, 0.03));
        paintRoundTree(p, rng, at, f.u(rng.range(0.04, 0.08)),
            mix(QColor(70, 110, 50), day.haze, 0.25), towardsSun, 9);
    }
    const Ridge meadow(rng, horizon + 0.04, horizon + 0.09, 0.5);
    const QColor grass = lit(QColor(112, 156, 60), day.light);
    const QPainterPath land = paintHill(p, f, meadow, 1.0, grass, QColor(62, 104, 38));
    paintTexture(p, f, land, coarse, 0.45);
    paintTexture(p, f, land, fine, 0.55);

    // The meadow in two passes from copies of one generator: behind the oak, then in front.
    const double rooted = 0.84;
    // Being const, it can't be advanced by the first pass, so both passes start from the same
    // state. They meet at rooted, the height of the oak's foot, which lets the nearer growth cover
    // the foot of the trunk.
    const Rng meadowRng(rng.bits());
    paintMeadow(p, meadowRng, f, meadow, 0, 1, 2000, 500, grass, day.light, 0, rooted);
    // Sized by the picture's height: with the foot at 0.84, the highest leaf clusters are centred
    // at about 0.17.
    paintOak(p, rng, day, f.at(0.53, rooted), f.y(0.72), towardsSun);
    paintMeadow(p, meadowRng, f, meadow, 0, 1, 2000, 500, grass, day.light, rooted);
}

} // namespace Orvella::SampleMaker
