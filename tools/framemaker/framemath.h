#pragma once

// Randomness, noise and small maths shared by everything the frame maker draws.

#include <QtGlobal>

#include <numbers>
#include <random>

namespace Orvella::FrameMaker {

constexpr double Pi = std::numbers::pi;

// std::mt19937's output sequence is fixed by the C++ standard; the distributions are not,
// so values are mapped to ranges here rather than through <random>'s distributions.
class Rng
{
public:
    explicit Rng(quint32 seed)
        : m_engine(seed)
    { }

    double unit() { return double(quint32(m_engine())) / 4294967296.0; } // [0, 1)
    double range(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return int(unit() * count); }
    bool chance(double probability) { return unit() < probability; }

private:
    std::mt19937 m_engine;
};

// A repeatable random value in [0, 1) for a lattice point: texture that needs no storage.
double hashUnit(quint32 seed, int a, int b = 0);

int floorMod(int a, int n);
double fract(double v);
double square(double v);
double smoothstep(double edge0, double edge1, double v);

// A smooth hump over [a, b]: 0 at the ends and outside, 1 in the middle.
double hump(double v, double a, double b);

// Smooth value noise repeating with period 1 in both coordinates: octaves of random
// lattices, each twice as fine and half as strong. Values lie in [0, 1], mostly near 0.5.
class TileNoise
{
public:
    TileNoise(quint32 seed, int cellsX, int cellsY, int octaves)
        : m_seed(seed)
        , m_cellsX(cellsX)
        , m_cellsY(cellsY)
        , m_octaves(octaves)
    { }

    double at(double u, double v) const;

private:
    quint32 m_seed;
    int m_cellsX;
    int m_cellsY;
    int m_octaves;
};

} // namespace Orvella::FrameMaker
