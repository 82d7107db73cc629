/*
 * Mirrors the rows above the waterline into a separate image, then paints water colour, that
 * reflection, ripple lines and sun glints over the lower part. The pixels are read before the
 * painter opens on the same image, so the scene above must already be finished when this is
 * called.
 */
#include "water.h"

#include <QImage>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace Orvella::SampleMaker {

void paintWater(QImage &image, const Frame &f, Rng &rng, const Daylight &day, double horizon,
    double floor, double sunX, double reflectivity, double ripple)
{
    const int top = int(std::lround(f.y(horizon)));
    const int height = int(std::lround(f.y(floor))) - top;
    if (height <= 0 || top <= 0)
        return;

    // Both images are accessed as QRgb below, so their shared format must have 32-bit pixels.
    QImage reflection(image.width(), height, image.format());
    const double amplitude = f.u(0.006) * ripple;
    const double phase0 = rng.range(0, 2 * Pi);
    double phase = phase0;
    double phase2 = rng.range(0, 2 * Pi);
    for (int r = 0; r < height; ++r) {
        const double depth = double(r) / height;
        const double wavelength = std::max(4.0, f.u(0.006) * (1 + 6 * depth));
        // The wavelength changes from row to row, so phase is summed step by step; working it out
        // from r alone would distort the waves.
        phase += 2 * Pi / wavelength;
        phase2 += 2 * Pi / (wavelength * 2.7);
        const int shift = int(std::lround(
            amplitude * (0.3 + 2.5 * depth) * (std::sin(phase) + 0.6 * std::sin(phase2))));
        // Row 0 takes the row just above the waterline and later rows climb; water taller than the
        // scene above repeats the image's top row.
        const int source = std::max(0, top - 1 - r);
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(source));
        auto *to = reinterpret_cast<QRgb *>(reflection.scanLine(r));
        for (int x = 0; x < image.width(); ++x)
            to[x] = from[std::clamp(x + shift, 0, image.width() - 1)];
    }

    QPainter p(&image);
    antialias(p);
    const QRectF water(0, top, f.w, height);
    QLinearGradient deep(0, top, 0, top + height);
    deep.setColorAt(0, mix(day.water, day.haze, 0.45));
    deep.setColorAt(1, day.water.darker(130));
    p.fillRect(water, deep);
    p.setOpacity(reflectivity);
    p.drawImage(QPointF(0, top), reflection);
    p.setOpacity(1);

    const int lines = 700;
    for (int i = 0; i < lines; ++i) {
        // The power crowds lines towards the horizon: 0.5 becomes about 0.38.
        const double depth = std::pow(rng.unit(), 1.4);
        const double y = top + height * depth;
        const double length = f.u(0.02 + 0.14 * depth) * rng.range(0.5, 1.5);
        const double thickness = std::max(1.0, f.u(0.0012 + 0.004 * depth));
        const bool bright = rng.chance(0.5);
        const QColor c = bright ? withAlpha(day.haze.lighter(120), 0.16) : QColor(0, 20, 40, 26);
        p.fillRect(QRectF(rng.range(-0.1, 1.0) * f.w, y, length, thickness), c);
    }
    const int glints = 500;
    for (int i = 0; i < glints; ++i) {
        const double depth = rng.unit();
        const double spread = 0.03 + 0.16 * depth;
        // Two uniform numbers summed peak in the middle, so glints gather beneath sunX; halfway
        // out to spread, the strength below is halved too.
        const double dx = (rng.unit() + rng.unit() - 1) * spread;
        const double y = top + height * depth;
        const double length = f.u(0.004 + 0.025 * depth) * rng.range(0.4, 1.2);
        const double thickness = std::max(1.0, f.u(0.001 + 0.003 * depth));
        const double strength = (1 - std::abs(dx) / spread) * rng.range(0.3, 0.8);
        p.fillRect(QRectF(f.x(sunX + dx) - length / 2, y, length, thickness),
            withAlpha(day.sun, strength));
    }
}

} // namespace Orvella::SampleMaker
