/*
 * Paints two seaside pictures into a QImage, a lighthouse on a cliff and a beach with a palm and
 * parasol. Each scene works from back to front: sky, sun, clouds and far land with one painter,
 * then the water on the image itself, then the near land and objects with a second painter.
 * Positions are mostly fractions of the picture, turned into pixels by Frame, with y growing
 * downwards. Random choices draw on the one Rng passed in, so adding or reordering a draw shifts
 * the values that follow.
 */
#include "coastscenes.h"

#include "daylight.h"
#include "house.h"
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

// The cliff: a grassy top, then a rock face falling to the sea on the right.
void paintCliff(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, const Ridge &cliffTop,
    const QImage &coarse, const QImage &fine)
{
    QPainterPath cliff;
    cliff.moveTo(0, f.h);
    for (int i = 0; i <= 120; ++i) {
        const double x = 0.66 * i / 120;
        cliff.lineTo(f.at(x, cliffTop.at(x)));
    }
    // Corners move by at most 0.01 each way, less than half the smallest drop between neighbours
    // (0.03), so the face keeps descending. The last sits at 1.01 and so never ends above the
    // bottom edge.
    const std::array<QPointF, 7> face { QPointF(0.7, 0.7), QPointF(0.72, 0.76), QPointF(0.77, 0.79),
        QPointF(0.8, 0.86), QPointF(0.86, 0.9), QPointF(0.9, 0.97), QPointF(0.95, 1.01) };
    for (const QPointF &corner : face)
        cliff.lineTo(
            f.at(corner.x() + rng.range(-0.01, 0.01), corner.y() + rng.range(-0.01, 0.01)));
    cliff.lineTo(f.w, f.h + 2);
    cliff.closeSubpath();
    QLinearGradient rock(f.at(0.2, 0.65), f.at(0.9, 1.0));
    rock.setColorAt(0, QColor(100, 88, 76));
    rock.setColorAt(0.6, lit(QColor(150, 128, 104), day.light));
    rock.setColorAt(1, QColor(88, 76, 70));
    p.setBrush(rock);
    p.drawPath(cliff);
    paintTexture(p, f, cliff, coarse, 0.6);
    paintTexture(p, f, cliff, fine, 0.7);
    // Strata: dark cracks across the face.
    p.save();
    // Cracks start anywhere in a box that also takes in open sea, such as (0.9, 0.75), so the clip
    // is what keeps them on the rock.
    p.setClipPath(cliff);
    for (int i = 0; i < 40; ++i) {
        const QPointF from = f.at(rng.range(0.4, 0.95), rng.range(0.72, 1.0));
        QPainterPath crack;
        crack.moveTo(from);
        crack.quadTo(from + QPointF(f.u(0.03), f.u(rng.range(-0.015, 0.015))),
            from + QPointF(f.u(rng.range(0.04, 0.09)), f.u(rng.range(0.0, 0.03))));
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(QColor(50, 40, 36, 50), std::max(1.0, f.u(0.004)), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(crack);
    }
    p.setPen(Qt::NoPen);
    p.restore();
}

// Grass over the cliff top, in the returned colour.
QColor paintTurf(
    QPainter &p, const Frame &f, const Daylight &day, const Ridge &cliffTop, const QImage &fine)
{
    QPainterPath turf;
    turf.moveTo(0, f.y(cliffTop.at(0)));
    for (int i = 0; i <= 120; ++i) {
        const double x = 0.7 * i / 120;
        // The ridge is used only as far as 0.66, where the rock top ends; beyond that its last
        // height is held, so the turf juts out level to 0.7. The 0.004 lifts it just over the
        // rock.
        turf.lineTo(f.at(x, cliffTop.at(std::min(x, 0.66)) - 0.004));
    }
    for (int i = 120; i >= 0; --i) {
        const double x = 0.7 * i / 120;
        // This gives 0.045 at x = 0, then ripples while the last term shrinks to 0.006 at x = 0.7.
        // The sines take off at most 0.02, so the thickness never falls below 0.011.
        const double thickness = 0.025 + 0.02 * std::sin(x * 17) * std::sin(x * 5) + 0.02 * (1 - x);
        turf.lineTo(f.at(x * 0.97, cliffTop.at(std::min(x, 0.66)) + thickness));
    }
    turf.closeSubpath();
    const QColor grass = lit(QColor(110, 148, 62), day.light);
    QLinearGradient turfShade(0, f.y(0.64), 0, f.y(0.74));
    turfShade.setColorAt(0, grass);
    turfShade.setColorAt(1, QColor(60, 92, 40));
    p.setBrush(turfShade);
    p.drawPath(turf);
    paintTexture(p, f, turf, fine, 0.6);
    return grass;
}

// Foam where the waves meet the rock.
void paintRockFoam(QPainter &p, const Frame &f, Rng &rng)
{
    for (int i = 0; i < 220; ++i) {
        // t slides down a straight line that roughly follows the cliff face, from (0.7, 0.7) to
        // (0.97, 1.02); t = 0.5 gives (0.835, 0.86). The x offset added to it only goes seawards.
        const double t = rng.unit();
        const QPointF along = f.at(0.7 + 0.27 * t, 0.7 + 0.32 * t)
            + QPointF(f.u(rng.range(0.0, 0.05)), f.u(rng.range(-0.01, 0.02)));
        const double size = f.u(rng.range(0.006, 0.02));
        p.setBrush(QColor(246, 248, 250, int(rng.range(60, 170))));
        p.drawEllipse(along, size * 1.6, size * 0.5);
    }
}

// A lighthouse height tall standing at base: a striped tower, then gallery, lantern and dome.
void paintLighthouse(QPainter &p, const Daylight &day, QPointF base, double height)
{
    // Everything is a share of height. For a height of 100 the tower ends at 78, the lantern fills
    // 79.5 to 90, the dome rises to about 96 and the spike to about 98, all measured up from base.
    const double bottomHalf = height * 0.1;
    const double topHalf = height * 0.065;
    const double towerTop = base.y() - height * 0.78;
    const QPolygonF tower { QPointF(base.x() - bottomHalf, base.y()),
        QPointF(base.x() + bottomHalf, base.y()), QPointF(base.x() + topHalf, towerTop),
        QPointF(base.x() - topHalf, towerTop) };
    // One gradient, fixed to the width of the tower's foot, serves the white wall, red bands and
    // dome, so the shadow side lines up across them.
    const auto shaded = [&](const QColor &c) {
        QLinearGradient g(base.x() - bottomHalf, 0, base.x() + bottomHalf, 0);
        g.setColorAt(0, c.darker(150));
        g.setColorAt(0.7, lit(c, day.light));
        g.setColorAt(1, lit(c, day.light).lighter(106));
        return g;
    };
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(
        base.x() - bottomHalf * 2, base.y() - bottomHalf * 0.3, bottomHalf * 5, bottomHalf * 0.6));
    p.setBrush(shaded(QColor(244, 242, 236)));
    p.drawPolygon(tower);
    p.save();
    QPainterPath towerPath;
    towerPath.addPolygon(tower);
    // The bands are rectangles as wide as the foot; the clip trims them to the tower's taper.
    p.setClipPath(towerPath);
    p.setBrush(shaded(QColor(196, 40, 36)));
    for (int band = 0; band < 3; ++band) {
        // y is the bottom of a band. The three cover 0.14 to 0.25, 0.36 to 0.47 and 0.58 to 0.69
        // of the height, leaving white gaps between them as tall as the bands.
        const double y = base.y() - height * (0.14 + band * 0.22);
        p.drawRect(QRectF(base.x() - bottomHalf, y - height * 0.11, bottomHalf * 2, height * 0.11));
    }
    p.setBrush(QColor(40, 44, 52));
    for (int w = 0; w < 3; ++w)
        p.drawRect(QRectF(base.x() - topHalf * 0.2, base.y() - height * (0.2 + w * 0.22),
            topHalf * 0.4, height * 0.04));
    p.restore();
    p.setBrush(QColor(70, 46, 36));
    p.drawRect(QRectF(
        base.x() - bottomHalf * 0.25, base.y() - height * 0.09, bottomHalf * 0.5, height * 0.09));
    // Gallery, lantern and dome.
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(
        QRectF(base.x() - topHalf * 1.5, towerTop - height * 0.015, topHalf * 3, height * 0.02));
    p.setPen(QPen(QColor(40, 40, 44), std::max(1.0, height * 0.004)));
    for (int i = 0; i <= 6; ++i) {
        const double x = base.x() - topHalf * 1.45 + topHalf * 2.9 * i / 6;
        p.drawLine(QPointF(x, towerTop - height * 0.015), QPointF(x, towerTop - height * 0.05));
    }
    p.drawLine(QPointF(base.x() - topHalf * 1.45, towerTop - height * 0.05),
        QPointF(base.x() + topHalf * 1.45, towerTop - height * 0.05));
    p.setPen(Qt::NoPen);
    const QRectF lantern(
        base.x() - topHalf * 0.8, towerTop - height * 0.12, topHalf * 1.6, height * 0.105);
    QRadialGradient lamp(lantern.center(), lantern.width());
    lamp.setColorAt(0, QColor(255, 250, 210));
    lamp.setColorAt(1, QColor(220, 180, 90));
    p.setBrush(lamp);
    p.drawRect(lantern);
    p.setPen(QPen(QColor(40, 40, 44), std::max(1.0, height * 0.005)));
    p.drawLine(QPointF(lantern.center().x(), lantern.top()),
        QPointF(lantern.center().x(), lantern.bottom()));
    p.setPen(Qt::NoPen);
    QRadialGradient beam(lantern.center(), lantern.width() * 2.5);
    beam.setColorAt(0, QColor(255, 250, 220, 110));
    beam.setColorAt(1, QColor(255, 250, 220, 0));
    p.setBrush(beam);
    p.drawEllipse(lantern.center(), lantern.width() * 2.5, lantern.width() * 2.5);
    p.setBrush(shaded(QColor(170, 36, 34)));
    // Half an ellipse, since 180 * 16 is 180 degrees in Qt's sixteenths. Its flat side falls on
    // the lantern's top, because the box reaches 0.9 topHalf both above and below that line.
    p.drawChord(QRectF(lantern.left() - topHalf * 0.15, lantern.top() - topHalf * 0.9,
                    lantern.width() + topHalf * 0.3, topHalf * 1.8),
        0, 180 * 16);
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(QRectF(
        base.x() - height * 0.003, lantern.top() - topHalf * 1.3, height * 0.006, topHalf * 0.5));
}

