/*
 * Fills lattices with random values once, then blends between their points on each lookup, so
 * reading the noise draws nothing from the generator.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orvella::SampleMaker {

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, as their distance
// is a divisor.
double smoothstep(double edge0, double edge1, double v)
{
    const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

FractalNoise::FractalNoise(Rng &rng, double cellsAcross, double cellsDown, int octaves)
{
    double amplitude = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        Octave octave;
        octave.cellsX = std::max(1, int(std::ceil(cellsAcross * (1 << o))));
        octave.cellsY = std::max(1, int(std::ceil(cellsDown * (1 << o))));
        octave.amplitude = amplitude;
        // A row of cells needs one more point than it has cells.
        octave.values.resize(size_t(octave.cellsX + 1) * size_t(octave.cellsY + 1));
        for (float &value : octave.values)
            value = float(rng.unit());
        total += amplitude;
        amplitude *= 0.5;
        m_octaves.push_back(std::move(octave));
    }
    // Three octaves total 1 + 0.5 + 0.25 = 1.75; dividing by that keeps results within 0 to 1.
    m_scale = 1.0 / total;
}

double FractalNoise::at(double x, double y) const
{
    x = std::clamp(x, 0.0, 1.0);
    y = std::clamp(y, 0.0, 1.0);
    double sum = 0.0;
    for (const Octave &o : m_octaves) {
        const double fx = x * o.cellsX;
        const double fy = y * o.cellsY;
        // At x = 1 this picks the last cell with tx = 1, so ix + 1 stays inside the row.
        const int ix = std::min(int(fx), o.cellsX - 1);
        const int iy = std::min(int(fy), o.cellsY - 1);
        const double tx = smoothstep(0.0, 1.0, fx - ix);
        const double ty = smoothstep(0.0, 1.0, fy - iy);
        const float *row0 = &o.values[size_t(iy) * size_t(o.cellsX + 1)];
        const float *row1 = row0 + o.cellsX + 1;
        const double top = row0[ix] + (row0[ix + 1] - row0[ix]) * tx;
        const double bottom = row1[ix] + (row1[ix + 1] - row1[ix]) * tx;
        sum += o.amplitude * (top + (bottom - top) * ty);
    }
    return sum * m_scale;
}

} // namespace Orvella::SampleMaker
