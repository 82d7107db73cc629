#include "imaging/jpegdecoder.h"

#include "imaging/exiforientation.h"
#include "imaging/picturebuffer.h"

#include <turbojpeg.h>

#include <memory>

namespace Orvella {

namespace {

struct TurboJpegHandle
{
    void operator()(void *handle) const { tjDestroy(handle); }
};
using Decompressor = std::unique_ptr<void, TurboJpegHandle>;

QString decoderMessage(tjhandle handle)
{
    return QString::fromLocal8Bit(tjGetErrorStr2(handle));
}

// The smallest DCT scale (at most 1/1) whose image still covers `needed`.
tjscalingfactor coveringScale(QSize stored, QSize needed)
{
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    tjscalingfactor best { 1, 1 };
    qint64 bestArea = qint64(stored.width()) * stored.height();
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom)
            continue;
        const int w = TJSCALED(stored.width(), f);
        const int h = TJSCALED(stored.height(), f);
        if (w >= needed.width() && h >= needed.height() && qint64(w) * h < bestArea) {
            best = f;
            bestArea = qint64(w) * h;
        }
    }
    return best;
}

// Truncation is reported by the decoder as a mere warning; for us it is a
// broken file. Other warnings (stray bytes between markers, for one) are
// common in camera files that every viewer shows, so they pass.
bool isTruncation(const QString &message)
{
    return message.startsWith(QLatin1String("Premature end of JPEG file"));
}

// CMYK JPEGs in the wild come from Adobe software, which stores the
// channels inverted; this is also what other viewers assume.
QImage cmykToRgb(const QImage &cmyk)
{
    QImage rgb(cmyk.size(), PixelFormat);
    for (int y = 0; y < cmyk.height(); ++y) {
        const uchar *src = cmyk.constScanLine(y);
        uchar *dst = rgb.scanLine(y);
        for (int x = 0; x < cmyk.width(); ++x, src += 4, dst += 4) {
            const int k = src[3];
            dst[0] = uchar(src[0] * k / 255);
            dst[1] = uchar(src[1] * k / 255);
            dst[2] = uchar(src[2] * k / 255);
            dst[3] = 255;
        }
    }
    return rgb;
}

} // namespace

bool looksLikeJpeg(const QByteArray &data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xff && uchar(data[1]) == 0xd8
        && uchar(data[2]) == 0xff;
}

Result<Picture> decodeJpeg(const QByteArray &data, const DrawSizeRule &drawSize, PixelPool *pool)
{
    const Decompressor handle(tjInitDecompress());
    if (!handle)
        return Error { decoderMessage(nullptr) };
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const auto length = static_cast<unsigned long>(data.size());

    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(
            handle.get(), bytes, length, &width, &height, &subsampling, &colourSpace)
        != 0) {
        return Error { decoderMessage(handle.get()) };
    }
    if (width <= 0 || height <= 0)
        return Error { QStringLiteral("The image has no pixels.") };

    const int orientation = exifOrientation(data);
    const QSize stored(width, height);
    const QSize fullSize = orientedSize(stored, orientation);
    QSize needed = stored;
    if (drawSize)
        needed = orientedSize(drawSize(fullSize).boundedTo(fullSize), orientation);
    const tjscalingfactor scale = coveringScale(stored, needed);
    const int decodedWidth = TJSCALED(width, scale);
    const int decodedHeight = TJSCALED(height, scale);
    if (qint64(decodedWidth) * decodedHeight > PictureBuffer::MaxPixels)
        return Error {
            QStringLiteral("The image is too large (%1 × %2 pixels).").arg(width).arg(height)
        };

    const bool cmyk = colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK;
    QImage decoded = cmyk || !pool
        ? QImage(decodedWidth, decodedHeight, cmyk ? QImage::Format_RGBA8888 : PixelFormat)
        : pool->allocate(QSize(decodedWidth, decodedHeight));
    if (decoded.isNull())
        return Error { QStringLiteral("Not enough memory to decode the image.") };
    if (tjDecompress2(handle.get(), bytes, length, decoded.bits(), decodedWidth,
            int(decoded.bytesPerLine()), decodedHeight, cmyk ? TJPF_CMYK : TJPF_RGBX, 0)
        != 0) {
        const QString message = decoderMessage(handle.get());
        if (tjGetErrorCode(handle.get()) == TJERR_FATAL || isTruncation(message))
            return Error { message };
    }
    if (cmyk) {
        decoded = cmykToRgb(decoded);
    } else {
        // The fourth byte of an RGBX pixel is not ours to assume; make it opaque.
        for (int y = 0; y < decodedHeight; ++y) {
            auto *row = reinterpret_cast<quint32 *>(decoded.scanLine(y));
            for (int x = 0; x < decodedWidth; ++x)
                row[x] |= PictureBuffer::OpaqueBits;
        }
    }
    return Picture(applyOrientation(decoded, orientation), fullSize);
}

} // namespace Orvella
