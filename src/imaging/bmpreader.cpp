#include "imaging/areaaverage.h"
#include "imaging/decodedimage.h"
#include "imaging/filemetadata.h"
#include "imaging/imagelimits.h"
#include "imaging/picture.h"
#include "imaging/picturebuffer.h"
#include "imaging/pixelpool.h"

#include "common/memorybudget.h"
#include "common/result.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace Orvella {

Result<Picture> readBmp(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory);

namespace BmpReading {

constexpr qsizetype FileHeaderBytes = 14;

enum Compression : quint32 {
    Uncompressed = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

// One channel's mask: where its bits are and how many.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint32 maximum = 0; // the mask's value shifted down

    explicit Channel(quint32 m = 0)
        : mask(m)
    {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        maximum = mask >> shift;
    }

    uchar of(quint32 pixel) const
    {
        if (maximum == 0)
            return 0;
        const quint32 value = (pixel & mask) >> shift;
        return uchar((quint64(value) * 255 + maximum / 2) / maximum);
    }
};

// What the headers say, checked against the file's length.
struct BmpLayout
{
    qint64 width = 0;
    qint64 height = 0;
    bool bottomUp = true;
    int bitsPerPixel = 0;
    quint32 compression = Uncompressed;
    qsizetype pixelOffset = 0;
    Channel red, green, blue, alpha;
    std::vector<quint32> palette; // 0xRRGGBB
    QByteArray iccProfile;

