#pragma once

#include "common/result.h"
#include "imaging/picture.h"
#include "imaging/pixelpool.h"
#include "imaging/rgbcolor.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Orvella {

// A pixel raster that effects draw on: W × H pixels, origin top-left, with a
// background picture and colour, a foreground colour, a font and a text
// position for text, and an auto-size switch (giving it a background picture
// first resizes it to that picture).
//
// The surface is one contiguous block of 32-bit words, one per pixel, row
// after row; the low three bytes of a word are the pixel's RgbColor. Pixel
// access is plain memory access. A buffer belongs to one job and is used by
// one thread at a time.
//
// A picture taken from the surface, or given to it whole, shares its pixels
// with the buffer until the buffer is next drawn on; only then are they
// copied. A buffer with a pixel pool takes its large surfaces from it.
class PictureBuffer
{
public:
    explicit PictureBuffer(RgbColor backColor = 0, bool autoSize = false);
    // A copy shares the surface until either is drawn on; a moved-from
    // buffer is empty.
    PictureBuffer(const PictureBuffer &other);
    PictureBuffer &operator=(const PictureBuffer &other);
    PictureBuffer(PictureBuffer &&other) noexcept;
    PictureBuffer &operator=(PictureBuffer &&other) noexcept;
    ~PictureBuffer() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize size() const { return { m_width, m_height }; }

    // Row y of the surface; the caller keeps 0 <= y < height(). Writing
    // through it is allowed: the surface is first made the buffer's own.
    quint32 *scanLine(int y)
    {
        if (m_shared)
            ownSurface(true);
        return m_bits + std::size_t(y) * std::size_t(m_width);
    }
    const quint32 *scanLine(int y) const { return m_bits + std::size_t(y) * std::size_t(m_width); }

    const Picture &background() const { return m_background; }

    RgbColor backColor() const { return m_backColor; }
    void setBackColor(RgbColor colour) { m_backColor = colour; }
    RgbColor foreColor() const { return m_foreColor; }
    void setForeColor(RgbColor colour) { m_foreColor = colour; }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    // The font for text; the application's default interface font until set.
    QFont font() const;
    void setFont(const QFont &font) { m_font = font; }
    QPoint textPosition() const { return m_textPosition; }
    void setTextPosition(QPoint position) { m_textPosition = position; }

    // Where large surfaces come from; none: ordinary memory.
    void setPixelPool(std::shared_ptr<PixelPool> pool) { m_pool = std::move(pool); }

    // The largest surface a buffer accepts, in pixels (a guard against sizes
    // that no photograph has and that would exhaust memory).
    static constexpr qint64 MaxPixels = qint64(1) << 28;

    // Pixel words carry 255 in their top byte, so that the surface is also a
    // valid RGBX image for Qt's painter.
    static constexpr quint32 OpaqueBits = 0xff000000u;

private:
    friend bool ResizeBuffer(PictureBuffer &, int, int);
    friend void SetPicture(PictureBuffer &, const Picture &);
    friend bool ShowPicture(PictureBuffer &, const Picture &);
    friend Picture TakeImage(const PictureBuffer &);
    friend class SurfaceView;
    friend class RewritePass;

    // Makes the surface this buffer's alone, copying the shared pixels when
    // keepContent (otherwise their values are left undefined).
    void ownSurface(bool keepContent);
    // A new surface of the size, pixels undefined; false when refused.
    bool newSurface(int width, int height);
    void setSurface(QImage surface);

    int m_width = 0;
    int m_height = 0;
    QImage m_surface; // PixelFormat, rows packed; null when empty
    quint32 *m_bits = nullptr; // m_surface's pixels
    mutable bool m_shared = false; // m_surface may be shared with a picture
    std::shared_ptr<PixelPool> m_pool;
    Picture m_background;
    RgbColor m_backColor = 0;
    RgbColor m_foreColor = 0;
    std::optional<QFont> m_font;
    QPoint m_textPosition;
    bool m_autoSize = false;
};

