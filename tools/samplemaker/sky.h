#pragma once

// The sky: its light, the sun, clouds and birds.

#include "daylight.h"
#include "noise.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace Orvella::SampleMaker {

// The sky down to horizon (a fraction of the height), glowing round the sun.
void paintSky(QPainter &p, const Frame &f, const Daylight &day, double horizon, QPointF sun);

void paintSun(QPainter &p, QPointF centre, double radius, const Daylight &day);

// Flat-bottomed drifting clouds between top and bottom (fractions of the height).
void paintClouds(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, double top,
    double bottom, double coverage);

// A gull far off: two curved strokes.
void paintGull(QPainter &p, QPointF centre, double span, const QColor &colour);

} // namespace Orvella::SampleMaker
