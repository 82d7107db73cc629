#pragma once

// Painted ornaments laid over frames: leaves, roses and ivy.

#include "colour.h"

#include <QPointF>

#include <array>

class QPainter;

namespace Orvella::FrameMaker {

// A pointed oval leaf from base towards angle (canvas radians), lit from the top left.
void drawLeaf(
    QPainter &p, QPointF base, double angle, double length, double width, Rgb light, Rgb dark);

struct RoseColours
{
    Rgb light;
    Rgb mid;
    Rgb dark;
};

extern const RoseColours RedRose;
extern const RoseColours PinkRose;

// A small rose seen from above: a lit cup of petals with edges curling round a dark heart.
void drawRose(QPainter &p, QPointF c, double r, const RoseColours &colours);

struct LeafColours
{
    Rgb light;
    Rgb dark;
};

extern const std::array<LeafColours, 5> IvyGreens;

// An ivy leaf from base towards angle (canvas radians), size long, lit from the top left.
void drawIvyLeaf(QPainter &p, QPointF base, double angle, double size, const LeafColours &colours);

} // namespace Orvella::FrameMaker
