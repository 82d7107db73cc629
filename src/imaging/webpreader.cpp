#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/decodedimage.h"
#include "imaging/exiforientation.h"
#include "imaging/filemetadata.h"
#include "imaging/imagelimits.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"
#include "imaging/picturebuffer.h"
#include "imaging/pixelpool.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <memory>

namespace Orvella {

Result<Picture> readWebp(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory);

namespace {

struct DemuxDeleter
{
    void operator()(WebPDemuxer *demux) const { WebPDemuxDelete(demux); }
};

struct FrameIterator
{
    WebPIterator iterator {};
    FrameIterator() = default;
    FrameIterator(const FrameIterator &) = delete;
    FrameIterator &operator=(const FrameIterator &) = delete;
    ~FrameIterator() { WebPDemuxReleaseIterator(&iterator); }
};

Error webpFailure(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return Error { .kind = Error::NoMemory };
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return Error { .kind = Error::TruncatedWebP };
    default:
        return Error { .kind = Error::DamagedWebP };
    }
}

// One side of the frame's rectangle on the canvas, at the drawn size:
// rounded, and never empty (a one-pixel frame still shows).
int scaledEdge(int edge, int drawn, int canvas)
{
    return int((qint64(edge) * drawn * 2 + canvas) / (qint64(2) * canvas));
}

QRect scaledRect(const WebPIterator &frame, QSize drawn, QSize canvas)
{
    const int left = scaledEdge(frame.x_offset, drawn.width(), canvas.width());
    const int top = scaledEdge(frame.y_offset, drawn.height(), canvas.height());
    int right = scaledEdge(frame.x_offset + frame.width, drawn.width(), canvas.width());
    int bottom = scaledEdge(frame.y_offset + frame.height, drawn.height(), canvas.height());
    right = std::min(std::max(right, left + 1), drawn.width());
    bottom = std::min(std::max(bottom, top + 1), drawn.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// What libwebp holds while decoding a frame of that size, besides the
// pixels it writes out: a lossless frame is decoded whole, as 32-bit pixels;
// a lossy one row by row (its alpha plane whole, when it has one).
qint64 frameWorkBytes(const WebPBitstreamFeatures &features)
{
    const qint64 pixels = qint64(features.width) * features.height;
    constexpr qint64 RowsAndTables = 1024 * 1024;
    if (features.format == 2)
        return 4 * pixels + 64 * qint64(features.width) + RowsAndTables;
    return (features.has_alpha ? pixels : 0) + 64 * qint64(features.width) + RowsAndTables;
}

// Decodes the frame's bitstream at `size` into `target` (32-bit pixels,
// premultiplied by their alpha).
VP8StatusCode decodeFrame(
    const WebPData &bitstream, const WebPBitstreamFeatures &features, QSize size, QImage &target)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return VP8_STATUS_INVALID_PARAM;
    // Within one image: a folder run already keeps every core busy.
    config.options.use_threads = 0;
    // libwebp's reduction also smooths a lossy picture's colours differently
    // from its plain decode: asked only where it reduces.
    config.options.use_scaling = size != QSize(features.width, features.height);
    config.options.scaled_width = size.width();
    config.options.scaled_height = size.height();
    config.output.colorspace = MODE_rgbA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = target.bits();
    config.output.u.RGBA.stride = int(target.bytesPerLine());
    config.output.u.RGBA.size = std::size_t(target.sizeInBytes());
    const VP8StatusCode status = WebPDecode(bitstream.bytes, bitstream.size, &config);
    WebPFreeDecBuffer(&config.output);
    return status;
}

// Premultiplied pixels onto white, opaque as the picture's format keeps them.
void onWhite(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int clear = 255 - pixel[3];
            pixel[0] = uchar(pixel[0] + clear);
            pixel[1] = uchar(pixel[1] + clear);
            pixel[2] = uchar(pixel[2] + clear);
            pixel[3] = 255;
        }
    }
}

// The canvas's background as the file gives it (bytes blue, green, red,
// alpha), premultiplied, into every pixel.
void fillBackground(QImage &canvas, quint32 background)
{
    const int alpha = int(background >> 24);
    auto premultiplied
        = [&](int shift) { return uchar((int(background >> shift & 0xff) * alpha + 127) / 255); };
    const uchar pixel[4] = { premultiplied(16), premultiplied(8), premultiplied(0), uchar(alpha) };
    for (int y = 0; y < canvas.height(); ++y) {
        uchar *line = canvas.scanLine(y);
        for (int x = 0; x < canvas.width(); ++x)
            std::copy(pixel, pixel + 4, line + 4 * x);
    }
}

// The decoded frame into its rectangle of the canvas: over what is there, or
// in its place when the file says not to blend.
void compose(QImage &canvas, const QImage &frame, QPoint at, bool blend)
{
    for (int y = 0; y < frame.height(); ++y) {
        const uchar *from = frame.constScanLine(y);
        uchar *to = canvas.scanLine(at.y() + y) + 4 * at.x();
        for (int x = 0; x < frame.width(); ++x, from += 4, to += 4) {
            const int clear = blend ? 255 - from[3] : 0;
            for (int c = 0; c < 4; ++c)
                to[c] = uchar(from[c] + (to[c] * clear + 127) / 255);
        }
    }
}

