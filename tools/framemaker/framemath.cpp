/*
 * Computes repeatable hash-based values, small shaping curves and tiling noise. The noise hashes
 * lattice corners, blends them with an eased weight and sums octaves. No state changes between
 * calls, so equal inputs give equal results.
 */
#include "framemath.h"

#include <algorithm>
#include <cmath>

namespace Orvella::FrameMaker {

namespace {

quint32 scramble(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

double hashUnit(quint32 seed, int a, int b)
{
    quint32 h = scramble(seed * 0x9e3779b9U + 0x7f4a7c15U);
    h = scramble(h ^ (quint32(a) * 0x85ebca6bU));
    h = scramble(h ^ (quint32(b) * 0xc2b2ae35U));
    // Dividing by 2^32 keeps the result below 1.
    return h / 4294967296.0;
}

int floorMod(int a, int n)
{
    const int r = a % n;
    // C++ remainders take the dividend's sign: -1 % 4 is -1, which becomes 3.
    return r < 0 ? r + n : r;
}

double fract(double v)
{
    return v - std::floor(v);
}

double square(double v)
{
    return v * v;
}

double smoothstep(double edge0, double edge1, double v)
{
    const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double hump(double v, double a, double b)
{
    // Also catches b <= a, so the division below never sees a zero width.
    if (v <= a || v >= b)
        return 0.0;
    return std::sin(Pi * (v - a) / (b - a));
}

double TileNoise::at(double u, double v) const
{
    double sum = 0.0;
    double total = 0.0;
    double amplitude = 1.0;
    for (int o = 0; o < m_octaves; ++o) {
        // Doubling whole cell counts keeps every octave periodic over one unit of u and v.
        const int cx = m_cellsX << o;
        const int cy = m_cellsY << o;
        const double fx = u * cx;
        const double fy = v * cy;
        const int ix = int(std::floor(fx));
        const int iy = int(std::floor(fy));
        const double tx = smoothstep(0.0, 1.0, fx - ix);
        const double ty = smoothstep(0.0, 1.0, fy - iy);
        const quint32 seed = m_seed + quint32(o) * 1013U;
        // Wrapping makes corner cx reuse corner 0, so opposite edges join seamlessly.
        const auto value
            = [&](int i, int j) { return hashUnit(seed, floorMod(i, cx), floorMod(j, cy)); };
        const double top = value(ix, iy) + (value(ix + 1, iy) - value(ix, iy)) * tx;
        const double bottom = value(ix, iy + 1) + (value(ix + 1, iy + 1) - value(ix, iy + 1)) * tx;
        sum += amplitude * (top + (bottom - top) * ty);
        total += amplitude;
        amplitude *= 0.5;
    }
    // Dividing by the summed amplitudes, 1.75 for three octaves, keeps the noise within 0 to 1.
    return sum / total;
}

} // namespace Orvella::FrameMaker
