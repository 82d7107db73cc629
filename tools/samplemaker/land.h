#pragma once

// The land: hill lines, hillsides and meadows.

#include "daylight.h"
#include "noise.h"

#include <QColor>
#include <QPainterPath>

#include <array>

class QPainter;

namespace Orvella::SampleMaker {

// A hill line across the frame, between top and bottom (fractions of the height).
class Ridge
{
public:
    Ridge(Rng &rng, double top, double bottom, double roughness = 1.0);

    double at(double x) const;

    double top() const { return m_top; }

    // The land below the line, down to floor.
    QPainterPath path(const Frame &f, double floor, double from = 0, double to = 1) const;

private:
    std::array<double, 5> m_frequency {};
    std::array<double, 5> m_phase {};
    std::array<double, 5> m_amplitude {};
    double m_total = 0;
    double m_top;
    double m_bottom;
};

// Fills the land below a ridge down to floor with a gradient from upper to lower, and
// returns its outline for texturing.
QPainterPath paintHill(QPainter &p, const Frame &f, const Ridge &ridge, double floor,
    const QColor &upper, const QColor &lower);

// Grass blades and small flowers scattered on the land below a ridge, nearer ones larger
// and drawn later. Only those rooted between beyond and nearer (fractions of the height) are
// drawn, so a meadow can be drawn in two passes, behind and in front of something standing
// in it, from two copies of one generator.
void paintMeadow(QPainter &p, Rng rng, const Frame &f, const Ridge &ground, double from, double to,
    int blades, int flowers, const QColor &grass, const QColor &light, double beyond = 0,
    double nearer = 2);

} // namespace Orvella::SampleMaker