// Shallow water turns turquoise towards the shore, where the waves break in lines.
void paintShallows(QPainter &p, const Frame &f, Rng &rng)
{
    // The tint starts transparent at 0.53, so it has no visible upper edge; the strip's lower edge
    // at 0.75 is covered once drawBeach paints the sand.
    QLinearGradient shallow(0, f.y(0.53), 0, f.y(0.7));
    shallow.setColorAt(0, QColor(60, 190, 190, 0));
    shallow.setColorAt(1, QColor(90, 210, 200, 170));
    p.fillRect(QRectF(0, f.y(0.53), f.w, f.y(0.22)), shallow);
    for (int wave = 0; wave < 4; ++wave) {
        // Each crest gets its own band, 0.56 to 0.58 first and 0.65 to 0.67 last, and nearer waves
        // are whiter and thicker: alpha runs from 60 to 150.
        const Ridge crest(rng, 0.56 + wave * 0.03, 0.58 + wave * 0.03, 0.5);
        QPainterPath line;
        for (int i = 0; i <= 200; ++i) {
            const QPointF at = f.at(i / 200.0, crest.at(i / 200.0));
            if (i == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 60 + wave * 30), f.u(0.004 + wave * 0.002)));
        p.drawPath(line);
    }
    p.setPen(Qt::NoPen);
}

