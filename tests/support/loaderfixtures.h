// What the loader tests share: a picture of four known colours, easy to
// recognise after decoding, turning or scaling, and a fixed thumbnail size.
#pragma once

#include "imaging/jpegdecoder.h"
#include "support/fixtures.h"

#include <QColor>
#include <QImage>

namespace Orvella::Testing {

namespace Quadrant {
inline const QColor TopLeft(220, 30, 30);
inline const QColor TopRight(30, 200, 40);
inline const QColor BottomLeft(40, 50, 210);
inline const QColor BottomRight(240, 240, 240);
} // namespace Quadrant

inline QImage quadrants(int width = 64, int height = 48)
{
    return quadrantImage(width, height, Quadrant::TopLeft, Quadrant::TopRight, Quadrant::BottomLeft,
        Quadrant::BottomRight);
}

inline const DrawSizeRule ThumbnailRule = [](QSize) { return QSize(120, 90); };

} // namespace Orvella::Testing
