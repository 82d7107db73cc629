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

static_assert(std::endian::native == std::endian::little,
    "the pixel words are laid out as RGBX bytes on little-endian machines");

namespace Orvella {

// The surface seen as a QImage, for Qt's painter and scaler. Shares the
// buffer's memory: valid until the buffer is resized.
class SurfaceView
{
public:
    static QImage of(PictureBuffer &b)
    {
        return QImage(reinterpret_cast<uchar *>(b.m_pixels.data()), b.m_width, b.m_height,
            qsizetype(b.m_width) * 4, PixelFormat);
    }
    static QImage of(const PictureBuffer &b)
    {
        return QImage(reinterpret_cast<const uchar *>(b.m_pixels.data()), b.m_width, b.m_height,
            qsizetype(b.m_width) * 4, PixelFormat);
    }
};

namespace {

quint32 pixelWord(RgbColor colour)
{
    return (quint32(colour) & 0x00ffffffu) | PictureBuffer::OpaqueBits;
}

void fill(PictureBuffer &b, RgbColor colour)
{
    const quint32 word = pixelWord(colour);
    for (int y = 0; y < b.height(); ++y)
        std::fill_n(b.scanLine(y), b.width(), word);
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
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const auto *src = reinterpret_cast<const quint32 *>(image.constScanLine(y - origin.y()));
        std::memcpy(b.scanLine(y) + clip.left(), src + (clip.left() - origin.x()),
            std::size_t(clip.width()) * sizeof(quint32));
    }
}

void invert(PictureBuffer &b, const QRect &clip)
{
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
    if (stored.size() == dest.size()) {
        if (stored == pixels.rect()) {
            blit(b, pixels, dest.topLeft(), clip);
        } else {
            blit(b, pixels.copy(stored), dest.topLeft(), clip);
        }
        return;
    }
    const QImage part = stored == pixels.rect() ? pixels : pixels.copy(stored);
    const QImage scaled = part.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blit(b, scaled.format() == PixelFormat ? scaled : scaled.convertToFormat(PixelFormat),
        dest.topLeft(), clip);
}

} // namespace

PictureBuffer::PictureBuffer(RgbColor backColor, bool autoSize)
    : m_backColor(backColor)
    , m_autoSize(autoSize)
{ }

QFont PictureBuffer::font() const
{
    return m_font ? *m_font : QGuiApplication::font();
}

void SetPicture(PictureBuffer &buffer, const Picture &picture)
{
    if (buffer.m_autoSize && !picture.isEmpty())
        ResizeBuffer(buffer, picture.width(), picture.height());
    fill(buffer, buffer.backColor());
    DrawPicture(buffer, picture, 0, 0);
    buffer.m_background = picture;
}

Picture TakeImage(const PictureBuffer &buffer)
{
    if (buffer.width() == 0 || buffer.height() == 0)
        return Picture();
    return Picture(SurfaceView::of(buffer).copy());
}

bool ResizeBuffer(PictureBuffer &buffer, int width, int height)
{
    if (width < 0 || height < 0 || qint64(width) * height > PictureBuffer::MaxPixels)
        return false;
    if (width == buffer.m_width && height == buffer.m_height)
        return true;

    std::vector<quint32> pixels;
    try {
        pixels.assign(std::size_t(width) * std::size_t(height), pixelWord(buffer.backColor()));
    } catch (const std::bad_alloc &) {
        return false;
    }
    const int keepWidth = std::min(width, buffer.m_width);
    const int keepHeight = std::min(height, buffer.m_height);
    for (int y = 0; y < keepHeight; ++y) {
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width), buffer.scanLine(y),
            std::size_t(keepWidth) * sizeof(quint32));
    }
    buffer.m_pixels = std::move(pixels);
    buffer.m_width = width;
    buffer.m_height = height;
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
    if (buffer.width() > 0 && buffer.height() > 0) {
        QImage surface = SurfaceView::of(buffer);
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        const RgbColor ink = buffer.foreColor();
        painter.setPen(QColor(redOf(ink), greenOf(ink), blueOf(ink)));
        painter.drawText(QPoint(position.x(), position.y() + metrics.ascent()), text);
    }
    buffer.setTextPosition(QPoint(0, position.y() + metrics.height()));
}

double MeasureText(const PictureBuffer &buffer, const QString &text)
{
    return QFontMetricsF(textFont(buffer)).horizontalAdvance(text);
}

Result<void> SaveBitmapFile(const Picture &picture, const QString &path)
{
    if (picture.isEmpty())
        return Error { QStringLiteral("There is no picture to save as %1.").arg(path) };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.fullSizeImage().convertToFormat(QImage::Format_RGB888)))
        return Error { QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString()) };
    return writeWholeFile(path, bytes);
}

} // namespace Orvella
