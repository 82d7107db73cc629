#pragma once

// Trees: conifers, and broad-leaved trees built up from clumps of foliage.

#include "noise.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace Orvella::SampleMaker {

// A conifer standing at base, lit on the sun's side: sunSide is negative for a sun on the left.
void paintConifer(QPainter &p, QPointF base, double height, const QColor &colour, double sunSide);

// A clump of foliage: a shaded mass with leaf dabs over it, ragged at the rim.
void paintLeafCluster(QPainter &p, Rng &rng, QPointF centre, double radius, double light,
    const QColor &leaf, QPointF towardsSun);

// A broad-leaved tree: a trunk and a crown of leaf clusters lit from the sun's side.
void paintRoundTree(QPainter &p, Rng &rng, QPointF base, double height, const QColor &leaf,
    QPointF towardsSun, int clusters = 24);

} // namespace Orvella::SampleMaker
