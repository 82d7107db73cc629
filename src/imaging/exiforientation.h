#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>

#include <optional>

namespace Orvella {

// The EXIF orientation of a JPEG file (1..8, as cameras write it); 1, "upright
// as stored", when the file has none or it cannot be read.
int exifOrientation(const QByteArray &jpegData);

// Reads integers of a TIFF block in its declared byte order, refusing any
// read past its end.
class TiffReader
{
public:
    TiffReader() = default;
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
    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_bigEndian = false;
};

// A tag's value in the first IFD of a TIFF block (a TIFF file, or an EXIF
// block): its type, its count and where its bytes begin, inside the block.
struct TiffValue
{
    quint32 type = 0;
    quint32 count = 0;
    qsizetype at = 0;
    TiffReader reader;
};
std::optional<TiffValue> firstIfdTag(const uchar *tiff, qsizetype size, quint32 tag);
// The same in the IFD at offset `ifd` of the block.
std::optional<TiffValue> ifdTag(const uchar *tiff, qsizetype size, quint32 ifd, quint32 tag);

// The EXIF block (a TIFF header and its IFDs) of a JPEG file's APP1 segment,
// sharing the file's bytes; empty when it has none.
QByteArray jpegExifBlock(const QByteArray &jpegData);

// When the photo was taken, as an EXIF block says (DateTimeOriginal, in the
// camera's local time); not valid when it does not say.
QDateTime exifDateTakenOfTiff(const uchar *tiff, qsizetype size);

// The orientation in an EXIF block (a TIFF header and its first IFD, as
// EXIF stores it); 1 when it has none.
int exifOrientationOfTiff(const uchar *tiff, qsizetype size);

// Orientations 5 to 8 turn the picture a quarter, swapping width and height.
bool swapsSides(int orientation);
QSize orientedSize(QSize stored, int orientation);

// The stored image turned and mirrored so that it shows upright.
QImage applyOrientation(const QImage &stored, int orientation);

} // namespace Orvella