QImage pictureImage(QSize size, PixelPool *pool)
{
    return pool ? pool->allocate(size) : QImage(size, PixelFormat);
}

} // namespace

// A WebP file's picture (the first frame of an animation, on its canvas)
// through libwebp, decoded straight at the drawn size with libwebp's own
// reduction, so no full-size picture is made: transparency onto white, then
// upright by its EXIF chunk and from its ICCP profile to sRGB.
Result<Picture> readWebp(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory)
{
    // The size the header declares, refused before the container is even
    // checked: the extended layout's canvas may claim far more than its
    // frames hold.
    const int orientation = containerOrientation(data);
    const QSize declared = webpDeclaredSize(data);
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels)
        return tooLargeImage(orientedSize(declared, orientation), maxPixels);

    const WebPData whole { reinterpret_cast<const uint8_t *>(data.constData()),
        std::size_t(data.size()) };
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemuxPartial(&whole, &state));
    if (!demux || state != WEBP_DEMUX_DONE) {
        return Error { .kind = demux && state != WEBP_DEMUX_PARSE_ERROR ? Error::TruncatedWebP
                                                                        : Error::DamagedWebP };
    }
    const QSize canvas(int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH)),
        int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT)));
    if (canvas.isEmpty())
        return Error { .kind = Error::NoPixels };
    const QSize fullSize = orientedSize(canvas, orientation);
    if (qint64(canvas.width()) * canvas.height() > maxPixels)
        return tooLargeImage(fullSize, maxPixels);
    QSize target = canvas;
    if (drawSize) {
        const QSize drawn = drawSize(fullSize).boundedTo(fullSize).expandedTo(QSize(1, 1));
        target = orientedSize(drawn, orientation);
    }
    if (qint64(target.width()) * target.height() > PictureBuffer::MaxPixels)
        return tooLargeImage(fullSize, PictureBuffer::MaxPixels);

    FrameIterator frame;
    if (!WebPDemuxGetFrame(demux.get(), 1, &frame.iterator))
        return Error { .kind = Error::DamagedWebP };
    const WebPIterator &first = frame.iterator;
    WebPBitstreamFeatures features;
    if (const VP8StatusCode status
        = WebPGetFeatures(first.fragment.bytes, first.fragment.size, &features);
        status != VP8_STATUS_OK)
        return webpFailure(status);
    if (features.width != first.width || features.height != first.height)
        return Error { .kind = Error::LargerThanDeclared };

    const bool animated = (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0;
    const quint32 background = animated ? WebPDemuxGetI(demux.get(), WEBP_FF_BACKGROUND_COLOR) : 0;
    const bool coversCanvas = first.x_offset == 0 && first.y_offset == 0
        && first.width == canvas.width() && first.height == canvas.height();
    // Decoded straight into the picture unless something shows beside or
    // through it.
    const bool direct = coversCanvas
        && (!features.has_alpha || first.blend_method == WEBP_MUX_NO_BLEND
            || (background >> 24) == 0);
    const QRect placed = direct ? QRect(QPoint(), target) : scaledRect(first, target, canvas);

    const qint64 pictureBytes = 4 * qint64(target.width()) * target.height();
    const qint64 frameBytes = direct ? 0 : 4 * qint64(placed.width()) * placed.height();
    const qint64 workBytes = frameWorkBytes(features);
    if (workBytes + frameBytes > DecoderMemoryLimit)
        return tooMuchMemory(fullSize, workBytes + frameBytes + pictureBytes, DecoderMemoryLimit);
    const Result<DecodeReservation> held
        = reserveForDecoding(memory, fullSize, workBytes + frameBytes + pictureBytes);
    if (!held)
        return held.error();

    QImage picture = pictureImage(target, pool);
    if (picture.isNull())
        return Error { .kind = Error::NoMemory };
    if (direct) {
        if (const VP8StatusCode status = decodeFrame(first.fragment, features, target, picture);
            status != VP8_STATUS_OK)
            return webpFailure(status);
    } else {
        QImage decoded = pictureImage(placed.size(), pool);
        if (decoded.isNull())
            return Error { .kind = Error::NoMemory };
        if (const VP8StatusCode status
            = decodeFrame(first.fragment, features, placed.size(), decoded);
            status != VP8_STATUS_OK)
            return webpFailure(status);
        fillBackground(picture, background);
        compose(picture, decoded, placed.topLeft(),
            features.has_alpha && first.blend_method == WEBP_MUX_BLEND);
    }
    if (features.has_alpha || !direct)
        onWhite(picture);
    return finishedPicture(
        applyOrientation(picture, orientation), fullSize, embeddedIccProfile(data), drawSize);
}

} // namespace Orvella
