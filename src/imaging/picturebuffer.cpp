/*
 * Draws on a block of 32-bit pixel words and exchanges that block with pictures, copying it only
 * when one side is about to write. The flag m_shared says another image may hold the same pixels;
 * QImage's reference count then settles whether one does. Writers go through scanLine, SurfaceView
 * or RewritePass, which call ownSurface first, or fill a surface newSurface has just made. The
 * DrawPicture forms meet in drawPicture, which clips, maps to stored pixels, scales if needed and
 * ends in blit. SetPicture and ShowPicture avoid that path when they can take the picture's pixels
 * whole.
 */
#include "imaging/picturebuffer.h"

#include "common/filewriting.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

// The word 0xff030201 must lie in memory as 01 02 03 ff to be read as R 1, G 2, B 3; big-endian
// order would put the 255 first, in the red byte.
static_assert(std::endian::native == std::endian::little,
    "the pixel words are laid out as RGBX bytes on little-endian machines");

namespace Orvella {

// The surface seen as a QImage, for Qt's painter and scaler. Wraps the
// buffer's memory without sharing it: valid until the buffer is resized.
class SurfaceView
{
public:
    static QImage of(PictureBuffer &b)
    {
        // A painter writes through the returned image straight to memory, bypassing scanLine, so
        // shared pixels have to be replaced before the pointer is taken.
        if (b.m_shared)
            b.ownSurface(true);
        return QImage(reinterpret_cast<uchar *>(b.m_bits), b.m_width, b.m_height,
            qsizetype(b.m_width) * 4, PixelFormat);
    }
    static QImage of(const PictureBuffer &b)
    {
        return QImage(reinterpret_cast<const uchar *>(b.m_bits), b.m_width, b.m_height,
            qsizetype(b.m_width) * 4, PixelFormat);
    }
    // The surface to be overwritten whole: shared pixels are not copied first.
    static quint32 *overwrite(PictureBuffer &b)
    {
        if (b.m_shared)
            b.ownSurface(false);
        return b.m_bits;
    }
    // The surface's pixels when they are shared (a pass over all of them can
    // then read them there and write a fresh surface); null otherwise.
    static QImage sharedSurface(const PictureBuffer &b)
    {
        // The flag can outlive the picture that caused it, so the reference count decides. The
        // returned image is itself a second reference, which makes a later ownSurface allocate
        // instead of writing in place.
        return b.m_shared && !b.m_surface.isDetached() ? b.m_surface : QImage();
    }
};

namespace {

// Masks off the colour's top byte and sets it to 255, so even -1 becomes a valid word, 0xffffffff.
quint32 pixelWord(RgbColor colour)
{
    return (quint32(colour) & 0x00ffffffu) | PictureBuffer::OpaqueBits;
}

void fill(PictureBuffer &b, RgbColor colour)
{
    std::fill_n(SurfaceView::overwrite(b), std::size_t(b.width()) * std::size_t(b.height()),
        pixelWord(colour));
}

QFont textFont(const PictureBuffer &b)
{
    // Captions are stamped pixel by pixel: every pixel is ink or untouched.
    QFont font = b.font();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Copies rows of an RGBX image into the buffer: the image's top-left lands at
// origin, only the part inside clip is written.
void blit(PictureBuffer &b, const QImage &image, QPoint origin, const QRect &clip)
{
    // Needs a clip inside both the buffer and the image as placed, because nothing is checked
    // here. With origin (-5, -3) and clip starting at (0, 0), the first word read is pixel 5 of
    // image row 3.
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const auto *src = reinterpret_cast<const quint32 *>(image.constScanLine(y - origin.y()));
        std::memcpy(b.scanLine(y) + clip.left(), src + (clip.left() - origin.x()),
            std::size_t(clip.width()) * sizeof(quint32));
    }
}

// XOR with 255 turns a channel v into 255 - v and leaves the top byte alone: 0xff0000ff becomes
// 0xffffff00.
void invert(PictureBuffer &b, const QRect &clip)
{
    if (clip == QRect(0, 0, b.width(), b.height())) {
        // All of the surface: when it is shared, invert while copying.
        RewritePass pass(b);
        for (int y = 0; y < b.height(); ++y) {
            const quint32 *src = pass.source(y);
            quint32 *dst = pass.target(y);
            for (int x = 0; x < b.width(); ++x)
                dst[x] = src[x] ^ 0x00ffffffu;
        }
        return;
    }
    // Pixels outside the clip must survive, so a shared surface is copied in full by scanLine
    // here; a RewritePass would leave them undefined.
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        quint32 *row = b.scanLine(y);
        for (int x = clip.left(); x <= clip.right(); ++x)
            row[x] ^= 0x00ffffffu;
    }
}

// The source rectangle, given in the picture's full-size pixels, in the
// pixels the picture actually stores.
QRect storedRect(const Picture &picture, const QRect &source)
{
    if (!picture.isReduced())
        return source;
    // Edges round outwards so that no touched stored pixel is lost. For a 4000-wide picture stored
    // 1000 wide, a source with left 10 and width 101 spans 2.5 to 27.75 and becomes left 2, width
    // 26.
    const double fx = double(picture.pixels().width()) / picture.width();
    const double fy = double(picture.pixels().height()) / picture.height();
    const int left = int(std::floor(source.left() * fx));
    const int top = int(std::floor(source.top() * fy));
    const int right = int(std::ceil((source.left() + source.width()) * fx));
    const int bottom = int(std::ceil((source.top() + source.height()) * fy));
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top))
        & picture.pixels().rect();
}

