#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace Orvella::SampleMaker {

// A house seen from its front-left corner: gable to the front, long side receding right.
void paintHouse(QPainter &p, QPointF base, double size, const QColor &wall, const QColor &roof,
    const QColor &light);

} // namespace Orvella::SampleMaker
