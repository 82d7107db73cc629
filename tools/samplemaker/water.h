#pragma once

// Water: open water with the scene mirrored in it, and things standing on it.

#include "daylight.h"
#include "noise.h"

#include <QPainter>
#include <QRectF>

class QImage;

namespace Orvella::SampleMaker {

// Water from horizon to floor: the scene above mirrored in it with ripples, ripple lines and
// glitter under the sun. Must be called with no painter active on the image.
void paintWater(QImage &image, const Frame &f, Rng &rng, const Daylight &day, double horizon,
    double floor, double sunX, double reflectivity, double ripple = 1.0);

// Draws something standing on water, with its rippled mirror image below the waterline.
template<typename Draw>
void withReflection(QPainter &p, double waterline, double opacity, Draw draw)
{
    p.save();
    p.setClipRect(QRectF(-1e5, waterline, 2e5, 1e5));
    p.setOpacity(opacity);
    p.translate(0, 2 * waterline);
    p.scale(1, -1);
    draw();
    p.restore();
    draw();
}

} // namespace Orvella::SampleMaker
