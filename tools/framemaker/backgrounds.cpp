/*
 * Draws four small square pictures that repeat without a seam and saves them as JPEGs. A picture
 * starts in tileImage, which asks a texture function for colours at fractions u, v of the tile;
 * paper then gets fibres stroked over it and the night sky gets star light added, both wrapped
 * round the edges. The seamless join rests on the ingredients repeating over one tile: whole
 * periods in the sines, whole numbers of threads, and positions taken modulo the size. Random
 * sources have fixed seeds, and the order of draws from them is part of the design.
 * writeBackgrounds runs the four in turn and stops at the first error.
 */
#include "backgrounds.h"

#include "colour.h"
#include "framemath.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Orvella::FrameMaker {

namespace {

using Texel = std::function<Rgb(double u, double v)>; // u, v in [0, 1) across the picture

// Averages 4 x 4 samples per pixel.
QImage tileImage(int size, const Texel &texel)
{
    QImage image(size, size, QImage::Format_RGB32);
    // Samples sit in the middle of their sub-cells. In a 128-pixel tile u runs from 0.125 / 128 to
    // 127.875 / 128, so it stays short of 1, where the next tile begins.
    constexpr int Samples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx)
                    sum = sum
                        + texel(
                            (x + (sx + 0.5) / Samples) / size, (y + (sy + 0.5) / Samples) / size);
            // The average is taken before toPixel rounds and clamps, so a sample brighter than 1
            // still counts in full against darker neighbours.
            image.setPixel(x, y, toPixel(sum * (1.0 / (Samples * Samples))));
        }
    }
    return image;
}

// Draws with the painter nine times, shifted by the tile size each way, so whatever crosses
// an edge comes back in on the opposite one.
void drawWrapped(QPainter &p, int size, const std::function<void()> &draw)
{
    // A stroke ending at x = 130 in a 128-pixel tile shows up again at x = 2 through the copy
    // shifted by -128. This holds for shapes that reach less than one tile past an edge. The save
    // and restore keep the shifts from adding up.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            p.save();
            p.translate(dx * size, dy * size);
            draw();
            p.restore();
        }
    }
}

QImage paperBackground()
{
    constexpr int Size = 128;
    const TileNoise mottle(201, 4, 4, 4);
    const TileNoise fine(202, 24, 24, 2);
    QImage image = tileImage(Size, [&](double u, double v) {
        // u * Size * 4 is the sample's own number across the tile: pixel 10, sample 2 gives 42.5,
        // cut to 42. Each of the 16 samples in a pixel so has its own grain, and averaging softens
        // it. The factor 4 has to match Samples in tileImage.
        const double grain = hashUnit(203, int(u * Size * 4), int(v * Size * 4)) - 0.5;
        const double shade
            = 0.07 * (mottle.at(u, v) - 0.5) + 0.025 * (fine.at(u, v) - 0.5) + 0.02 * grain;
        return rgb(246, 241, 228) * (1.0 + shade);
    });
    // Fibres caught in the sheet.
    QPainter p(&image);
    // This also removes the painter's pen, which does no harm as strokePath is given one. Fibres
    // are thinner than a pixel and need the antialiasing to come out faint.
    antialias(p);
    Rng rng(204);
    for (int i = 0; i < 70; ++i) {
        // The draws for a fibre come from one sequence, so adding or removing a draw changes the
        // fibres after it.
        const QPointF from(rng.range(0, Size), rng.range(0, Size));
        const double angle = rng.range(0, 2 * Pi);
        const double length = rng.range(5, 15);
        const QPointF to = from + QPointF(std::cos(angle), std::sin(angle)) * length;
        // The control point pulls the curve only half way towards itself, so the middle of a fibre
        // strays at most 1.25 pixels each way from the straight line.
        const QPointF bend = (from + to) / 2 + QPointF(rng.range(-2.5, 2.5), rng.range(-2.5, 2.5));
        const bool dark = rng.chance(0.6);
        const QColor colour = dark ? QColor(170, 156, 130, int(rng.range(25, 55)))
                                   : QColor(255, 255, 252, int(rng.range(60, 110)));
        const double width = rng.range(0.35, 0.7);
        QPainterPath fibre(from);
        fibre.quadTo(bend, to);
        drawWrapped(p, Size,
            [&] { p.strokePath(fibre, QPen(colour, width, Qt::SolidLine, Qt::RoundCap)); });
    }
    // Painting has to finish before the image is handed out.
    p.end();
    return image;
}

QImage linenBackground()
{
    constexpr int Size = 128;
    // The count must be even: thread 64 is thread 0 of the next tile, and an odd count would put
    // two threads of the same parity side by side at the seam.
    constexpr int Threads = 64; // two pixels a thread
    const TileNoise slubsAlongWarp(211, Threads, 3, 2);
    const TileNoise slubsAlongWeft(212, 3, Threads, 2);
    const TileNoise mottle(213, 3, 3, 3);
    return tileImage(Size, [&](double u, double v) {
        const double fx = u * Threads;
        const double fy = v * Threads;
        const int i = int(std::floor(fx));
        const int j = int(std::floor(fy));
        // Plain weave: warp and weft take turns on top. Threads vary in thickness and tone,
        // with the slubs linen is known for.
        const bool warpOnTop = (i + j) % 2 == 0;
        // Keyed by the column, so a warp thread keeps its basic tone from top to bottom; the weft
        // below is keyed by the row in the same way.
        const double warpTone = 0.94 + 0.1 * hashUnit(214, floorMod(i, Threads))
            + 0.18 * (slubsAlongWarp.at(u, v) - 0.5);
        const double weftTone = 0.92 + 0.1 * hashUnit(215, floorMod(j, Threads))
            + 0.18 * (slubsAlongWeft.at(u, v) - 0.5);
        const double across = warpOnTop ? fract(fx) : fract(fy);
        // Shades a thread as a cylinder: 0.72 at its two edges, 1.0 along the middle.
        const double round = 0.72 + 0.28 * std::sin(Pi * across);
        const double tone = (warpOnTop ? warpTone : weftTone) * round;
        const Rgb thread = warpOnTop ? rgb(226, 216, 196) : rgb(214, 202, 180);
        return thread * (tone * (1.0 + 0.05 * (mottle.at(u, v) - 0.5)));
    });
}

