/*
 * Paints a small landscape from thousands of elliptical strokes and saves it as a PNG. writeSample
 * makes the target folder, then asks paintSample for the picture. That function draws on a canvas
 * of twice the size, going from the sky at the back to the tree crown in front, then reduces the
 * result and lays a canvas weave over it. The painter and the random generator travel together in
 * one Brush passed by reference, so each part continues the random sequence where the last one
 * stopped. Adding, removing or reordering a random draw therefore changes every stroke after it.
 */
#include "framesample.h"

#include "colour.h"
#include "framemath.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Orvella::FrameMaker {

namespace {

// Side of the finished picture in pixels, and also the unit the strokes are placed in. The sun,
// tree and shadow have fixed positions chosen for 128, so they do not follow a change here.
constexpr int Size = 128;

// The paint: short strokes, each a small ellipse, in colours varied a little from stroke to
// stroke as a brush picks paint up unevenly. One generator serves the whole picture, so
// the parts must be painted in the same order every time.
struct Brush
{
    // Borrowed: the painter must stay active for as long as strokes are laid.
    QPainter &p;
    // Held by value, so the paint functions bind a reference to it. A copy would replay the same
    // numbers in the next part.
    Rng rng;

    // The length and width are full diameters, halved for drawEllipse. Moving the origin before
    // rotating turns the stroke about its own centre; 0 degrees lies flat and 90 stands upright.
    // The save and restore keep one stroke's transform from piling onto the next.
    void dab(QPointF at, double length, double width, double degrees, Rgb colour, double alpha)
    {
        p.save();
        p.translate(at);
        p.rotate(degrees);
        p.setBrush(toColor(colour, alpha));
        p.drawEllipse(QPointF(0, 0), length / 2, width / 2);
        p.restore();
    }

