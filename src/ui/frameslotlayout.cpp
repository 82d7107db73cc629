/*
 * Places pictures and names in one pass, keeping just the current corner and the line where the
 * next row starts, which at the end is the strip's height.
 */
#include "ui/frameslotlayout.h"

namespace Orvella {

FrameSlotLayout layoutFrameSlots(const QList<QSize> &pictures, int availableWidth)
{
    FrameSlotLayout layout;
    int x = 4;
    int y = 4;
    int nextRow = 0;
    bool rowHoldsSlot = false;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QSize picture = pictures[i];
        if (x + picture.width() > availableWidth && rowHoldsSlot) {
            x = 4;
            y = nextRow;
        }
        const QPoint name(x + 2, y + picture.height() + 4);
        layout.pictures << QPoint(x, y);
        layout.names << name;
        rowHoldsSlot = true;
        // A name at 72 sets the line to 102; one at 74 gives 102 again and leaves it.
        if (name.y() + 28 > nextRow)
            nextRow = name.y() + 30;
        x += picture.width() + 4;
    }
    layout.height = nextRow;
    return layout;
}

} // namespace Orvella