// The sand, with foam along the water's edge and pebbles and shells.
void paintSand(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, const QImage &coarse,
    const QImage &fine)
{
    const Ridge shore(rng, 0.66, 0.7, 0.5);
    const QPainterPath sand = shore.path(f, 1.0);
    QLinearGradient sandShade(0, f.y(0.66), 0, f.h);
    sandShade.setColorAt(0, QColor(176, 150, 112));
    // Wet sand near the water stays dark and unlit; the dry colour is reached at about 0.66 + 0.12
    // * 0.34 = 0.7 of the picture height.
    sandShade.setColorAt(0.12, lit(QColor(226, 204, 160), day.light));
    sandShade.setColorAt(1, lit(QColor(236, 214, 170), day.light));
    p.setBrush(sandShade);
    p.drawPath(sand);
    paintTexture(p, f, sand, coarse, 0.35);
    paintTexture(p, f, sand, fine, 0.4);
    // Foam lace along the water's edge.
    for (int i = 0; i < 900; ++i) {
        const double x = rng.unit();
        const QPointF at = f.at(x, shore.at(x) + rng.range(-0.012, 0.004));
        const double size = f.u(rng.range(0.002, 0.009));
        p.setBrush(QColor(255, 255, 255, int(rng.range(70, 200))));
        p.drawEllipse(at, size * 2, size * 0.6);
    }
    // Pebbles and shells.
    for (int i = 0; i < 160; ++i) {
        const double x = rng.unit();
        const double y = rng.range(shore.at(x) + 0.03, 1.0);
        // Pebbles grow towards the viewer: before the random factor, the size is about 0.0027 at y
        // = 0.7 and 0.0081 at y = 1. The 0.03 added to the shore keeps them clear of the foam.
        const double size = f.u(0.002 + 0.006 * (y - 0.66) * 3) * rng.range(0.5, 1.2);
        const QColor c = mix(QColor(160, 140, 116), QColor(250, 240, 226), rng.unit());
        p.setBrush(QColor(60, 46, 30, 60));
        p.drawEllipse(f.at(x, y) + QPointF(size * 0.3, size * 0.3), size * 1.2, size * 0.7);
        p.setBrush(c);
        p.drawEllipse(f.at(x, y), size * 1.2, size * 0.7);
    }
}