    // One shared factor changes the brightness, then small separate shifts in the first two
    // components change the hue. Each call takes three random numbers, and the result is not
    // clamped here: a component of 1.0 with amount 0.05 can reach 1.07.
    Rgb vary(Rgb c, double amount)
    {
        const double shift = rng.range(-amount, amount);
        return c * (1.0 + shift) + Rgb { rng.range(-0.02, 0.02), rng.range(-0.02, 0.02), 0.0 };
    }
};

// Sky, lighter and warmer towards the horizon and round the sun.
void paintSky(Brush &brush, QPointF sun, double horizon)
{
    Rng &rng = brush.rng;
    const Ramp sky { { 0.0, rgb(46, 98, 178) }, { 0.55, rgb(106, 156, 212) },
        { 1.0, rgb(220, 226, 206) } };
    // Rows and columns begin outside the picture and sit closer together than a stroke is long or
    // wide, which keeps the jitter from leaving bare edges. The last rows run past the horizon, to
    // be covered by the hills.
    for (double y = -2; y < horizon + 3; y += 1.4) {
        for (double x = -4; x < Size + 4; x += 2.4) {
            const QPointF at(x + rng.range(-1.4, 1.4), y + rng.range(-0.7, 0.7));
            // Falls off with distance from the sun: 1 at its centre, about 0.37 at 18 pixels and
            // 0.05 at 54.
            const double glow = std::exp(-std::hypot(at.x() - sun.x(), at.y() - sun.y()) / 18.0);
            const Rgb c = mix(sky.at(at.y() / horizon), rgb(255, 238, 186), glow * 0.9);
            brush.dab(at, rng.range(4.0, 7.0), rng.range(1.6, 2.6), rng.range(-14, 14),
                brush.vary(c, 0.04), 0.85);
        }
    }
}

// The sun: strokes swirling round a bright middle, a ring of glow strokes outside.
void paintSun(Brush &brush, QPointF sun)
{
    Rng &rng = brush.rng;
    // The halo goes first so that the disc covers its inner edge. Opacity drops from 0.75 at
    // radius 9 to about 0.08 at 17, and adding 90 degrees to the angle lays each stroke along the
    // circle instead of pointing outwards.
    for (int i = 0; i < 110; ++i) {
        const double angle = rng.range(0, 2 * Pi);
        const double r = rng.range(9, 17);
        const QPointF at = sun + QPointF(std::cos(angle), std::sin(angle)) * r;
        brush.dab(at, rng.range(3, 5), 1.6, angle * 180 / Pi + 90, rgb(255, 232, 160),
            0.75 * (1.0 - (r - 9) / 9));
    }
    for (int i = 0; i < 170; ++i) {
        const double angle = rng.range(0, 2 * Pi);
        // The square root spreads strokes evenly over the disc's area. A draw of 0.25 gives radius
        // 5, so a quarter of the strokes fall in the inner circle that holds a quarter of the
        // area; without the root they would crowd the middle.
        const double r = std::sqrt(rng.unit()) * 10.0;
        const QPointF at = sun + QPointF(std::cos(angle), std::sin(angle)) * r;
        const Rgb c = mix(rgb(255, 252, 226), rgb(255, 206, 84), r / 10.0);
        brush.dab(at, rng.range(2.5, 4.0), 1.7, angle * 180 / Pi + 90, brush.vary(c, 0.02), 0.9);
    }
}

// Far hills, blue with distance.
void paintHills(Brush &brush, double horizon)
{
    Rng &rng = brush.rng;
    for (double x = -4; x < Size + 4; x += 2.0) {
        // Two waves, about 140 and 48 pixels long, keep the ridge from looking regular. It stays
        // between 72.5 and 87.5, above the lower limit of 90, so every column gets some strokes.
        const double top = 80 - 5 * std::sin(x * 0.045 + 1.0) - 2.5 * std::sin(x * 0.13 + 0.4);
        for (double y = top; y < horizon + 4; y += 1.5) {
            const Rgb c = mix(rgb(112, 142, 160), rgb(92, 128, 104), (y - top) / 10.0);
            brush.dab(QPointF(x + rng.range(-1, 1), y + rng.range(-0.5, 0.5)), rng.range(3.5, 5.5),
                1.8, rng.range(-20, 20), brush.vary(c, 0.05), 0.9);
        }
    }
}

// The meadow: lit and yellowish far off, deeper green close by, with the tree's shadow,
// grass blades and flowers on it.
void paintMeadow(Brush &brush, double horizon)
{
    Rng &rng = brush.rng;
    for (double y = horizon - 2; y < Size + 3; y += 1.3) {
        // 0 at the horizon and 1 at the bottom edge. Besides the colour it drives the stroke size,
        // from 0.7 to 1.2 times the length and from 1.8 to 2.8 in width, which gives the ground
        // its depth.
        const double near = (y - horizon) / (Size - horizon);
        for (double x = -4; x < Size + 4; x += 2.6) {
            Rgb c = mix(rgb(150, 184, 84), rgb(58, 112, 42), near);
            if (rng.chance(0.12))
                c = mix(c, rgb(206, 206, 98), 0.6);
            brush.dab(QPointF(x + rng.range(-1.3, 1.3), y + rng.range(-0.6, 0.6)),
                rng.range(4.0, 6.5) * (0.7 + 0.5 * near), 1.8 + near, rng.range(-12, 12),
                brush.vary(c, 0.06), 0.85);
        }
    }
    // The tree's shadow, thrown to the left by the sun.
    for (int i = 0; i < 60; ++i) {
        // Centred left of the trunk's foot at (44, 114), and laid before the trunk so that the
        // trunk stands on top of it.
        const QPointF at(rng.range(18, 50), rng.range(111, 117));
        brush.dab(
            at, rng.range(4, 7), 2.0, rng.range(-8, 8), brush.vary(rgb(42, 84, 36), 0.08), 0.6);
    }
    // Grass blades and flowers in the foreground.
    for (int i = 0; i < 90; ++i) {
        const QPointF at(rng.range(0, Size), rng.range(104, Size + 2));
        brush.dab(at, rng.range(3, 5), 1.0, rng.range(-110, -70),
            brush.vary(rng.chance(0.5) ? rgb(36, 86, 30) : rgb(128, 170, 64), 0.1), 0.8);
    }
    const Rgb flowers[]
        = { rgb(250, 248, 236), rgb(250, 214, 64), rgb(222, 64, 58), rgb(190, 120, 210) };
    for (int i = 0; i < 26; ++i) {
        const QPointF at(rng.range(2, Size - 2), rng.range(100, Size - 2));
        // The argument of below must equal the number of entries in flowers.
        brush.dab(at, 1.8, 1.5, 0, flowers[rng.below(4)], 0.95);
    }
}

// The trunk and main branches, lit on the sun's side.
void paintTrunk(Brush &brush)
{
    Rng &rng = brush.rng;
    const QPointF base(44, 114);
    for (int i = 0; i < 120; ++i) {
        const double f = rng.unit(); // 0 at the foot, 1 at the crown
        // Tapers from 6.5 at the foot to 3 at the top, 52 pixels higher. The same across value
        // places a stroke and picks its colour, so the right side, facing the sun, is the light
        // one.
        const double width = 6.5 - 3.5 * f;
        const double across = rng.range(-0.5, 0.5);
        const QPointF at(base.x() + 1.5 * f + across * width, base.y() - 52 * f);
        const Rgb c = mix(rgb(64, 42, 26), rgb(150, 106, 64), across + 0.5);
        brush.dab(at, rng.range(3, 5), 1.6, 90 + rng.range(-8, 8), brush.vary(c, 0.08), 0.9);
    }
    // Each pair runs from the trunk to a tip. The starts lie on the trunk's centre line: at y 78,
    // f is 36/52 = 0.69 and x is 44 + 1.5 * 0.69, about 45.
    const std::array<std::pair<QPointF, QPointF>, 4> branches { {
        { { 45, 78 }, { 30, 60 } },
        { { 45, 74 }, { 62, 56 } },
        { { 45, 70 }, { 40, 50 } },
        { { 45, 76 }, { 54, 60 } },
    } };
    for (const auto &[from, to] : branches) {
        for (int i = 0; i < 14; ++i) {
            // Dividing by 13 puts the 14 strokes on both ends. The longest branch is about 25
            // pixels, so strokes sit under 2 apart and, being 3.5 long, join up.
            const double f = i / 13.0;
            const QPointF at = from + (to - from) * f;
            const double degrees = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / Pi;
            brush.dab(at, 3.5, 2.2 - f, degrees, brush.vary(rgb(84, 58, 36), 0.1), 0.9);
        }
    }
}

// The crown: clumps of leaf strokes, lit towards the sun and dark beneath.
void paintCrown(Brush &brush, QPointF sun)
{
    Rng &rng = brush.rng;
    const Ramp foliage { { 0.0, rgb(22, 58, 30) }, { 0.35, rgb(50, 104, 44) },
        { 0.65, rgb(100, 156, 56) }, { 0.85, rgb(162, 198, 80) }, { 1.0, rgb(214, 222, 122) } };
    struct Clump
    {
        QPointF centre;
        double radius;
    };
    // Later clumps cover earlier ones, so the order matters. The stroke count grows with the
    // radius squared to keep the density equal: 152 strokes for radius 13, 396 for 21.
    const Clump clumps[] = { { { 28, 56 }, 13 }, { { 62, 54 }, 14 }, { { 44, 46 }, 21 },
        { { 32, 36 }, 13 }, { { 58, 36 }, 13 }, { { 46, 26 }, 13 } };
    for (const Clump &clump : clumps) {
        const QPointF toSun = sun - clump.centre;
        const double sunDistance = std::hypot(toSun.x(), toSun.y());
        for (int i = 0; i < int(clump.radius * clump.radius * 0.9); ++i) {
            const double angle = rng.range(0, 2 * Pi);
            const double r = std::sqrt(rng.unit()) * clump.radius;
            const QPointF offset(std::cos(angle) * r, std::sin(angle) * r);
            // The offset projected on the direction of the sun: 1 at the rim facing it, 0 at the
            // centre, -1 at the far rim. A clump centred exactly on the sun would divide by zero.
            const double facing
                = (offset.x() * toSun.x() + offset.y() * toSun.y()) / (clump.radius * sunDistance);
            // y grows downwards, so the offset term darkens the underside. At the bottom of the
            // clump at (44, 46), facing is about -0.33 and the lightness 0.45 - 0.15 - 0.25 = 0.05
            // before the random part.
            const double lightness = std::clamp(
                0.45 + 0.45 * facing - 0.25 * (offset.y() / clump.radius) + rng.range(-0.12, 0.12),
                0.0, 1.0);
            brush.dab(clump.centre + offset, rng.range(3.0, 4.5), rng.range(1.8, 2.6),
                rng.range(0, 180), brush.vary(foliage.at(lightness), 0.05), 0.9);
        }
    }
}

// Canvas: a plain weave of threads about three pixels apart shows through the paint.
void weaveCanvas(QImage &picture)
{
    constexpr double Pitch = 3.0;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            double weave = 0.0;
            // Averages 16 points per pixel, since a thread only three pixels wide would look
            // jagged from one.
            constexpr int Samples = 4;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double fx = (x + (sx + 0.5) / Samples) / Pitch;
                    const double fy = (y + (sy + 0.5) / Samples) / Pitch;
                    const int i = int(std::floor(fx));
                    const int j = int(std::floor(fy));
                    // Thread cells alternate like a chessboard between upright and level threads
                    // on top; across and along swap with them.
                    const bool warpOnTop = (i + j) % 2 == 0;
                    const double across = warpOnTop ? fract(fx) : fract(fy);
                    const double along = warpOnTop ? fract(fy) : fract(fx);
                    // Brightest on a thread's crown, dark in the gaps and where it dives.
                    weave += std::sin(Pi * across) * (0.75 + 0.25 * std::sin(Pi * along));
                }
            }
            weave /= Samples * Samples;
            // Lies between 0.845 and 1.075, so crowns brighten the paint a little and gaps darken
            // it.
            const double factor = 0.86 + 0.2 * weave + 0.03 * (hashUnit(302, x, y) - 0.5);
            const QRgb c = picture.pixel(x, y);
            picture.setPixel(x, y,
                qRgb(channel(qRed(c) / 255.0 * factor), channel(qGreen(c) / 255.0 * factor),
                    channel(qBlue(c) / 255.0 * factor)));
        }
    }
}