// A pass that rewrites every pixel of a buffer from its old value (a blend
// or a tone over the whole picture): it reads row y at source(y) and writes
// it at target(y). Drawing on a shared surface would first copy it; here the
// old rows are read where they are shared and the new ones written to a
// fresh surface, saving that copy. Every pixel must be written before the
// pass ends. Row pointers are valid while the pass lives.
class RewritePass
{
public:
    explicit RewritePass(PictureBuffer &buffer);

    const quint32 *source(int y) const { return m_source + std::size_t(y) * m_width; }
    quint32 *target(int y) { return m_target + std::size_t(y) * m_width; }

private:
    QImage m_shared; // keeps the old pixels while they are read
    const quint32 *m_source = nullptr;
    quint32 *m_target = nullptr;
    std::size_t m_width = 0;
};

// The colour of one pixel; -1 for a point outside the buffer.
inline RgbColor ReadPixel(const PictureBuffer &b, int x, int y)
{
    if (unsigned(x) >= unsigned(b.width()) || unsigned(y) >= unsigned(b.height()))
        return NoPixel;
    return RgbColor(b.scanLine(y)[x] & 0x00ffffffu);
}

// Sets one pixel; a point outside the buffer is ignored.
inline void WritePixel(PictureBuffer &b, int x, int y, RgbColor colour)
{
    if (unsigned(x) >= unsigned(b.width()) || unsigned(y) >= unsigned(b.height()))
        return;
    b.scanLine(y)[x] = (quint32(colour) & 0x00ffffffu) | PictureBuffer::OpaqueBits;
}

// Makes the picture the buffer's background: with auto-size on the buffer
// first takes its size; then the surface is the background colour with the
// picture drawn at the origin at its own size. Earlier drawing is gone.
void SetPicture(PictureBuffer &buffer, const Picture &picture);

// A copy of the buffer's current surface.
Picture TakeImage(const PictureBuffer &buffer);

// Makes the buffer the picture's size and its surface the picture at full
// size: what SetPicture does with auto-size on, except that the background
// stays. False, and nothing changed, when the picture is empty or too large.
bool ShowPicture(PictureBuffer &buffer, const Picture &picture);

// Changes the size, keeping the content anchored at the origin; new area
// takes the background colour. A negative or oversized request is refused
// (false) and the size stays.
bool ResizeBuffer(PictureBuffer &buffer, int width, int height);

enum class DrawOperation {
    Copy, // the destination pixel becomes the source pixel
    DestinationInvert, // each channel v becomes 255 - v; the source's pixels are unused
};

// Draws a picture into the buffer, clipped to it. The source rectangle
// (sx, sy, sw, sh), in the picture's own pixels, lands on the destination
// rectangle (x, y, w, h), scaled with an area-averaging filter when the sizes
// differ. Without a size the picture's own size is used; without a source
// rectangle the whole picture.
void DrawPicture(PictureBuffer &buffer, const Picture &picture, int x, int y,
    DrawOperation operation = DrawOperation::Copy);
void DrawPicture(PictureBuffer &buffer, const Picture &picture, int x, int y, int w, int h,
    DrawOperation operation = DrawOperation::Copy);
void DrawPicture(PictureBuffer &buffer, const Picture &picture, int x, int y, int w, int h, int sx,
    int sy, int sw, int sh, DrawOperation operation = DrawOperation::Copy);

// A solid line one pixel wide from (x1, y1) to (x2, y2), both ends included.
void DrawLine(PictureBuffer &buffer, int x1, int y1, int x2, int y2, RgbColor colour);

// Fills the surface with the background colour and puts the text position at (0, 0).
void ClearBuffer(PictureBuffer &buffer);

// Draws the text with its top-left corner at the text position, in the
// buffer's font and foreground colour, without smoothing, touching only the
// pixels of the strokes; the text position moves to the start of the next line.
void DrawText(PictureBuffer &buffer, const QString &text);

// The width of the text in the buffer's font, in pixels.
double MeasureText(const PictureBuffer &buffer, const QString &text);

// Writes the picture as a 24-bit BMP file, replacing the file only when the
// whole file could be written.
Result<void> SaveBitmapFile(const Picture &picture, const QString &path);

} // namespace Orvella
