#pragma once

#include <QImage>
#include <QSize>

namespace Orvella {

// An image that exists apart from any buffer: decoded from a file, copied from
// a buffer's surface, or empty (no image, no size). Cheap to copy (the pixels
// are shared) and never changed after it is made.
//
// A picture has the size of the image it stands for. A large photograph may be
// stored at a reduced resolution (a JPEG decoded at 1/2, 1/4 or 1/8 scale for a
// thumbnail); width() and height() still give the full size, and drawing maps
// the full size onto the stored pixels. Nothing else can tell the difference.
class Picture
{
public:
    Picture() = default;

    // image must not be null; it is converted to the program's pixel format.
    explicit Picture(const QImage &image);
    Picture(const QImage &storedPixels, QSize fullSize);

    bool isEmpty() const { return m_pixels.isNull(); }
    int width() const { return m_fullSize.width(); }
    int height() const { return m_fullSize.height(); }
    QSize size() const { return m_fullSize; }

    // The stored pixels, Format_RGBX8888 (bytes R, G, B, 255).
    const QImage &pixels() const { return m_pixels; }
    bool isReduced() const { return !isEmpty() && m_pixels.size() != m_fullSize; }

    // The pixels at the picture's full size (scaled up when stored reduced).
    QImage fullSizeImage() const;

    // All empty pictures are equal; others compare by size and pixels.
    friend bool operator==(const Picture &a, const Picture &b);

private:
    QImage m_pixels;
    QSize m_fullSize;
};

// The pixel format of pictures and buffers: one 32-bit word per pixel whose
// low three bytes are the colour as an RgbColor.
constexpr QImage::Format PixelFormat = QImage::Format_RGBX8888;

} // namespace Orvella
