/*
 * Finds single tags in a TIFF block and builds on that to read a photo's orientation and capture
 * time, and turns stored pixels upright. The byte order and magic number are checked first, then
 * the directory is walked to the wanted tag, and integers are read through a bounds-checked
 * reader. jpegExifBlock supplies the block for a JPEG file. The values and blocks handed back
 * point into the caller's bytes, which must outlive them. Unreadable input ends in an empty result
 * or orientation 1.
 */
#include "imaging/exiforientation.h"

#include <QDateTime>
#include <QTransform>

#include <cstring>
#include <optional>

namespace Orvella {

namespace {

// The byte order a TIFF block declares; nothing when it is no TIFF block.
std::optional<TiffReader> tiffReader(const uchar *tiff, qsizetype size)
{
    // The header takes eight bytes: byte order, magic number and the offset of the first IFD. An
    // empty block ends here, before its pointer is read.
    if (size < 8)
        return std::nullopt;
    bool bigEndian;
    if (std::memcmp(tiff, "MM", 2) == 0)
        bigEndian = true;
    else if (std::memcmp(tiff, "II", 2) == 0)
        bigEndian = false;
    else
        return std::nullopt;
    const TiffReader reader(tiff, size, bigEndian);
    quint32 magic = 0;
    if (!reader.u16(2, magic) || magic != 42)
        return std::nullopt;
    return reader;
}

} // namespace

// Entries are tried in file order and the first with the wanted tag wins. An entry that runs past
// the block ends the search with nothing, which also bounds the loop when the count is wrong.
std::optional<TiffValue> ifdTag(const uchar *tiff, qsizetype size, quint32 ifd, quint32 wanted)
{
    const std::optional<TiffReader> reader = tiffReader(tiff, size);
    quint32 count = 0;
    if (!reader || !reader->u16(ifd, count))
        return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        // Two bytes of count, then 12 bytes an entry: with the IFD at 8, entry 1 starts at 8 + 2 +
        // 12 = 22.
        const qsizetype entry = qsizetype(ifd) + 2 + 12 * qsizetype(i);
        TiffValue value;
        quint32 tag = 0, offset = 0;
        if (!reader->u16(entry, tag) || !reader->u16(entry + 2, value.type)
            || !reader->u32(entry + 4, value.count) || !reader->u32(entry + 8, offset))
            return std::nullopt;
        if (tag != wanted)
            continue;
        constexpr quint32 ShortType = 3;
        constexpr quint32 LongType = 4;
        // Values of up to four bytes stand in the entry itself.
        const qint64 unit = value.type == ShortType ? 2 : value.type == LongType ? 4 : 1;
        // In 64 bits, since a count near 2^32 times 4 would overflow 32. One SHORT makes 2 bytes
        // and is read at entry + 8; 20 ASCII characters are found at the offset.
        const qint64 bytes = qint64(value.count) * unit;
        value.at = bytes <= 4 ? entry + 8 : qsizetype(offset);
        if (value.at + bytes > size)
            return std::nullopt;
        value.reader = *reader;
        return value;
    }
    return std::nullopt;
}

std::optional<TiffValue> firstIfdTag(const uchar *tiff, qsizetype size, quint32 wanted)
{
    const std::optional<TiffReader> reader = tiffReader(tiff, size);
    quint32 ifd = 0;
    if (!reader || !reader->u32(4, ifd))
        return std::nullopt;
    return ifdTag(tiff, size, ifd, wanted);
}

QDateTime exifDateTakenOfTiff(const uchar *tiff, qsizetype size)
{
    constexpr quint32 ExifIfdTag = 0x8769;
    constexpr quint32 DateTimeOriginalTag = 0x9003;
    constexpr quint32 LongType = 4;
    constexpr quint32 AsciiType = 2;
    const std::optional<TiffValue> pointer = firstIfdTag(tiff, size, ExifIfdTag);
    quint32 exifIfd = 0;
    if (!pointer || pointer->type != LongType || !pointer->reader.u32(pointer->at, exifIfd))
        return {};
    const std::optional<TiffValue> date = ifdTag(tiff, size, exifIfd, DateTimeOriginalTag);
    // "YYYY:MM:DD HH:MM:SS" and its terminating NUL; blanks where unknown.
    if (!date || date->type != AsciiType || date->count < 19)
        return {};
    // A count of at least 19 is more than four bytes, so `at` is an offset here, and ifdTag has
    // checked that the whole text lies inside the block.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(tiff) + date->at, 19);
    const QDateTime taken = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return taken.isValid() ? taken : QDateTime();
}

int exifOrientationOfTiff(const uchar *tiff, qsizetype size)
{
    constexpr quint32 OrientationTag = 0x0112;
    constexpr quint32 ShortType = 3;
    constexpr quint32 LongType = 4;
    const std::optional<TiffValue> entry = firstIfdTag(tiff, size, OrientationTag);
    quint32 value = 0;
    // A SHORT as the standard says; some writers store a LONG.
    const bool read = entry
        && ((entry->type == ShortType && entry->reader.u16(entry->at, value))
            || (entry->type == LongType && entry->reader.u32(entry->at, value)));
    // Compared while still unsigned, so a huge LONG is turned down here instead of becoming a
    // negative int.
    if (!read || value < 1 || value > 8)
        return 1;
    return int(value);
}

QByteArray jpegExifBlock(const QByteArray &jpegData)
{
    const auto *data = reinterpret_cast<const uchar *>(jpegData.constData());
    const qsizetype size = jpegData.size();
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return {};
    // Walk the marker segments up to the start of the image data; EXIF lives
    // in an APP1 segment near the front.
    qsizetype pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xff)
            return {};
        const uchar marker = data[pos + 1];
        if (marker == 0xff) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xda || marker == 0xd9) // start of scan, end of image
            return {};
        // Big-endian, counting its own two bytes but not the marker: 16 means 14 bytes of body and
        // a step of 18 to the next segment.
        const qsizetype length = data[pos + 2] << 8 | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            return {};
        const qsizetype body = pos + 4;
        const qsizetype bodySize = length - 2;
        // APP1 segments carry other data too, such as XMP, so the signature decides. Its six bytes
        // are dropped because offsets in the block count from the TIFF header.
        if (marker == 0xe1 && bodySize >= 6 && std::memcmp(data + body, "Exif\0\0", 6) == 0)
            return QByteArray::fromRawData(jpegData.constData() + body + 6, bodySize - 6);
        pos += 2 + length;
    }
    return {};
}

int exifOrientation(const QByteArray &jpegData)
{
    const QByteArray block = jpegExifBlock(jpegData);
    return exifOrientationOfTiff(reinterpret_cast<const uchar *>(block.constData()), block.size());
}

bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QSize orientedSize(QSize stored, int orientation)
{
    return swapsSides(orientation) ? stored.transposed() : stored;
}

QImage applyOrientation(const QImage &stored, int orientation)
{
    const QTransform quarterTurn = QTransform().rotate(90); // clockwise on screen
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: // transpose
        // Mirroring takes (x, y) to (w - 1 - x, y), and the turn takes that to (y, x), so the top
        // left pixel stays put. The order matters: turning first would give case 7.
        return stored.mirrored(true, false).transformed(QTransform().rotate(270));
    case 6:
        return stored.transformed(quarterTurn);
    case 7: // transverse
        return stored.mirrored(true, false).transformed(quarterTurn);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

} // namespace Orvella
