/*
 * Builds pictures from stored pixels and the size they stand for, scales those pixels up on
 * request, and compares pictures.
 */
#include "imaging/picture.h"

namespace Orvella {

Picture::Picture(const QImage &image)
    : Picture(image, image.size())
{ }

Picture::Picture(const QImage &storedPixels, QSize fullSize)
    : m_fullSize(fullSize)
{
    // Either input being empty clears both members, so isEmpty() and size() agree: valid pixels
    // with a 0-wide full size give an empty picture.
    if (storedPixels.isNull() || fullSize.isEmpty()) {
        m_fullSize = QSize();
        return;
    }
    m_pixels = storedPixels.format() == PixelFormat ? storedPixels
                                                    : storedPixels.convertToFormat(PixelFormat);
}

QImage Picture::fullSizeImage() const
{
    if (!isReduced())
        return m_pixels;
    return m_pixels.scaled(m_fullSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool operator==(const Picture &a, const Picture &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty();
    return a.m_fullSize == b.m_fullSize && a.m_pixels == b.m_pixels;
}

} // namespace Orvella
