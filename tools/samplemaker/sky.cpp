/*
 * Paints the backdrop of a scene with soft gradients, a noise field and a few strokes, mostly in
 * colours from one Daylight. Nothing is kept between calls, so the order in which the caller makes
 * them decides what covers what. The gull puts the painter's state back as it was, while the sun
 * leaves its own brush set.
 */
#include "sky.h"

#include "texture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>

namespace Orvella::SampleMaker {

void paintSky(QPainter &p, const Frame &f, const Daylight &day, double horizon, QPointF sun)
{
    // Two extra pixels below the horizon keep rounding from leaving a gap above whatever is
    // painted there.
    const QRectF sky(0, 0, f.w, f.y(horizon) + 2);
    QLinearGradient gradient(0, 0, 0, sky.bottom());
    gradient.setColorAt(0.0, day.skyTop);
    gradient.setColorAt(0.6, mix(day.skyTop, day.skyHorizon, 0.5));
    gradient.setColorAt(1.0, day.skyHorizon);
    p.fillRect(sky, gradient);

    QRadialGradient glow(sun, f.u(0.9));
    glow.setColorAt(0.0, withAlpha(day.glow, 0.55));
    glow.setColorAt(0.3, withAlpha(day.glow, 0.16));
    glow.setColorAt(1.0, withAlpha(day.glow, 0.0));
    p.fillRect(sky, glow);
}

void paintSun(QPainter &p, QPointF centre, double radius, const Daylight &day)
{
    QRadialGradient halo(centre, radius * 5);
    halo.setColorAt(0.0, withAlpha(day.sun, 0.9));
    halo.setColorAt(0.2, withAlpha(day.glow, 0.45));
    halo.setColorAt(1.0, withAlpha(day.glow, 0.0));
    p.setBrush(halo);
    // drawEllipse also strokes with the current pen, so a caller that wants soft edges has to set
    // Qt::NoPen first.
    p.drawEllipse(centre, radius * 5, radius * 5);

    QRadialGradient disc(centre, radius);
    disc.setColorAt(0.0, QColor(255, 255, 255));
    disc.setColorAt(0.85, day.sun);
    disc.setColorAt(1.0, withAlpha(day.sun, 0.0));
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
}

void paintClouds(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, double top,
    double bottom, double coverage)
{
    const QRectF area(0, f.y(top), f.w, f.y(bottom - top));
    const double across = 2.6;
    // Cells are about twice as wide as tall: clouds stretched along the horizon.
    const FractalNoise noise(rng, across, across * area.height() / area.width() * 2.2, 5);
    // Greater coverage lowers the noise level at which cloud starts: 0.5 gives 0.52, and density
    // then climbs until 0.66.
    const double threshold = 0.6 - coverage * 0.16;
    const QImage layer
        = noiseLayer(layerSize(area.width(), area.height(), 640), [&](double x, double y) {
              const double v = noise.at(x, y);
              const double density
                  = smoothstep(threshold, threshold + 0.14, v) * smoothstep(1.0, 0.45, y);
              // Thick parts are shaded from below, thin edges glow.
              const double thickness = smoothstep(threshold + 0.05, threshold + 0.28, v)
                  * (0.4 + 0.6 * smoothstep(0.0, 1.0, y));
              const QColor c = mix(day.cloudLit, day.cloudShade, thickness * 0.75);
              // noiseLayer fills a premultiplied image, so the colour must be premultiplied too;
              // left straight, thin edges would come out too bright.
              return qPremultiply(qRgba(c.red(), c.green(), c.blue(), int(density * 240)));
          });
    p.drawImage(area, layer);
}

void paintGull(QPainter &p, QPointF centre, double span, const QColor &colour)
{
    QPainterPath path;
    // Each wing arches towards its control point: with a span of 100 the tips sit 6 below centre
    // and the middle of each wing 9.5 above it.
    path.moveTo(centre + QPointF(-span / 2, span * 0.06));
    path.quadTo(centre + QPointF(-span * 0.25, -span * 0.22), centre);
    path.quadTo(
        centre + QPointF(span * 0.25, -span * 0.22), centre + QPointF(span / 2, span * 0.06));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, std::max(1.0, span * 0.07), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.restore();
}

} // namespace Orvella::SampleMaker
