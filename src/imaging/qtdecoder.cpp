#include "imaging/qtdecoder.h"

#include "imaging/colourprofile.h"
#include "imaging/decodedimage.h"
#include "imaging/exiforientation.h"
#include "imaging/filemetadata.h"
#include "imaging/picturebuffer.h"
#include "imaging/tiffreading.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace Orvella {

namespace {

// The bytes a decoded pixel takes in Qt's format for the file, plus the
// eight-bit copy it is turned into.
qint64 bytesPerDecodedPixel(QImage::Format format)
{
    const int depth
        = format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
    return std::max(1, depth / 8) + 4;
}

// A CMYK TIFF with its print profile: the inks through the profile. A null
// picture for one of another layout, or whose profile cannot be used: Qt's
// reader converts those plainly.
Result<Picture> decodeCmykTiff(const QByteArray &data, const QByteArray &profile,
    const DrawSizeRule &drawSize, qint64 maxPixels, MemoryBudget *memory)
{
    const Result<CmykInks> read = readCmykTiff(data, maxPixels, memory);
    if (!read)
        return read.error();
    const QImage &inks = read->inks;
    const QImage rgb = inks.isNull() ? QImage() : cmykToSrgb(inks, profile, false);
    if (rgb.isNull())
        return Picture();
    const QImage upright = applyOrientation(rgb, read->orientation);
    return finishedPicture(upright, upright.size(), {}, drawSize);
}

} // namespace

bool looksLikeBmp(const QByteArray &data)
{
    return data.startsWith("BM");
}

bool looksLikeGif(const QByteArray &data)
{
    return data.startsWith("GIF87a") || data.startsWith("GIF89a");
}

Result<Picture> decodeWithQt(QByteArray data, const char *format, const DrawSizeRule &drawSize,
    qint64 maxPixels, MemoryBudget *memory)
{
    const QByteArray profile = embeddedIccProfile(data);
    if (fileKindOf(data) == FileKind::Tiff) {
        quietenLibtiff();
        if (isCmykProfile(profile)) {
            Result<Picture> managed = decodeCmykTiff(data, profile, drawSize, maxPixels, memory);
            if (!managed || !managed->isEmpty())
                return managed;
        }
    }

    // Qt's own cap on one image (128 MB) would refuse, without saying why,
    // photographs that the limits below allow; those limits are the ones
    // that hold.
    static std::once_flag raised;
    std::call_once(
        raised, [] { QImageReader::setAllocationLimit(int(DecoderMemoryLimit / (1024 * 1024))); });

    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    // That format's reader only: Qt would otherwise try every reader it has
    // (XPM, PPM, ICO...) on bytes its own does not take.
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Reduced before it becomes a working picture: only the run's limit and
    // the memory for decoding hold.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return tooLargeImage(size, maxPixels);
    // Counted from the declared size, when the reader tells it.
    const qint64 decodedBytes = size.isValid()
        ? qint64(size.width()) * size.height() * bytesPerDecodedPixel(reader.imageFormat())
        : 0;
    if (decodedBytes > DecoderMemoryLimit)
        return tooMuchMemory(size, decodedBytes, DecoderMemoryLimit);
    const Result<DecodeReservation> held = reserveForDecoding(memory, size, decodedBytes);
    if (!held)
        return held.error();
    QImage image;
    if (!reader.read(&image))
        return Error { .reason = reader.errorString() };
    if (image.isNull())
        return Error { .kind = Error::NoPixels };
    image.setColorSpace(QColorSpace()); // the profile's bytes are used as they are
    return finishedPicture(image, image.size(), profile, drawSize);
}

} // namespace Orvella