void drawPicture(
    PictureBuffer &b, const Picture &picture, QRect dest, QRect source, DrawOperation operation)
{
    if (dest.width() <= 0 || dest.height() <= 0)
        return;
    const QRect bounds(0, 0, b.width(), b.height());
    // Inversion ignores the source, so it is handled before the checks that would turn away an
    // empty picture or source.
    if (operation == DrawOperation::DestinationInvert) {
        invert(b, dest & bounds);
        return;
    }
    if (picture.isEmpty() || source.width() <= 0 || source.height() <= 0)
        return;

    const QRect pictureRect(QPoint(0, 0), picture.size());
    if (source.size() == dest.size()) {
        // An unscaled copy may name a source reaching past the picture: draw
        // the part that exists, where it would have landed.
        const QRect inside = source & pictureRect;
        // The destination moves by as much as the source was cut. Source (-10, 0) sized 100 x 50
        // from a 60 x 50 picture, drawn at (20, 20), becomes source (0, 0) and destination (30,
        // 20), both 60 x 50.
        dest = QRect(dest.topLeft() + (inside.topLeft() - source.topLeft()), inside.size());
        source = inside;
    } else {
        source &= pictureRect;
    }
    const QRect clip = dest & bounds;
    if (clip.isEmpty() || source.isEmpty())
        return;

    const QRect stored = storedRect(picture, source);
    const QImage &pixels = picture.pixels();
    // Compares stored pixels, not full-size ones: a 4000 x 3000 picture stored at 1000 x 750 and
    // drawn at 1000 x 750 is copied without scaling.
    if (stored.size() == dest.size()) {
        if (stored == pixels.rect()) {
            blit(b, pixels, dest.topLeft(), clip);
        } else {
            blit(b, pixels.copy(stored), dest.topLeft(), clip);
        }
        return;
    }
    const QImage part = stored == pixels.rect() ? pixels : pixels.copy(stored);
    // Scales to the whole destination rather than to the clip, so a picture hanging over the edge
    // keeps the same pixels where it shows.
    const QImage scaled = part.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blit(b, scaled.format() == PixelFormat ? scaled : scaled.convertToFormat(PixelFormat),
        dest.topLeft(), clip);
}

} // namespace

PictureBuffer::PictureBuffer(RgbColor backColor, bool autoSize)
    : m_backColor(backColor)
    , m_autoSize(autoSize)
{ }

PictureBuffer::PictureBuffer(const PictureBuffer &other)
    : m_width(other.m_width)
    , m_height(other.m_height)
    , m_surface(other.m_surface)
    , m_bits(other.m_bits)
    , m_shared(true)
    , m_pool(other.m_pool)
    , m_background(other.m_background)
    , m_backColor(other.m_backColor)
    , m_foreColor(other.m_foreColor)
    , m_font(other.m_font)
    , m_textPosition(other.m_textPosition)
    , m_autoSize(other.m_autoSize)
{
    // Both sides need the flag, since either may be the first to draw; this is why m_shared is
    // mutable.
    other.m_shared = true;
}

PictureBuffer &PictureBuffer::operator=(const PictureBuffer &other)
{
    if (this != &other)
        *this = PictureBuffer(other);
    return *this;
}

PictureBuffer::PictureBuffer(PictureBuffer &&other) noexcept
    : m_width(std::exchange(other.m_width, 0))
    , m_height(std::exchange(other.m_height, 0))
    , m_surface(std::move(other.m_surface))
    , m_bits(std::exchange(other.m_bits, nullptr))
    , m_shared(std::exchange(other.m_shared, false))
    , m_pool(std::move(other.m_pool))
    , m_background(std::move(other.m_background))
    , m_backColor(other.m_backColor)
    , m_foreColor(other.m_foreColor)
    , m_font(std::move(other.m_font))
    , m_textPosition(other.m_textPosition)
    , m_autoSize(other.m_autoSize)
{ }