    qint64 stride() const { return (width * bitsPerPixel + 31) / 32 * 4; }
    bool rle() const { return compression == Rle8 || compression == Rle4; }
};

quint32 le(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | uchar(data[at + i]);
    return value;
}

// The headers, or why the file cannot be read. The palette and the masks
// after a short header count as header: a file ending in them is cut.
Result<BmpLayout> layoutOf(const QByteArray &data)
{
    BmpLayout layout;
    if (data.size() < FileHeaderBytes + 4)
        return Error { .kind = Error::TruncatedBitmap };
    const quint32 headerBytes = le(data, FileHeaderBytes, 4);
    const bool core = headerBytes == 12; // the old OS/2 header: 16-bit sizes, 3-byte palette
    const bool os2 = headerBytes == 16 || headerBytes == 64;
    if (!core && !os2 && headerBytes != 40 && headerBytes != 52 && headerBytes != 56
        && headerBytes != 108 && headerBytes != 124)
        return Error { .kind = Error::NotAPicture };
    if (data.size() < FileHeaderBytes + qsizetype(headerBytes))
        return Error { .kind = Error::TruncatedBitmap };
    const qsizetype at = FileHeaderBytes;
    layout.pixelOffset = qsizetype(le(data, 10, 4));
    int planes = 1;
    if (core) {
        layout.width = le(data, at + 4, 2);
        layout.height = le(data, at + 6, 2);
        planes = int(le(data, at + 8, 2));
        layout.bitsPerPixel = int(le(data, at + 10, 2));
    } else {
        layout.width = qint32(le(data, at + 4, 4));
        layout.height = qint32(le(data, at + 8, 4));
        planes = int(le(data, at + 12, 2));
        layout.bitsPerPixel = int(le(data, at + 14, 2));
        layout.compression = headerBytes == 16 ? Uncompressed : le(data, at + 16, 4);
    }
    if (layout.height < 0) {
        layout.height = -layout.height;
        layout.bottomUp = false;
    }
    if (layout.width <= 0 || layout.height == 0)
        return Error { .kind = Error::NoPixels };
    if (layout.height > INT_MAX) // only -2³¹ is, and no picture has that many rows
        return Error { .kind = Error::NotAPicture };
    const int bits = layout.bitsPerPixel;
    if (planes != 1
        || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Error { .kind = Error::NotAPicture };
    // An OS/2 header's codes 3 and 4 are Huffman and 24-bit RLE, not masks.
    const quint32 compression = layout.compression;
    const bool masked = !os2 && (compression == BitFields || compression == AlphaBitFields);
    const bool fits = compression == Uncompressed || (compression == Rle8 && bits == 8)
        || (compression == Rle4 && bits == 4) || (masked && (bits == 16 || bits == 32));
    if (!fits)
        return Error { .kind = Error::NotAPicture };
    // RLE runs from the bottom row up only: a top-down one is read as it comes.

    qsizetype next = FileHeaderBytes + headerBytes;
    if (masked) {
        qsizetype masksAt = at + 40;
        if (headerBytes == 40) { // the masks follow the header
            masksAt = next;
            next += compression == AlphaBitFields ? 16 : 12;
            if (data.size() < next)
                return Error { .kind = Error::TruncatedBitmap };
        }
        layout.red = Channel(le(data, masksAt, 4));
        layout.green = Channel(le(data, masksAt + 4, 4));
        layout.blue = Channel(le(data, masksAt + 8, 4));
        if (headerBytes >= 56 || (headerBytes == 40 && compression == AlphaBitFields))
            layout.alpha = Channel(le(data, masksAt + 12, 4));
    } else if (bits == 16) {
        layout.red = Channel(0x7c00);
        layout.green = Channel(0x03e0);
        layout.blue = Channel(0x001f);
    } else if (bits >= 24) {
        layout.red = Channel(0xff0000);
        layout.green = Channel(0x00ff00);
        layout.blue = Channel(0x0000ff);
        // A 32-bit file's fourth byte is padding, unless a newer header
        // says it is alpha.
        if (bits == 32 && !os2 && headerBytes >= 56 && le(data, at + 52, 4) == 0xff000000)
            layout.alpha = Channel(0xff000000);
    }

    if (bits <= 8) {
        const quint32 used = core || headerBytes == 16 ? 0 : le(data, at + 32, 4);
        const qsizetype colours
            = std::min<qsizetype>(used == 0 ? qsizetype(1) << bits : qsizetype(used), 256);
        const int entryBytes = core ? 3 : 4;
        if (data.size() < next + colours * entryBytes)
            return Error { .kind = Error::TruncatedBitmap };
        layout.palette.resize(std::size_t(qsizetype(1) << bits), 0);
        for (qsizetype i = 0; i < std::min<qsizetype>(colours, qsizetype(layout.palette.size()));
             ++i)
            layout.palette[std::size_t(i)] = le(data, next + i * entryBytes, 3);
    }

    // A V5 header's own profile: its offset counts from the header.
    constexpr quint32 Embedded = 0x4d424544; // 'MBED'
    if (headerBytes == 124 && le(data, at + 56, 4) == Embedded) {
        const qint64 offset = qint64(at) + le(data, at + 112, 4);
        const qint64 size = le(data, at + 116, 4);
        if (size > 0 && size <= MaxIccProfileBytes && offset + size <= data.size())
            layout.iccProfile = data.mid(qsizetype(offset), qsizetype(size));
    }
    return layout;
}

// Hands the stored rows, in the file's order, to `take` as opaque or
// transparent RGBA, saying whether a row is the same as the one before;
// false when the data are cut or damaged.
class RowReader
{
public:
    explicit RowReader(const BmpLayout &layout)
        : m_layout(layout)
        , m_rgba(std::size_t(layout.width) * 4)
    {
        if (layout.rle()) {
            m_indices.resize(std::size_t(layout.width));
            m_previous.resize(std::size_t(layout.width));
        }
    }

    template<typename Take> bool read(const QByteArray &data, Take take)
    {
        if (m_layout.rle())
            return readRle(data, take);
        const qint64 stride = m_layout.stride();
        const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
        const std::size_t used = std::size_t((m_layout.width * m_layout.bitsPerPixel + 7) / 8);
        for (qint64 y = 0; y < m_layout.height; ++y) {
            const uchar *row = bytes + m_layout.pixelOffset + y * stride;
            const bool same = y > 0 && std::memcmp(row, row - stride, used) == 0;
            if (!same)
                convert(row);
            take(m_rgba.data(), int(y), same);
        }
        return true;
    }

private:
    void putColour(qint64 x, quint32 rgb, uchar a = 255)
    {
        uchar *p = m_rgba.data() + x * 4;
        p[0] = uchar(rgb >> 16);
        p[1] = uchar(rgb >> 8);
        p[2] = uchar(rgb);
        p[3] = a;
    }

    void convert(const uchar *row)
    {
        const qint64 width = m_layout.width;
        const int bits = m_layout.bitsPerPixel;
        const std::vector<quint32> &palette = m_layout.palette;
        if (bits <= 8) {
            // Byte by byte, its pixels from the highest bits down.
            const quint32 mask = (1u << bits) - 1;
            for (qint64 x = 0, at = 0; x < width; ++at) {
                const uint byte = row[at];
                for (int shift = 8 - bits; shift >= 0 && x < width; shift -= bits)
                    putColour(x++, palette[(byte >> shift) & mask]);
            }
            return;
        }
        if (bits == 24 && m_layout.compression == Uncompressed) {
            for (qint64 x = 0; x < width; ++x) {
                const uchar *p = row + x * 3;
                putColour(x, quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0]);
            }
            return;
        }
        const int bytes = bits / 8;
        for (qint64 x = 0; x < width; ++x) {
            quint32 pixel = 0;
            for (int i = bytes - 1; i >= 0; --i)
                pixel = pixel << 8 | row[x * bytes + i];
            uchar *p = m_rgba.data() + x * 4;
            p[0] = m_layout.red.of(pixel);
            p[1] = m_layout.green.of(pixel);
            p[2] = m_layout.blue.of(pixel);
            p[3] = m_layout.alpha.mask ? m_layout.alpha.of(pixel) : 255;
        }
    }

    template<typename Take> void emitRow(int y, Take &take)
    {
        const bool same = y > 0 && m_indices == m_previous;
        if (!same)
            for (qint64 x = 0; x < m_layout.width; ++x)
                putColour(x, m_layout.palette[m_indices[std::size_t(x)]]);
        take(m_rgba.data(), y, same);
        std::swap(m_indices, m_previous);
        std::fill(m_indices.begin(), m_indices.end(), 0);
    }

    // Scanline by scanline, in the file's order. An end-of-bitmap marker
    // leaves the rest as the first colour, as encoders mean it; data that
    // run out before the last row, a run past a row's end or a move past
    // the picture is damage.
    template<typename Take> bool readRle(const QByteArray &data, Take &take)
    {
        const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
        const qsizetype end = data.size();
        const bool four = m_layout.compression == Rle4;
        const qint64 width = m_layout.width;
        const qint64 height = m_layout.height;
        qsizetype at = m_layout.pixelOffset;
        qint64 x = 0;
        qint64 y = 0;
        auto finishRows = [&] {
            for (; y < height; ++y)
                emitRow(int(y), take);
        };
        while (y < height) {
            if (at + 2 > end) {
                // The last row filled to its end is a whole picture.
                if (y == height - 1 && x == width) {
                    finishRows();
                    return true;
                }
                return false;
            }
            const uchar count = bytes[at];
            const uchar value = bytes[at + 1];
            at += 2;
            if (count > 0) {
                if (x + count > width)
                    return false;
                for (int i = 0; i < count; ++i)
                    m_indices[std::size_t(x++)]
                        = four ? uchar(i % 2 == 0 ? value >> 4 : value & 15) : value;
                continue;
            }
            switch (value) {
            case 0: // end of line
                emitRow(int(y++), take);
                x = 0;
                break;
            case 1: // end of bitmap
                finishRows();
                return true;
            case 2: { // a move right and down
                if (at + 2 > end)
                    return false;
                const qint64 dx = bytes[at];
                const qint64 dy = bytes[at + 1];
                at += 2;
                if (x + dx > width || y + dy >= height)
                    return false;
                for (qint64 i = 0; i < dy; ++i)
                    emitRow(int(y++), take);
                x += dx;
                break;
            }
            default: { // `value` indices as they are, padded to two bytes
                const qsizetype length = four ? (value + 1) / 2 : value;
                if (x + value > width || at + length > end)
                    return false;
                for (int i = 0; i < value; ++i) {
                    const uchar b = bytes[at + (four ? i / 2 : i)];
                    m_indices[std::size_t(x++)] = four ? uchar(i % 2 == 0 ? b >> 4 : b & 15) : b;
                }
                at += (length + 1) / 2 * 2;
                break;
            }
            }
        }
        return true;
    }

    const BmpLayout &m_layout;
    std::vector<uchar> m_rgba;
    std::vector<uchar> m_indices;
    std::vector<uchar> m_previous; // the row before, as emitted
};

// The most a decode holds at once: the picture handed back, one decoded row
// (and its indices), the area average's two rows of sums and column table,
// and the row the picture is turned over with.
qint64 bmpDecodeBytes(const BmpLayout &layout, QSize target)
{
    const qint64 picture = qint64(target.width()) * target.height() * 4;
    const qint64 row = layout.width * 5 + qint64(target.width()) * 4;
    const qint64 average
        = qint64(target.width()) * (3 * AreaAverage::TargetPixelSumBytes + 4 * sizeof(qint64));
    return picture + row + average;
}

// Turns the picture upside down in place: the rows of a bottom-up file were
// reduced in the file's order, and the area average of a flipped picture is
// the flipped average.
void flipRows(QImage &picture)
{
    const qsizetype bytes = picture.bytesPerLine();
    std::vector<uchar> spare(static_cast<std::size_t>(bytes));
    for (int top = 0, bottom = picture.height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), picture.scanLine(top), std::size_t(bytes));
        std::memcpy(picture.scanLine(top), picture.constScanLine(bottom), std::size_t(bytes));
        std::memcpy(picture.scanLine(bottom), spare.data(), std::size_t(bytes));
    }
}

} // namespace BmpReading

