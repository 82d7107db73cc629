/*
 * Blends and tints colours, defines the three palettes of daylight and puts a painter into the
 * state the scenes start from.
 */
#include "daylight.h"

#include <QPainter>

namespace Orvella::SampleMaker {

QColor mix(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
        lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

QColor lit(const QColor &surface, const QColor &light)
{
    // Multiplies channel by channel, so white light changes nothing and light can only darken: 200
    // under a channel of 222 becomes 174. The result is opaque, whatever the alpha of the surface.
    return QColor(surface.red() * light.red() / 255, surface.green() * light.green() / 255,
        surface.blue() * light.blue() / 255);
}

// The values are matched to the fields of Daylight by position, and all are colours, so a swapped
// pair would still compile.
const Daylight Noon { QColor(36, 100, 184), QColor(178, 210, 236), QColor(255, 252, 236),
    QColor(255, 248, 222), QColor(255, 255, 255), QColor(166, 178, 198), QColor(188, 208, 226),
    QColor(40, 104, 156), QColor(255, 255, 244) };
const Daylight Morning { QColor(74, 124, 194), QColor(244, 216, 186), QColor(255, 246, 220),
    QColor(255, 228, 180), QColor(255, 247, 234), QColor(164, 158, 182), QColor(222, 212, 206),
    QColor(70, 116, 156), QColor(255, 242, 222) };
const Daylight Golden { QColor(50, 84, 148), QColor(246, 176, 104), QColor(255, 242, 186),
    QColor(255, 186, 100), QColor(255, 216, 168), QColor(148, 116, 138), QColor(228, 184, 150),
    QColor(56, 92, 126), QColor(255, 222, 176) };

void antialias(QPainter &p)
{
    // The missing pen stays in force until changed, so code that strokes lines has to clear its
    // pen afterwards.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
}

} // namespace Orvella::SampleMaker