// One palm frond from the crown to its tip, curving through control.
void paintFrond(
    QPainter &p, const Daylight &day, QPointF crown, QPointF control, QPointF tip, double palmSize)
{
    // A quadratic Bezier curve: t = 0 is the crown, t = 1 the tip, and control pulls the curve
    // towards itself without lying on it.
    const auto spine = [&](double t) {
        return crown * (1 - t) * (1 - t) + control * 2 * t * (1 - t) + tip * t * t;
    };
    QPolygonF leaf;
    std::vector<QPointF> lower;
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        // The direction comes from two nearby points on the curve. Clamping keeps both within it,
        // so at each end the step is one-sided, and dividing by norm removes the difference in
        // length.
        const QPointF along = spine(std::min(1.0, t + 0.01)) - spine(std::max(0.0, t - 0.01));
        const double norm = std::hypot(along.x(), along.y());
        const QPointF normal(-along.y() / norm, along.x() / norm);
        // Zero at the crown, widest near t = 0.45 and back to zero from about t = 0.91. The min
        // matters: past Pi the sine would turn negative, and std::pow of a negative number to the
        // power 0.6 is not a number.
        const double width
            = palmSize * 0.032 * std::pow(std::sin(Pi * std::min(1.0, t * 1.1)), 0.6);
        leaf << spine(t) + normal * width;
        lower.push_back(spine(t) - normal * width * 0.6);
    }
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        leaf << *it;
    QLinearGradient green(crown, tip);
    green.setColorAt(0, QColor(40, 80, 36));
    green.setColorAt(1, lit(QColor(96, 150, 60), day.light));
    p.setBrush(green);
    p.drawPolygon(leaf);
    p.setPen(QPen(QColor(30, 56, 26, 150), std::max(1.0, palmSize * 0.003)));
    for (int i = 2; i < 24; i += 2)
        p.drawLine(leaf[i], lower[size_t(i)]);
    p.setPen(Qt::NoPen);
}

