#include "imaging/exiforientation.h"

#include <QTransform>

#include <cstring>

namespace Orvella {

namespace {

// Reads integers of a TIFF block in its declared byte order, refusing any
// read past its end.
class TiffReader
{
public:
    TiffReader(const uchar *data, qsizetype size, bool bigEndian)
        : m_data(data)
        , m_size(size)
        , m_bigEndian(bigEndian)
    { }

    bool u16(qsizetype at, quint32 &value) const
    {
        if (at < 0 || at + 2 > m_size)
            return false;
        const uchar *p = m_data + at;
        value = m_bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
        return true;
    }
    bool u32(qsizetype at, quint32 &value) const
    {
        if (at < 0 || at + 4 > m_size)
            return false;
        const uchar *p = m_data + at;
        value = m_bigEndian ? (quint32(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3])
                            : (quint32(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
        return true;
    }

private:
    const uchar *m_data;
    qsizetype m_size;
    bool m_bigEndian;
};

int orientationInTiff(const uchar *tiff, qsizetype size)
{
    if (size < 8)
        return 1;
    bool bigEndian;
    if (std::memcmp(tiff, "MM", 2) == 0)
        bigEndian = true;
    else if (std::memcmp(tiff, "II", 2) == 0)
        bigEndian = false;
    else
        return 1;
    const TiffReader reader(tiff, size, bigEndian);
    quint32 magic = 0, ifd = 0, count = 0;
    if (!reader.u16(2, magic) || magic != 42 || !reader.u32(4, ifd) || !reader.u16(ifd, count))
        return 1;
    constexpr quint32 OrientationTag = 0x0112;
    constexpr quint32 ShortType = 3;
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = qsizetype(ifd) + 2 + 12 * qsizetype(i);
        quint32 tag = 0, type = 0, value = 0;
        if (!reader.u16(entry, tag) || !reader.u16(entry + 2, type))
            return 1;
        if (tag != OrientationTag)
            continue;
        if (type != ShortType || !reader.u16(entry + 8, value) || value < 1 || value > 8)
            return 1;
        return int(value);
    }
    return 1;
}

} // namespace

int exifOrientation(const QByteArray &jpegData)
{
    const auto *data = reinterpret_cast<const uchar *>(jpegData.constData());
    const qsizetype size = jpegData.size();
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return 1;
    // Walk the marker segments up to the start of the image data; EXIF lives
    // in an APP1 segment near the front.
    qsizetype pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xff)
            return 1;
        const uchar marker = data[pos + 1];
        if (marker == 0xff) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xda || marker == 0xd9) // start of scan, end of image
            return 1;
        const qsizetype length = data[pos + 2] << 8 | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            return 1;
        const uchar *body = data + pos + 4;
        const qsizetype bodySize = length - 2;
        if (marker == 0xe1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0)
            return orientationInTiff(body + 6, bodySize - 6);
        pos += 2 + length;
    }
    return 1;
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