PictureBuffer &PictureBuffer::operator=(PictureBuffer &&other) noexcept
{
    if (this != &other) {
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_surface = std::move(other.m_surface);
        // QImage's move assignment swaps, so without this reset the moved-from buffer would keep
        // this one's old pixels alive while reporting size 0.
        other.m_surface = QImage();
        m_bits = std::exchange(other.m_bits, nullptr);
        m_shared = std::exchange(other.m_shared, false);
        m_pool = std::move(other.m_pool);
        m_background = std::move(other.m_background);
        m_backColor = other.m_backColor;
        m_foreColor = other.m_foreColor;
        m_font = std::move(other.m_font);
        m_textPosition = other.m_textPosition;
        m_autoSize = other.m_autoSize;
    }
    return *this;
}

QFont PictureBuffer::font() const
{
    return m_font ? *m_font : QGuiApplication::font();
}

// Reads the pointer with constBits() because bits() would copy a shared image at once. The caller
// must set m_shared afterwards: newSurface clears it, ShowPicture sets it.
void PictureBuffer::setSurface(QImage surface)
{
    m_surface = std::move(surface);
    m_width = m_surface.width();
    m_height = m_surface.height();
    // Pictures never change their pixels; a buffer writes only to pixels it
    // alone holds (see ownSurface).
    m_bits = reinterpret_cast<quint32 *>(const_cast<uchar *>(m_surface.constBits()));
}

bool PictureBuffer::newSurface(int width, int height)
{
    // The product is taken in 64 bits, as 65536 x 65536 would overflow an int. 16384 x 16384 is
    // exactly MaxPixels and passes; one more column is refused.
    if (width < 0 || height < 0 || qint64(width) * height > MaxPixels)
        return false;
    QImage surface;
    if (width > 0 && height > 0) {
        surface
            = m_pool ? m_pool->allocate(QSize(width, height)) : QImage(width, height, PixelFormat);
        // Returning before setSurface leaves the buffer with its old surface and size.
        if (surface.isNull())
            return false;
        Q_ASSERT(surface.bytesPerLine() == qsizetype(width) * 4);
    }
    setSurface(std::move(surface));
    // A null image reports 0 x 0, so the requested size is stored again: a 5 x 0 buffer keeps its
    // width of 5.
    m_width = width;
    m_height = height;
    m_shared = false;
    return true;
}

void PictureBuffer::ownSurface(bool keepContent)
{
    m_shared = false;
    if (m_surface.isNull() || m_surface.isDetached())
        return;
    // This reference keeps the old pixels alive while newSurface replaces m_surface, so that they
    // can still be copied from.
    const QImage shared = m_surface;
    if (!newSurface(m_width, m_height))
        throw std::bad_alloc();
    if (keepContent)
        std::memcpy(m_bits, shared.constBits(), std::size_t(shared.sizeInBytes()));
}

RewritePass::RewritePass(PictureBuffer &buffer)
    : m_shared(SurfaceView::sharedSurface(buffer))
    , m_width(std::size_t(buffer.width()))
{
    // Must follow the initialisation of m_shared, whose reference makes ownSurface allocate a
    // fresh surface. With nothing shared, source and target are the same rows and the pass works
    // in place.
    m_target = SurfaceView::overwrite(buffer);
    m_source
        = m_shared.isNull() ? m_target : reinterpret_cast<const quint32 *>(m_shared.constBits());
}

bool ShowPicture(PictureBuffer &buffer, const Picture &picture)
{
    if (picture.isEmpty() || qint64(picture.width()) * picture.height() > PictureBuffer::MaxPixels)
        return false;
    const QImage &pixels = picture.pixels();
    // Only full-size pixels with packed rows can be adopted, because scanLine finds row y at y
    // times the width.
    if (!picture.isReduced() && pixels.bytesPerLine() == qsizetype(pixels.width()) * 4) {
        buffer.setSurface(pixels);
        buffer.m_shared = true;
        return true;
    }
    // Every pixel is drawn next: the new surface needs no colour of its own.
    if (!buffer.newSurface(picture.width(), picture.height()))
        return false;
    DrawPicture(buffer, picture, 0, 0);
    return true;
}

void SetPicture(PictureBuffer &buffer, const Picture &picture)
{
    const bool takesSize = buffer.m_autoSize && !picture.isEmpty();
    // When ShowPicture refuses, the general path below takes over. For a picture above MaxPixels
    // ResizeBuffer refuses as well, and the picture is drawn clipped to the old size.
    if ((takesSize || (!picture.isEmpty() && buffer.size() == picture.size()))
        && ShowPicture(buffer, picture)) {
        // The picture covers the whole surface: no background colour shows.
        buffer.m_background = picture;
        return;
    }
    if (takesSize)
        ResizeBuffer(buffer, picture.width(), picture.height());
    fill(buffer, buffer.backColor());
    DrawPicture(buffer, picture, 0, 0);
    buffer.m_background = picture;
}

