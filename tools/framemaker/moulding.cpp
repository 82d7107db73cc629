/*
 * Turns a moulding's shape and material into numbers the frames can draw. A Profile works out its
 * slopes once, when built, and at() then reads heights from them. The shaders turn a Surface and
 * its normal into a colour, passing unlit surfaces such as sightEdge's straight through.
 */
#include "moulding.h"

#include <algorithm>
#include <cmath>

namespace Orvella::FrameMaker {

// Needs at least one point, with depths strictly increasing, since neighbouring depths are
// subtracted and divided by.
Profile::Profile(std::initializer_list<std::pair<double, double>> points)
{
    for (const auto &[d, h] : points) {
        m_d.push_back(d);
        m_h.push_back(h);
    }
    const size_t n = m_d.size();
    // Slopes stay 0 at peaks, valleys and beside flats. Elsewhere the harmonic mean leans to the
    // gentler side, which prevents overshoot: 2 and 1 give 1.33.
    m_slope.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double left = i > 0 ? (m_h[i] - m_h[i - 1]) / (m_d[i] - m_d[i - 1]) : 0.0;
        const double right = i + 1 < n ? (m_h[i + 1] - m_h[i]) / (m_d[i + 1] - m_d[i]) : 0.0;
        if (i == 0)
            m_slope[i] = right;
        else if (i + 1 == n)
            m_slope[i] = left;
        else if (left * right > 0)
            m_slope[i] = 2 * left * right / (left + right);
    }
}

double Profile::at(double d) const
{
    if (d <= m_d.front())
        return m_h.front();
    if (d >= m_d.back())
        return m_h.back();
    size_t i = 1;
    // Stops in range because d is below the last depth.
    while (d > m_d[i])
        ++i;
    const double span = m_d[i] - m_d[i - 1];
    const double t = (d - m_d[i - 1]) / span;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * m_h[i - 1] + (t3 - 2 * t2 + t) * span * m_slope[i - 1]
        + (-2 * t3 + 3 * t2) * m_h[i] + (t3 - t2) * span * m_slope[i];
}

Rgb shadeMatte(const Surface &s, Vec3 n)
{
    if (s.unlit)
        return s.albedo;
    const double light = s.ambient * (0.28 + 0.72 * diffuseOf(n));
    const double highlight = s.specular * highlightOf(n, s.shininess);
    return s.albedo * light + grey(highlight);
}

Rgb shadeMetal(const Ramp &ramp, const Surface &s, Vec3 n)
{
    if (s.unlit)
        return s.albedo;
    const double v = s.ambient * (0.1 + 0.52 * diffuseOf(n))
        + s.specular * highlightOf(n, s.shininess) + s.tone;
    return ramp.at(v);
}

Surface sightEdge(double depthIntoIt, Rgb colour)
{
    Surface s;
    s.unlit = true;
    s.albedo = colour * (0.75 + 0.25 * std::clamp(depthIntoIt, 0.0, 1.0));
    return s;
}

double WoodGrain::at(double t, double d, double length, double margin) const
{
    const double u = t / length;
    const double v = d / margin;
    const double ring = fract(d * ringsPerPixel + wander * (warp.at(u, v) + 0.3 * figure.at(u, v)));
    // Both ends of a ring come to 0, so the wrap leaves no hard edge.
    return smoothstep(0.0, 0.25, ring) * (1.0 - smoothstep(0.55, 1.0, ring));
}

} // namespace Orvella::FrameMaker