QImage paintSample()
{
    constexpr int Up = 2; // painted at twice the size, then reduced
    QImage big(Size * Up, Size * Up, QImage::Format_ARGB32_Premultiplied);
    big.fill(QColor(214, 204, 182));
    QPainter p(&big);
    // Lets the strokes be given in final picture pixels while they land on the larger canvas.
    p.scale(Up, Up);
    antialias(p);
    Brush brush { p, Rng(301) };

    const QPointF sun(96, 28);
    const double horizon = 86;
    // Back to front: each part hides the lower edge or roots of the one before it.
    paintSky(brush, sun, horizon);
    paintSun(brush, sun);
    paintHills(brush, horizon);
    paintMeadow(brush, horizon);
    paintTrunk(brush);
    paintCrown(brush, sun);
    // The painter must let go of the image before its pixels are read.
    p.end();

    QImage picture = big.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    // Done after the reduction, so that the threads keep their three-pixel pitch and are not
    // blurred.
    weaveCanvas(picture);
    return picture;
}

} // namespace

// An empty Error means success. The folder is created if needed, and one that already exists is no
// failure.
Error writeSample(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    // The format is named outright, so the path's extension does not decide it.
    QImageWriter writer(path, "png");
    if (!writer.write(paintSample()))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

} // namespace Orvella::FrameMaker
