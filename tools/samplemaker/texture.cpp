/*
 * Builds small noise images and stretches them over the frame, so the noise is worked out for the
 * layer's few pixels and the painter's scaling supplies the rest.
 */
#include "texture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Orvella::SampleMaker {

QSize layerSize(double width, double height, double maxWidth)
{
    const double scale = std::min(1.0, maxWidth / width);
    return QSize(std::max(8, int(width * scale)), std::max(8, int(height * scale)));
}

QImage mottleLayer(Rng &rng, const Frame &f, double cellsAcross, double strength)
{
    const FractalNoise noise(rng, cellsAcross, cellsAcross * f.h / f.w, 4);
    return noiseLayer(layerSize(f.w, f.h, cellsAcross * 16), [&](double x, double y) {
        const double v = std::clamp((noise.at(x, y) - 0.5) * 3.5, -1.0, 1.0);
        const int a = int(std::abs(v) * strength * 255);
        // Premultiplied black or white: noise 0.4 gives v = -0.35, so strength 0.5 darkens with
        // alpha 44. Strength above 1 could overflow the alpha byte.
        return v < 0 ? qRgba(0, 0, 0, a) : qRgba(a, a, a, a);
    });
}

void paintTexture(
    QPainter &p, const Frame &f, const QPainterPath &clip, const QImage &layer, double opacity)
{
    p.save();
    p.setClipPath(clip);
    p.setOpacity(opacity);
    p.drawImage(f.rect(), layer);
    p.restore();
}

} // namespace Orvella::SampleMaker
