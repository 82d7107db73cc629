#pragma once

// Randomness and noise: every picture grows from one seed.

#include <QtGlobal>

#include <numbers>
#include <random>
#include <vector>

namespace Orvella::SampleMaker {

constexpr double Pi = std::numbers::pi;

// std::mt19937's output sequence is fixed by the C++ standard; the distributions are not,
// so values are mapped to ranges here rather than through <random>'s distributions.
class Rng
{
public:
    explicit Rng(quint32 seed)
        : m_engine(seed)
    { }

    quint32 bits() { return quint32(m_engine()); }
    double unit() { return double(bits()) / 4294967296.0; } // [0, 1)
    double range(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return int(unit() * count); }
    bool chance(double probability) { return unit() < probability; }

private:
    std::mt19937 m_engine;
};

double smoothstep(double edge0, double edge1, double v);

// Smooth fractal value noise over the unit square: octaves of random lattices, each twice
// as fine and half as strong as the one before. Values lie in [0, 1], mostly near 0.5.
class FractalNoise
{
public:
    FractalNoise(Rng &rng, double cellsAcross, double cellsDown, int octaves);

    double at(double x, double y) const;

private:
    struct Octave
    {
        int cellsX = 1;
        int cellsY = 1;
        double amplitude = 1.0;
        std::vector<float> values;
    };
    std::vector<Octave> m_octaves;
    double m_scale = 1.0;
};

} // namespace Orvella::SampleMaker
