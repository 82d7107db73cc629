/*
 * Paints four large flowers over a blurred green backdrop with a single painter. Each bloom gets
 * its stem first and its petals second, so the flower head hides the stem's upper end, and a bloom
 * later in the list covers earlier ones where they overlap. The helpers count on having no pen
 * when they start and clear theirs after stroking. They share one generator, so the order of the
 * calls is part of the result.
 */
#include "flowerscene.h"

#include "daylight.h"
#include "noise.h"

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

// Position and radius are in pixels, already scaled by Frame; the other parts of the flower are
// sized from the radius.
struct Bloom
{
    QPointF at;
    double radius;
    QColor petal;
};

// A soft green background: light through leaves out of focus, and blurred stems.
void paintBackdrop(QPainter &p, const Frame &f, Rng &rng, const Daylight &day)
{
    QLinearGradient background(f.at(0, 1), f.at(1, 0));
    background.setColorAt(0, QColor(28, 58, 26));
    background.setColorAt(0.6, QColor(84, 124, 50));
    background.setColorAt(1, lit(QColor(170, 190, 100), day.light));
    p.fillRect(f.rect(), background);
    // Out-of-focus light through leaves.
    for (int i = 0; i < 45; ++i) {
        const QPointF at = f.at(rng.unit(), rng.unit());
        const double radius = f.u(rng.range(0.03, 0.12));
        const QColor c = mix(QColor(200, 230, 120), QColor(255, 250, 220), rng.unit());
        const double alpha = rng.range(0.12, 0.35);
        // The alpha drops only to 85 percent over the first 0.8 of the radius and then falls to
        // nothing, which gives a flat disc with a soft rim: 0.2, then 0.17, then 0.
        QRadialGradient g(at, radius);
        g.setColorAt(0, withAlpha(c, alpha));
        g.setColorAt(0.8, withAlpha(c, alpha * 0.85));
        g.setColorAt(1, withAlpha(c, 0));
        p.setBrush(g);
        p.drawEllipse(at, radius, radius);
    }
    // Blurred stems behind.
    for (int i = 0; i < 8; ++i) {
        const double x = rng.unit();
        p.setPen(
            QPen(QColor(30, 70, 30, 90), f.u(rng.range(0.02, 0.04)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(f.at(x, 1.05), f.at(x + rng.range(-0.1, 0.1), rng.range(0.2, 0.6)));
    }
    p.setPen(Qt::NoPen);
}

// A flower's stem down out of the picture, with a leaf.
void paintStem(QPainter &p, const Frame &f, Rng &rng, const Bloom &bloom)
{
    // The foot lies below the bottom edge, so the stem's rounded end stays out of sight.
    const QPointF foot(bloom.at.x() + f.u(rng.range(-0.1, 0.1)), f.h * 1.05);
    QPainterPath stem;
    stem.moveTo(bloom.at);
    // The control point is halfway down and shifted to the right, which bows the stem instead of
    // leaving it straight.
    stem.quadTo(QPointF(bloom.at.x() + f.u(0.06), (bloom.at.y() + foot.y()) / 2), foot);
    // Without this, drawPath would also fill the area between the curve and its chord with the
    // brush left from the step before.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(62, 110, 44), bloom.radius * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    p.setPen(Qt::NoPen);
    const QPointF leafAt = stem.pointAtPercent(0.55);
    p.save();
    p.translate(leafAt);
    // The leaf is drawn along the positive x axis from the stem; a negative angle turns it
    // anticlockwise, so it points up and to the right.
    p.rotate(rng.range(-40, -10));
    QLinearGradient leafShade(0, -bloom.radius * 0.15, 0, bloom.radius * 0.15);
    leafShade.setColorAt(0, QColor(110, 160, 70));
    leafShade.setColorAt(1, QColor(40, 90, 36));
    p.setBrush(leafShade);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.quadTo(bloom.radius * 0.5, -bloom.radius * 0.3, bloom.radius * 1.1, 0);
    leaf.quadTo(bloom.radius * 0.5, bloom.radius * 0.25, 0, 0);
    p.drawPath(leaf);
    p.restore();
}

// Petals, each a little different, with fine veins, round a seeded disc.
void paintPetals(QPainter &p, Rng &rng, const Daylight &day, const Bloom &bloom)
{
    const int petals = 8;
    // Eight petals stand 45 degrees apart, so a start between 0 and 45 covers the distinct
    // positions of the ring. The 6 degrees of play per petal then break its regularity.
    const double turn = rng.range(0, 45);
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(bloom.at);
        p.rotate(turn + i * 360.0 / petals + rng.range(-6, 6));
        const double length = bloom.radius * rng.range(0.9, 1.05);
        const double width = bloom.radius * 0.3;
        QPainterPath petal;
        petal.moveTo(0, 0);
        // The petal lies along the x axis with the flower's centre at the origin. Its width is
        // really a half-width, and the tip is notched: the corners reach the full length, the
        // middle only 0.95 of it.
        petal.cubicTo(length * 0.3, -width, length * 0.9, -width * 1.1, length, -width * 0.3);
        petal.lineTo(length * 0.95, 0);
        petal.lineTo(length, width * 0.3);
        petal.cubicTo(length * 0.9, width * 1.1, length * 0.3, width, 0, 0);
        QLinearGradient shade(0, 0, length, 0);
        shade.setColorAt(0, bloom.petal.darker(150));
        shade.setColorAt(0.4, lit(bloom.petal, day.light));
        shade.setColorAt(1, lit(bloom.petal, day.light).lighter(112));
        p.setBrush(shade);
        p.drawPath(petal);
        p.setPen(QPen(withAlpha(bloom.petal.darker(135), 0.5), std::max(0.6, width * 0.04)));
        // Three veins fan out from one point a quarter of the way along, ending at -0.4, 0 and 0.4
        // of the half-width.
        for (int v = -1; v <= 1; ++v)
            p.drawLine(QPointF(length * 0.25, 0), QPointF(length * 0.9, v * width * 0.4));
        p.setPen(Qt::NoPen);
        p.restore();
    }
    // The gradient's centre is shifted up and left of the bloom's, so the disc looks domed and lit
    // from there.
    QRadialGradient disc(
        bloom.at - QPointF(bloom.radius * 0.06, bloom.radius * 0.06), bloom.radius * 0.26);
    disc.setColorAt(0, QColor(255, 220, 80));
    disc.setColorAt(1, QColor(170, 100, 20));
    p.setBrush(disc);
    p.drawEllipse(bloom.at, bloom.radius * 0.22, bloom.radius * 0.22);
    // Seeds sit every 15 degrees at 0.19 of the radius; with their own 0.025 they reach 0.215,
    // just inside the disc's 0.22.
    for (int i = 0; i < 24; ++i) {
        const double angle = i * 2 * Pi / 24;
        p.setBrush(QColor(120, 70, 10));
        p.drawEllipse(bloom.at + QPointF(std::cos(angle), std::sin(angle)) * bloom.radius * 0.19,
            bloom.radius * 0.025, bloom.radius * 0.025);
    }
}

} // namespace

void drawFlowers(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    QPainter p(&image);
    antialias(p);
    paintBackdrop(p, f, rng, day);

    const std::array<Bloom, 4> blooms { Bloom { f.at(0.3, 0.42), f.u(0.2), QColor(236, 96, 150) },
        Bloom { f.at(0.7, 0.32), f.u(0.16), QColor(246, 246, 250) },
        Bloom { f.at(0.56, 0.8), f.u(0.15), QColor(250, 170, 60) },
        Bloom { f.at(0.9, 0.75), f.u(0.09), QColor(200, 110, 200) } };
    for (const Bloom &bloom : blooms) {
        paintStem(p, f, rng, bloom);
        paintPetals(p, rng, day, bloom);
    }
}

} // namespace Orvella::SampleMaker
