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

quint32 littleEndian(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | uchar(data[at + i]);
    return value;
}

// Qt's BMP reader quietly fills in the rows a cut-off file lacks. For the
// uncompressed kinds the header tells how long the file must be.
bool isTruncatedBitmap(const QByteArray &data)
{
    if (data.size() < 30 || !looksLikeBmp(data))
        return false;
    const quint32 pixelOffset = littleEndian(data, 10, 4);
    const quint32 headerSize = littleEndian(data, 14, 4);
    if (headerSize < 40 || data.size() < 34)
        return false; // the old OS/2 header: leave it to the reader
    const qint64 width = qint32(littleEndian(data, 18, 4));
    const qint64 height = std::abs(qint64(qint32(littleEndian(data, 22, 4))));
    const quint32 bitsPerPixel = littleEndian(data, 28, 2);
    const quint32 compression = littleEndian(data, 30, 4);
    constexpr quint32 Uncompressed = 0, BitFields = 3;
    if ((compression != Uncompressed && compression != BitFields) || width <= 0)
        return false;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // Divided rather than multiplied: a made-up header's rows times height
    // need not fit in 64 bits.
    const qint64 available = qint64(data.size()) - qint64(pixelOffset);
    return available < 0 || (rowBytes > 0 && height > available / rowBytes);
}

// Qt's GIF reader quietly pads a first frame whose data is cut off. The
// frame's data ends with an empty block; a file that ends before it is cut.
bool isTruncatedGif(const QByteArray &data)
{
    if (!looksLikeGif(data))
        return false;
    auto colourTableBytes
        = [](uchar flags) { return (flags & 0x80) != 0 ? 3 * (qsizetype(2) << (flags & 7)) : 0; };
    qsizetype at = 13;
    if (data.size() < at)
        return true;
    at += colourTableBytes(uchar(data[10]));
    // Blocks of a size byte and that many bytes, up to an empty one; false
    // when the data ends first.
    auto skipBlocks = [&] {
        while (at < data.size()) {
            const int size = uchar(data[at++]);
            if (size == 0)
                return true;
            at += size;
        }
        return false;
    };
    while (at < data.size()) {
        const uchar introducer = uchar(data[at++]);
        if (introducer == 0x21) { // an extension: its label, then blocks
            ++at;
            if (!skipBlocks())
                return true;
        } else if (introducer == 0x2c) { // the first frame
            if (at + 9 > data.size())
                return true;
            at += 9 + colourTableBytes(uchar(data[at + 8]));
            ++at; // the code size
            return !skipBlocks();
        } else {
            return false; // not ours to judge: the reader will say
        }
    }
    return true;
}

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
    if (isTruncatedBitmap(data))
        return Error { .kind = Error::TruncatedBitmap };
    if (isTruncatedGif(data))
        return Error { .kind = Error::TruncatedGif };
    const FileKind kind = fileKindOf(data);
    const bool furtherFormat
        = kind == FileKind::Png || kind == FileKind::Tiff || kind == FileKind::WebP;
    const QByteArray profile = furtherFormat ? embeddedIccProfile(data) : QByteArray();
    if (kind == FileKind::Tiff) {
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
    // A WebP canvas too large for Qt to allocate has no size in Qt's eyes;
    // its own header still says what it declares.
    const QSize declared = kind == FileKind::WebP ? webpDeclaredSize(data) : QSize();
    const QSize size = declared.isValid() ? declared : reader.size();
    // The further formats are reduced before they become a working picture,
    // so only the run's limit and the memory for decoding hold for them; a
    // BMP or GIF is the working picture as decoded, which cannot be larger.
    const qint64 limit = furtherFormat ? maxPixels : std::min(maxPixels, PictureBuffer::MaxPixels);
    if (size.isValid() && qint64(size.width()) * size.height() > limit)
        return tooLargeImage(size, limit);
    // Counted from the declared size, when the reader tells it.
    const qint64 decodedBytes = size.isValid()
        ? qint64(size.width()) * size.height() * bytesPerDecodedPixel(reader.imageFormat())
        : 0;
    if (furtherFormat && decodedBytes > DecoderMemoryLimit)
        return tooMuchMemory(size, decodedBytes, DecoderMemoryLimit);
    const Result<DecodeReservation> held = reserveForDecoding(memory, size, decodedBytes);
    if (!held)
        return held.error();
    QImage image;
    if (!reader.read(&image))
        return Error { .reason = reader.errorString() };
    if (image.isNull())
        return Error { .kind = Error::NoPixels };
    if (!furtherFormat)
        return Picture(opaqueEightBit(image));

    // What Qt did not turn (its PNG and WebP readers know no EXIF), this does.
    if (reader.transformation() == QImageIOHandler::TransformationNone)
        image = applyOrientation(image, containerOrientation(data));
    image.setColorSpace(QColorSpace()); // the profile's bytes are used as they are
    return finishedPicture(image, image.size(), profile, drawSize);
}

} // namespace Orvella