QImage marbleBackground()
{
    constexpr int Size = 192;
    const TileNoise turbulence(221, 2, 2, 6);
    const TileNoise crossTurbulence(222, 3, 3, 5);
    const TileNoise clouds(223, 2, 2, 4);
    return tileImage(Size, [&](double u, double v) {
        // Veins follow a sine across the tile, bent by turbulence; whole periods keep the
        // tile seamless. A soft grey cloud round each vein, a sharp line in it.
        const double phase = 2 * Pi * (u + v) + 5.0 * turbulence.at(u, v);
        // Reaches 1 where the sine crosses zero, which happens twice in a period.
        const double nearVein = 1.0 - std::abs(std::sin(phase));
        const double crossPhase = 2 * Pi * (2 * u - v) + 7.0 * crossTurbulence.at(u, v);
        const double nearCross = 1.0 - std::abs(std::sin(crossPhase));
        Rgb c = mix(rgb(243, 241, 237), rgb(226, 224, 219), smoothstep(0.35, 0.7, clouds.at(u, v)));
        // The power sets the width of the vein. At nearVein = 0.9 the fifth power is still 0.59
        // but the 22nd is 0.10, so the cloud spreads where the line has faded. The line is mixed
        // in after the cloud to lie on top of it.
        c = mix(c, rgb(196, 194, 190), 0.55 * std::pow(nearVein, 5));
        c = mix(c, rgb(120, 122, 128), 0.75 * std::pow(nearVein, 22));
        c = mix(c, rgb(160, 156, 150), 0.45 * std::pow(nearCross, 45));
        return c;
    });
}

QImage starsBackground()
{
    constexpr int Size = 160;
    const TileNoise haze(231, 3, 3, 4);
    QImage image = tileImage(Size, [&](double u, double v) {
        const double glow = smoothstep(0.35, 0.85, haze.at(u, v));
        return mix(rgb(6, 11, 32), rgb(24, 36, 82), glow);
    });
    // Stars add light to the pixels round them, wrapping across the edges.
    std::vector<Rgb> light(size_t(Size) * Size);
    Rng rng(232);
    const Rgb tints[] = { rgb(255, 255, 255), rgb(200, 218, 255), rgb(255, 236, 200) };
    // Adds one star to light, which may go above 1 where stars overlap; clamping waits until the
    // sum with the sky is turned into pixels.
    const auto addStar = [&](double sx, double sy, double brightness, double radius, Rgb tint,
                             bool spikes) {
        // Far enough for the glow to fade out before the cut. Just past 5 pixels a spike is down
        // to 0.35 * exp(-5.5 / 1.3), about 0.005.
        const int reach = spikes ? 5 : 3;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = int(std::floor(sx)) + dx;
                const int py = int(std::floor(sy)) + dy;
                const double ox = px + 0.5 - sx;
                const double oy = py + 0.5 - sy;
                double amount = std::exp(-(ox * ox + oy * oy) / (2 * radius * radius));
                if (spikes) {
                    // Slow decay along one axis and fast decay across it make a thin ray; the next
                    // line does the same for the other axis.
                    amount += 0.35 * std::exp(-std::abs(ox) / 1.3) * std::exp(-oy * oy / 0.3);
                    amount += 0.35 * std::exp(-std::abs(oy) / 1.3) * std::exp(-ox * ox / 0.3);
                }
                // Wraps the position: a pixel at -2 lands on 158, so a star on the edge continues
                // on the opposite side.
                Rgb &pixel = light[size_t(floorMod(py, Size)) * Size + size_t(floorMod(px, Size))];
                pixel = pixel + tint * (brightness * amount);
            }
        }
    };
    for (int i = 0; i < 140; ++i) {
        // The cube makes faint stars the common case: a draw of 0.5 gives 0.12 + 0.75 * 0.125,
        // about 0.21.
        const double brightness = 0.12 + 0.75 * std::pow(rng.unit(), 3.0);
        addStar(rng.range(0, Size), rng.range(0, Size), brightness, 0.45 + 0.25 * brightness,
            tints[rng.below(3)], false);
    }
    for (int i = 0; i < 7; ++i)
        addStar(rng.range(0, Size), rng.range(0, Size), rng.range(0.8, 1.1), 0.75,
            tints[rng.below(3)], true);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Rgb sky = fromPixel(image.pixel(x, y));
            image.setPixel(x, y, toPixel(sky + light[size_t(y) * Size + x]));
        }
    }
    return image;
}

Error writeJpeg(const QString &path, const QImage &image)
{
    // The format is named here, so it does not depend on the file's extension.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

} // namespace

Error writeBackgrounds(const QString &folder)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    // backgnd.jpg beside these is the patterned border's default and is made otherwise.
    const std::pair<const char *, QImage (*)()> backgrounds[] = {
        { "paper.jpg", paperBackground },
        { "linen.jpg", linenBackground },
        { "marble.jpg", marbleBackground },
        { "stars.jpg", starsBackground },
    };
    // A picture is drawn when its turn comes. After a failure the files written before it stay in
    // the folder.
    for (const auto &[name, make] : backgrounds) {
        const Error error = writeJpeg(QDir(folder).filePath(QLatin1String(name)), make());
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace Orvella::FrameMaker
