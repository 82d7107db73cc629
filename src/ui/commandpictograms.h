#pragma once

class QPainter;
class QRectF;

namespace Orvella {

// Pictograms of the tool-bar commands that are no effect (open, save, copy,
// paste, print, make, run a folder, stop, the frame browser, the album),
// drawn as lines and shapes so they are sharp at any pixel density. Used
// where the icon theme has no picture large enough. False for another image.
bool drawCommandPictogram(QPainter &p, int image, const QRectF &r);

} // namespace Orvella
