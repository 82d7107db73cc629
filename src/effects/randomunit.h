#pragma once

#include <QtGlobal>

#include <random>

namespace Orvella {

// Uniform random numbers in [0, 1) for effects that add noise. The program
// seeds it from the clock; tests give a fixed seed to get fixed pictures.
class RandomUnit
{
public:
    explicit RandomUnit(quint32 seed)
        : m_engine(seed)
    { }

    static RandomUnit seededFromClock();

    double next() { return double(m_engine() >> 8) * (1.0 / 16777216.0); }

private:
    std::mt19937 m_engine;
};

} // namespace Orvella
