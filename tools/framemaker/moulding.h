#pragma once

// What a moulding is made of: its cross-section, its surface at each point, and how that
// surface takes the light.

#include "colour.h"
#include "framemath.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace Orvella::FrameMaker {

// A moulding's cross-section: height above the back at each depth from the outer edge,
// through the given points with smooth joins that never overshoot (flat at peaks and
// valleys), so a profile is sketched as a handful of (depth, height) pairs.
class Profile
{
public:
    Profile(std::initializer_list<std::pair<double, double>> points);
    double at(double d) const;

private:
    std::vector<double> m_d;
    std::vector<double> m_h;
    std::vector<double> m_slope;
};

// What a moulding's surface is at a point, for lighting.
struct Surface
{
    double height = 0.0; // in pixels above the back
    Rgb albedo; // the surface's own colour
    double tone = 0.0; // brightness shift, for metals shaded through a colour ramp
    double ambient = 1.0; // how open the point is to light: less in hollows and shadows
    double specular = 0.0;
    double shininess = 30.0;
    bool unlit = false; // a shadow line: albedo as it is
};

Rgb shadeMatte(const Surface &s, Vec3 n);

// Metals are shaded as a brightness looked up in a colour ramp: rich where light is
// reflected, deep where it is not.
Rgb shadeMetal(const Ramp &ramp, const Surface &s, Vec3 n);

// The dark line where the frame meets the picture: the rebate in shadow.
Surface sightEdge(double depthIntoIt, Rgb colour);

// Wood grain along a side: growth rings cut at a slant show as long, slightly wavy streaks.
struct WoodGrain
{
    TileNoise warp;
    TileNoise figure;
    double ringsPerPixel;
    double wander; // how far the rings meander, in rings

    // 0 in the dark late wood of a ring, 1 in the light early wood.
    double at(double t, double d, double length, double margin) const;
};

} // namespace Orvella::FrameMaker