// A reader of its own: rows are converted one at a time and area-averaged to
// the drawn size as they come, so a large bitmap, or a small RLE file that
// expands to one, costs what its thumbnail costs.
Result<Picture> readBmp(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *, MemoryBudget *memory)
{
    using namespace BmpReading;
    const Result<BmpLayout> read = layoutOf(data);
    if (!read)
        return read.error();
    const BmpLayout &layout = *read;
    const qint64 limit = std::min(maxPixels, MaxAveragedPixels);
    if (layout.width > limit || layout.height > limit || layout.width * layout.height > limit) {
        const QSize declared(int(std::min<qint64>(layout.width, INT_MAX)),
            int(std::min<qint64>(layout.height, INT_MAX)));
        return tooLargeImage(declared, limit);
    }
    const QSize fullSize(int(layout.width), int(layout.height));
    QSize target = fullSize;
    if (drawSize)
        target = drawSize(fullSize).boundedTo(fullSize).expandedTo(QSize(1, 1));
    if (qint64(target.width()) * target.height() > PictureBuffer::MaxPixels)
        return tooLargeImage(fullSize, PictureBuffer::MaxPixels);
    // Uncompressed rows are where the header says: a file too short for them is cut.
    if (!layout.rle()) {
        const qint64 available = qint64(data.size()) - layout.pixelOffset;
        if (available < 0 || layout.height > available / layout.stride())
            return Error { .kind = Error::TruncatedBitmap };
    } else if (layout.pixelOffset >= data.size()) {
        return Error { .kind = Error::TruncatedBitmap };
    }

    Result<ReducedPicture> reduced = reducedPicture(memory, fullSize, target,
        bmpDecodeBytes(layout, target), qint64(target.width()) * target.height() * 4);
    if (!reduced)
        return reduced.error();
    QImage &picture = reduced.value().picture;
    {
        AreaAverage average(picture, fullSize, false);
        RowReader rows(layout);
        // Rows like the one before (a bomb's, or a flat background's) are
        // averaged across once.
        const bool whole = rows.read(data, [&](const uchar *row, int y, bool same) {
            if (same)
                average.addAgain(y);
            else
                average.add<Rgba8Pixel>(row, y, 0, 1);
        });
        if (!whole)
            return Error { .kind = Error::TruncatedBitmap };
        average.finish();
    }
    if (layout.bottomUp)
        flipRows(picture);
    return finishedPicture(picture, fullSize, layout.iccProfile, drawSize);
}

} // namespace Orvella
