#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

namespace Orvella {

// Where the frame previews and their names stand in the frame browser's
// strip: flowed into rows left to right, 4 pixels apart; a row is left when
// the next picture would pass the available width (the first picture of a
// row stays on it however wide it is); each name stands 4 pixels under its
// picture, 2 pixels in. A row ends 30 pixels below the lowest name top, but a
// name at most 2 pixels lower than the one that set that line does not move
// it (the 28/30 rule). Pure, so the rule can be checked without a window.
struct FrameSlotLayout
{
    QList<QPoint> pictures;
    QList<QPoint> names;
    int height = 0; // the strip's height
};

FrameSlotLayout layoutFrameSlots(const QList<QSize> &pictures, int availableWidth);

} // namespace Orvella
