/*
 * Copies a picture into a padded, bottom-up 24-bit buffer: CreateFromPicture has Create size and
 * zero it, and Create starts with ClearUp, so the dimensions stay zero unless the allocation
 * succeeded.
 */
#include "imaging/dibsection.h"

#include <climits>
#include <new>

namespace Orvella {

bool cDIBSection::Create(int width, int height)
{
    ClearUp();
    // The upper bound keeps width * 3 + 3 within int in bytesPerScanLineFor; a width of 5 gives 18
    // & ~3, a pitch of 16.
    if (width <= 0 || height <= 0 || width > (INT_MAX - 3) / 3)
        return false;
    const int pitch = bytesPerScanLineFor(width);
    try {
        m_bits.assign(std::size_t(pitch) * std::size_t(height), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_bytesPerScanLine = pitch;
    return true;
}

bool cDIBSection::CreateFromPicture(const Picture &picture)
{
    if (picture.isEmpty() || !Create(picture.width(), picture.height()))
        return false;
    const QImage image = picture.fullSizeImage();
    for (int y = 0; y < m_height; ++y) {
        // Picture rows run top-down, bitmap rows bottom-up.
        const uchar *src = image.constScanLine(y);
        uchar *dst
            = m_bits.data() + std::size_t(m_height - 1 - y) * std::size_t(m_bytesPerScanLine);
        for (int x = 0; x < m_width; ++x, src += 4, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return true;
}

void cDIBSection::ClearUp()
{
    m_bits.clear();
    // clear() keeps the capacity, so shrink_to_fit asks for the memory back.
    m_bits.shrink_to_fit();
    m_width = m_height = m_bytesPerScanLine = 0;
}

} // namespace Orvella