// The palm, leaning over the sand.
void paintPalm(QPainter &p, const Frame &f, Rng &rng, const Daylight &day)
{
    // The foot lies just below the picture, so the trunk's end is not seen. bend lies to the left
    // of both ends and gives the trunk its bow.
    const QPointF palmBase = f.at(0.13, 1.02);
    const QPointF crown = f.at(0.26, 0.2);
    const QPointF bend = f.at(0.1, 0.5);
    const double palmSize = f.u(0.9);
    const auto onTrunk = [&](double t) {
        return palmBase * (1 - t) * (1 - t) + bend * 2 * t * (1 - t) + crown * t * t;
    };
    p.setBrush(QColor(40, 30, 20, 60));
    p.drawEllipse(QRectF(f.x(0.14), f.y(0.96), f.u(0.3), f.u(0.04)));
    for (int i = 0; i <= 70; ++i) {
        const double t = i / 70.0;
        const double width = palmSize * (0.05 - 0.02 * t);
        const QColor ring = i % 3 == 0 ? QColor(96, 74, 52) : QColor(138, 110, 78);
        p.setPen(QPen(lit(ring, day.light), width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(onTrunk(t), onTrunk(std::min(1.0, t + 1 / 70.0)));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(92, 68, 36));
        p.drawEllipse(crown + QPointF(palmSize * (i - 1) * 0.02, palmSize * 0.02), palmSize * 0.018,
            palmSize * 0.018);
    }
    for (int frond = 0; frond < 12; ++frond) {
        const double angle = frond * 2 * Pi / 12 + rng.range(-0.15, 0.15);
        const double length = palmSize * rng.range(0.2, 0.28);
        // Seen from the side: fronds spread wide, arch up a little and hang at the tips.
        const QPointF direction(std::cos(angle), 0.35 * std::sin(angle));
        const QPointF tip = crown + direction * length + QPointF(0, length * rng.range(0.35, 0.6));
        // For a length of 100 at angle 0, the control point is at (60, -25) from the crown and the
        // tip between (100, 35) and (100, 60), so the frond rises before it droops.
        const QPointF control = crown + direction * length * 0.6 + QPointF(0, -length * 0.25);
        paintFrond(p, day, crown, control, tip, palmSize);
    }
}

// A striped parasol and a towel.
void paintParasol(QPainter &p, const Frame &f)
{
    const QPointF hub = f.at(0.7, 0.6);
    const double radius = f.u(0.2);
    const double poleLength = radius * 1.35;
    p.setBrush(QColor(60, 44, 30, 70));
    p.drawEllipse(
        QPointF(hub.x() + radius * 0.3, hub.y() + poleLength), radius * 1.05, radius * 0.22);
    p.save();
    // Moves the origin to the towel, half a radius right of the pole's foot, so the tilt turns it
    // in place. The restore below undoes this before the pole, which must stay upright.
    p.translate(f.at(0.7, 0.6) + QPointF(radius * 0.5, poleLength));
    p.rotate(-6);
    p.setBrush(QColor(40, 120, 180));
    p.drawRect(QRectF(-radius * 0.55, -radius * 0.15, radius * 1.1, radius * 0.32));
    p.setBrush(QColor(250, 250, 246));
    for (int s = 0; s < 4; ++s)
        p.drawRect(QRectF(
            -radius * 0.55 + s * radius * 0.28, -radius * 0.15, radius * 0.1, radius * 0.32));
    p.restore();
    p.setPen(QPen(QColor(220, 220, 214), radius * 0.035));
    p.drawLine(hub, hub + QPointF(0, poleLength));
    p.setPen(Qt::NoPen);
    const QRectF dome(hub.x() - radius, hub.y() - radius * 0.5, radius * 2, radius);
    for (int s = 0; s < 8; ++s) {
        p.setBrush(s % 2 ? QColor(250, 248, 240) : QColor(214, 48, 44));
        // Each panel is 360 sixteenths, or 22.5 degrees, and eight fill the upper half of the
        // ellipse. The extra 4, a quarter of a degree, run under the next panel and hide the seam.
        p.drawPie(dome, s * 180 * 16 / 8, 180 * 16 / 8 + 4);
    }
    QRadialGradient sheen(hub + QPointF(-radius * 0.4, -radius * 0.4), radius * 1.5);
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 70));
    p.setBrush(sheen);
    p.drawPie(dome, 0, 180 * 16);
}

} // namespace

