#pragma once

// Colours, the picture being drawn, and the light of the time of day it is drawn in.

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <algorithm>

class QPainter;

namespace Orvella::SampleMaker {

QColor mix(const QColor &a, const QColor &b, double t);
QColor withAlpha(QColor colour, double alpha);

// The colour of a surface under light of the given tint.
QColor lit(const QColor &surface, const QColor &light);

// The picture being drawn; scenes place things in fractions of its width and height.
struct Frame
{
    double w = 0;
    double h = 0;

    double x(double fx) const { return fx * w; }
    double y(double fy) const { return fy * h; }
    double u(double fraction) const { return fraction * std::min(w, h); } // shape-keeping sizes
    QPointF at(double fx, double fy) const { return { fx * w, fy * h }; }
    QRectF rect() const { return { 0, 0, w, h }; }
};

// The light of one time of day.
struct Daylight
{
    QColor skyTop;
    QColor skyHorizon;
    QColor sun;
    QColor glow;
    QColor cloudLit;
    QColor cloudShade;
    QColor haze; // what distance fades towards
    QColor water; // open water away from reflections
    QColor light; // the tint of sunlit surfaces
};

extern const Daylight Noon;
extern const Daylight Morning;
extern const Daylight Golden;

// Antialiased drawing with smooth scaling and no outline.
void antialias(QPainter &p);

} // namespace Orvella::SampleMaker