Picture TakeImage(const PictureBuffer &buffer)
{
    if (buffer.width() == 0 || buffer.height() == 0)
        return Picture();
    // Set before the pixels are handed out, so the buffer's next write copies them and the picture
    // stays as taken.
    buffer.m_shared = true;
    return Picture(buffer.m_surface);
}

bool ResizeBuffer(PictureBuffer &buffer, int width, int height)
{
    if (width < 0 || height < 0 || qint64(width) * height > PictureBuffer::MaxPixels)
        return false;
    if (width == buffer.m_width && height == buffer.m_height)
        return true;

    // Holds the old pixels, which oldBits points into, after newSurface has let go of them.
    const QImage old = buffer.m_surface;
    const int oldWidth = buffer.m_width;
    const int keepWidth = std::min(width, buffer.m_width);
    const int keepHeight = std::min(height, buffer.m_height);
    const quint32 *oldBits = buffer.m_bits;
    if (!buffer.newSurface(width, height))
        return false;
    const quint32 word = pixelWord(buffer.backColor());
    // Going from 4 x 2 to 6 x 3, rows 0 and 1 copy 4 words and fill 2, and row 2 is filled
    // entirely.
    for (int y = 0; y < height; ++y) {
        quint32 *row = buffer.m_bits + std::size_t(y) * std::size_t(width);
        int x = 0;
        if (y < keepHeight) {
            std::memcpy(row, oldBits + std::size_t(y) * std::size_t(oldWidth),
                std::size_t(keepWidth) * sizeof(quint32));
            x = keepWidth;
        }
        std::fill(row + x, row + width, word);
    }
    return true;
}

void DrawPicture(
    PictureBuffer &buffer, const Picture &picture, int x, int y, DrawOperation operation)
{
    DrawPicture(buffer, picture, x, y, picture.width(), picture.height(), operation);
}

void DrawPicture(PictureBuffer &buffer, const Picture &picture, int x, int y, int w, int h,
    DrawOperation operation)
{
    drawPicture(buffer, picture, QRect(x, y, w, h), QRect(QPoint(0, 0), picture.size()), operation);
}

void DrawPicture(PictureBuffer &buffer, const Picture &picture, int x, int y, int w, int h, int sx,
    int sy, int sw, int sh, DrawOperation operation)
{
    drawPicture(buffer, picture, QRect(x, y, w, h), QRect(sx, sy, sw, sh), operation);
}

void DrawLine(PictureBuffer &buffer, int x1, int y1, int x2, int y2, RgbColor colour)
{
    // Bresenham: exact, no smoothing; points outside are dropped by WritePixel.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        WritePixel(buffer, x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        // Both tests use the value from before either step, so x and y can advance together. From
        // (0, 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3,
        // 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

void ClearBuffer(PictureBuffer &buffer)
{
    fill(buffer, buffer.backColor());
    buffer.setTextPosition(QPoint(0, 0));
}

void DrawText(PictureBuffer &buffer, const QString &text)
{
    const QFont font = textFont(buffer);
    const QFontMetrics metrics(font);
    const QPoint position = buffer.textPosition();
    // An empty surface cannot be painted on, yet the text position below still advances.
    if (buffer.width() > 0 && buffer.height() > 0) {
        QImage surface = SurfaceView::of(buffer);
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        const RgbColor ink = buffer.foreColor();
        painter.setPen(QColor(redOf(ink), greenOf(ink), blueOf(ink)));
        // The painter places text by its baseline, so the ascent is added to make the text
        // position the top of the line.
        painter.drawText(QPoint(position.x(), position.y() + metrics.ascent()), text);
    }
    buffer.setTextPosition(QPoint(0, position.y() + metrics.height()));
}

double MeasureText(const PictureBuffer &buffer, const QString &text)
{
    // Measures with the same unsmoothed font DrawText uses; the result may be fractional.
    return QFontMetricsF(textFont(buffer)).horizontalAdvance(text);
}

Result<void> SaveBitmapFile(const Picture &picture, const QString &path)
{
    if (picture.isEmpty())
        return Error { .kind = Error::NoPictureToSave, .path = path };
    // Encoding goes to memory first, so a failure there returns before the target file is touched.
    // RGB888 drops the fourth byte, giving 24 bits a pixel.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.fullSizeImage().convertToFormat(QImage::Format_RGB888)))
        return Error {
            .kind = Error::BitmapNotWritten, .path = path, .reason = writer.errorString()
        };
    return writeWholeFile(path, bytes);
}

} // namespace Orvella