void drawLighthouse(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = 0.56;
    const double sunX = 0.78;
    const QPointF sun = f.at(sunX, 0.33);
    const QImage coarse = mottleLayer(rng, f, 6, 0.35);
    const QImage fine = mottleLayer(rng, f, 40, 0.3);
    {
        // The block ends this painter before paintWater, which is given the image itself; Qt
        // allows only one active painter on an image at a time.
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, horizon, sun);
        paintSun(p, sun, f.u(0.04), day);
        paintClouds(p, f, rng, day, 0.0, horizon - 0.04, 0.5);
        // A faint headland far off.
        const Ridge far(rng, horizon - 0.035, horizon + 0.002, 0.5);
        p.setBrush(mix(QColor(90, 110, 120), day.haze, 0.65));
        p.drawPath(far.path(f, horizon + 0.01, 0.0, 0.45));
    }
    paintWater(image, f, rng, day, horizon, 1.0, sunX, 0.45);

    QPainter p(&image);
    antialias(p);
    // This ridge is the ground line for rock, turf, tower, cottage and meadow; a second Ridge
    // would draw new random heights and leave them out of step.
    const Ridge cliffTop(rng, 0.64, 0.675, 0.7);
    paintCliff(p, f, rng, day, cliffTop, coarse, fine);
    const QColor grass = paintTurf(p, f, day, cliffTop, fine);
    paintRockFoam(p, f, rng);

    const double lx = 0.5;
    // Sunk 0.008 below the ridge, while the turf begins 0.004 above it, so the foot stands in the
    // grass.
    const double ground = cliffTop.at(lx) + 0.008;
    paintLighthouse(p, day, f.at(lx, ground), f.y(0.42));

    // The keeper's cottage.
    const double cx = 0.05;
    paintHouse(p, f.at(cx, cliffTop.at(cx + 0.1) + 0.02), f.u(0.13), QColor(240, 236, 226),
        QColor(64, 70, 80), day.light);
    // A few gulls.
    for (int i = 0; i < 5; ++i)
        paintGull(p, f.at(rng.range(0.1, 0.9), rng.range(0.12, 0.4)), f.u(rng.range(0.025, 0.05)),
            QColor(60, 60, 66));
    // Grass in the foreground.
    paintMeadow(p, rng, f, cliffTop, 0, 0.62, 700, 80, grass, day.light);
}

void drawBeach(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = 0.45;
    const double sunX = 0.3;
    const QPointF sun = f.at(sunX, 0.12);
    const QImage coarse = mottleLayer(rng, f, 8, 0.25);
    const QImage fine = mottleLayer(rng, f, 60, 0.3);
    {
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, horizon, sun);
        paintSun(p, sun, f.u(0.04), day);
        paintClouds(p, f, rng, day, 0.0, horizon - 0.04, 0.3);
        const Ridge island(rng, horizon - 0.06, horizon + 0.005, 0.6);
        p.setBrush(mix(QColor(70, 110, 80), day.haze, 0.55));
        p.drawPath(island.path(f, horizon + 0.01, 0.62, 1.0));
    }
    paintWater(image, f, rng, day, horizon, 0.75, sunX, 0.3);

    QPainter p(&image);
    antialias(p);
    // The order matters from here on: the sand covers the lower end of the shallows, and the palm
    // and parasol go over the sand.
    paintShallows(p, f, rng);
    paintSand(p, f, rng, day, coarse, fine);
    paintPalm(p, f, rng, day);
    paintParasol(p, f);
}

} // namespace Orvella::SampleMaker
