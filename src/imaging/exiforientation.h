#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace Orvella {

// The EXIF orientation of a JPEG file (1..8, as cameras write it); 1, "upright
// as stored", when the file has none or it cannot be read.
int exifOrientation(const QByteArray &jpegData);

// Orientations 5 to 8 turn the picture a quarter, swapping width and height.
bool swapsSides(int orientation);
QSize orientedSize(QSize stored, int orientation);

// The stored image turned and mirrored so that it shows upright.
QImage applyOrientation(const QImage &stored, int orientation);

} // namespace Orvella
