// Bitmaps of every header, depth and compression read as Qt's own reader
// reads them; bombs that declare a huge picture cost what their thumbnail
// costs; damaged RLE data are refused.
#include "imaging/imageloader.h"

#include "common/memorybudget.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"
#include "support/loaderfixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The values are written as they stand into the header's 32-bit compression field. BitFields
// announces three channel masks and AlphaBitFields four.
enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

// The defaults describe a plain 24-bit, bottom-up file with a 40-byte header, so a case names only
// what differs. Designated initialisers must follow the order of these fields.
struct BmpLayout
{
    int header = 40;
    int bits = 24;
    quint32 compression = Rgb;
    // headersOf stores this as a negative height, which the 12-byte header has no room for. Use it
    // only with the longer headers and with uncompressed rows, since rleBmp writes its rows
    // bottom-up whatever this says.
    bool topDown = false;
    std::array<quint32, 4> masks {}; // red, green, blue, alpha
};

// Writes the low byte first, as bitmaps store numbers, whatever the host's byte order. Bytes of
// the value above the given count are dropped: 0x07e0 in two bytes is e0 07.
void put(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Overwrites bytes in place, in the same order as put, so the range must already exist in the
// array.
void putAt(QByteArray &out, qsizetype at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xff);
}

// A test palette: distinct colours, none grey.
std::vector<quint32> paletteOf(int colours)
{
    std::vector<quint32> palette;
    // Colours are 0xRRGGBB: index 0 is (11, 60, 200) and index 1 is (48, 151, 253). Since 37 is
    // odd, its multiples do not repeat modulo 256, so red alone tells up to 256 entries apart and
    // a wrong index shows as a wrong colour.
    for (int i = 0; i < colours; ++i)
        palette.push_back(quint32((i * 37 + 11) % 256) << 16 | quint32((i * 91 + 60) % 256) << 8
            | quint32((i * 53 + 200) % 256));
    return palette;
}

// Headers, palette and masks up to the pixel data, whose offset is filled in.
QByteArray headersOf(const BmpLayout &layout, int width, int height)
{
    QByteArray out("BM");
    put(out, 0, 4); // file size, filled in at the end
    put(out, 0, 4);
    put(out, 0, 4); // pixel offset
    put(out, quint32(layout.header), 4);
    // The 12-byte header holds 16-bit sizes and ends after the bit depth: it has no fields for
    // compression, masks or the number of colours.
    if (layout.header == 12) {
        put(out, quint32(width), 2);
        put(out, quint32(height), 2);
        put(out, 1, 2);
        put(out, quint32(layout.bits), 2);
    } else {
        put(out, quint32(width), 4);
        // A negative height, stored in two's complement, marks rows that run from the top down.
        put(out, quint32(layout.topDown ? -height : height), 4);
        put(out, 1, 2);
        put(out, quint32(layout.bits), 2);
        put(out, layout.compression, 4);
        put(out, 0, 4); // image size
        put(out, 2835, 4);
        put(out, 2835, 4);
        put(out, 0, 4); // colours used: all
        put(out, 0, 4);
        const bool masked = layout.compression == BitFields || layout.compression == AlphaBitFields;
        // Headers of 52 bytes and more hold the masks inside their own length, even when the
        // layout leaves them zero. After a 40-byte header they follow as extra bytes, and only if
        // the compression calls for them. The 64-byte header has other fields in that place, so it
        // is kept out here and padded below.
        if ((layout.header >= 52 && layout.header != 64) || (layout.header == 40 && masked)) {
            const int masks = layout.header >= 56 || layout.compression == AlphaBitFields ? 4 : 3;
            for (int i = 0; i < masks; ++i)
                put(out, layout.masks[std::size_t(i)], 4);
        }
        if (layout.header >= 108) {
            put(out, 0x73524742, 4); // 'sRGB'
            // Fills up to the 14-byte file header plus the declared length. For 108, 74 bytes are
            // written by now, so 48 zeros follow and the header ends at byte 122.
            out.append(QByteArray(14 + layout.header - out.size(), '\0'));
        } else if (layout.header == 64) {
            out.append(QByteArray(24, '\0'));
        }
    }
    // The table is full, matching the "all" of the colours-used field. Writing a colour's low
    // three bytes first gives blue, green, red; the 12-byte header's entries stop there, while the
    // others carry a fourth, zero byte.
    if (layout.bits <= 8)
        for (const quint32 colour : paletteOf(1 << layout.bits)) {
            put(out, colour, 3);
            if (layout.header != 12)
                out.append('\0');
        }
    // The offset is known only once masks and palette are in place: 54 for plain 24-bit, 54 + 1024
    // = 1078 for 8-bit with a 40-byte header.
    putAt(out, 10, quint32(out.size()), 4);
    return out;
}

// Sets the size field from the bytes present, so call it after the last append, and again if more
// is appended.
QByteArray finished(QByteArray file)
{
    putAt(file, 2, quint32(file.size()), 4);
    return file;
}

// A pixel's stored value at (x, y), y counted from the top.
using Pixels = std::function<quint32(int x, int y)>;

QByteArray uncompressedBmp(const BmpLayout &layout, int width, int height, const Pixels &pixel)
{
    QByteArray file = headersOf(layout, width, height);
    // Rows are padded to a multiple of four bytes. Thirteen 24-bit pixels are 312 bits: (312 + 31)
    // / 32 * 4 = 40 bytes, of which 39 hold pixels.
    const qsizetype stride = (qsizetype(width) * layout.bits + 31) / 32 * 4;
    for (int r = 0; r < height; ++r) {
        // The callback counts y from the top, so the first row stored in a bottom-up file is y =
        // height - 1.
        const int y = layout.topDown ? r : height - 1 - r;
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 value = pixel(x, y);
            if (layout.bits < 8) {
                const int perByte = 8 / layout.bits;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0; at 1 bit, x = 0 shifts by 7. The value must fit its depth, or it would
                // spill into its neighbour.
                const int shift = 8 - layout.bits * (x % perByte + 1);
                row[x / perByte] = char(uchar(row[x / perByte]) | value << shift);
            } else {
                putAt(row, qsizetype(x) * layout.bits / 8, value, layout.bits / 8);
            }
        }
        file += row;
    }
    return finished(file);
}

// RLE rows from the bottom up: runs where a value repeats, literal stretches
// elsewhere, an end of line after each row and the end of the bitmap.
QByteArray rleBmp(const BmpLayout &layout, int width, int height, const Pixels &index)
{
    QByteArray file = headersOf(layout, width, height);
    const bool four = layout.compression == Rle4;
    for (int r = 0; r < height; ++r) {
        const int y = height - 1 - r;
        int x = 0;
        while (x < width) {
            int run = 1;
            // The count is stored in one byte, so a run stops at 255 pixels.
            while (x + run < width && run < 255 && index(x + run, y) == index(x, y))
                ++run;
            // A literal needs at least three pixels, because after a zero byte the counts 0, 1 and
            // 2 mean end of line, end of bitmap and move. With one or two pixels left in the row,
            // runs are therefore written even where the length is 1.
            if (run >= 3 || width - x < 3) {
                // In RLE4 a run alternates two indices: here both the same.
                const quint32 v = index(x, y);
                file.append(char(run));
                file.append(char(four ? (v << 4 | v) : v));
                x += run;
                continue;
            }
            // The first test guarantees at least three pixels remain here. A literal may swallow
            // the start of a later run, which costs bytes but decodes to the same pixels.
            const int literal = std::min(width - x, 20);
            file.append('\0');
            file.append(char(literal));
            QByteArray bytes;
            for (int i = 0; i < literal; ++i) {
                const quint32 v = index(x + i, y);
                // RLE8 stores a byte for each index. RLE4 packs two, the first in the high half,
                // so an even i opens a byte and an odd i completes it.
                if (!four)
                    bytes.append(char(v));
                else if (i % 2 == 0)
                    bytes.append(char(v << 4));
                else
                    bytes[bytes.size() - 1] = char(uchar(bytes.back()) | v);
            }
            // Literal data are padded to an even number of bytes, which the count does not
            // include: 13 RLE4 pixels take 7 bytes and one of padding.
            if (bytes.size() % 2)
                bytes.append('\0');
            file += bytes;
            x += literal;
        }
        file.append('\0');
        file.append('\0');
    }
    file.append('\0');
    file.append('\1');
    return finished(file);
}

// Qt's decode with transparency on white, as every format's. Qt widens a
// channel of fewer than eight bits by shifting it (31 of 31 is 248); the
// reader scales it to the full range, as browsers do, and so is the
// reference here.
QImage qtReference(const QByteArray &file, std::array<int, 3> bits = { 8, 8, 8 })
{
    QImage image = QImage::fromData(file, "BMP");
    if (image.isNull())
        return image;
    // This format does not premultiply, so the colours reach the blending below unscaled by alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int a = qAlpha(p);
            auto onWhite = [a](int c, int channelBits) {
                const int maximum = (1 << channelBits) - 1;
                // The shift undoes Qt's widening, then the value is scaled with rounding. A 5-bit
                // 16 arrives as 128, returns to 16 and becomes (16 * 255 + 15) / 31 = 132. With
                // eight bits the value is unchanged.
                c = ((c >> (8 - channelBits)) * 255 + maximum / 2) / maximum;
                // Blends on white with rounding: black at alpha 128 gives (255 * 127 + 127) / 255
                // = 127.
                return (c * a + 255 * (255 - a) + 127) / 255;
            };
            out.setPixel(x, y,
                qRgb(onWhite(qRed(p), bits[0]), onWhite(qGreen(p), bits[1]),
                    onWhite(qBlue(p), bits[2])));
        }
    return out;
}

quint32 scrambled(int x, int y)
{
    // The unsigned products wrap around, which is well defined, and the result depends on x and y
    // alone. The same picture can therefore be built twice, once for the reader and once for Qt.
    return quint32(x * 2654435761u ^ y * 40503u ^ (x * y));
}

} // namespace

// Each case is written twice from one pixel function, once with the header under test and once
// with a header given to Qt, and the two decodes are compared.
TEST(BmpReader, EveryHeaderDepthAndCompressionReadsAsQtReadsIt)
{
    constexpr int W = 13, H = 7; // odd, so that rows carry padding
    const std::array<quint32, 4> rgb565 { 0xf800, 0x07e0, 0x001f, 0 };
    const std::array<quint32, 4> argb { 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000 };
    // The channels sit in unusual bytes, so a reader that ignored the masks would give wrong
    // colours. The cases using this write only three masks, so the alpha entry never reaches the
    // file and the low byte of each pixel is noise.
    const std::array<quint32, 4> bgra { 0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff };
    auto indices = [](int bits) {
        // The remainder keeps each index inside a palette of 1 << bits colours.
        return [bits](int x, int y) { return (scrambled(x, y) >> 3) % (1u << bits); };
    };
    auto values = [](int bits) {
        return [bits](int x, int y) {
            // Shifting a 32-bit one by 32 is undefined, so full-width values take their own
            // branch.
            return bits == 32 ? scrambled(x, y) * 7919u : scrambled(x, y) & ((1u << bits) - 1);
        };
    };
    // Alpha kept to a few levels, so that the comparison on white is fair.
    auto withAlpha = [](quint32 alphaMask) {
        return [alphaMask](int x, int y) {
            const quint32 a = std::array<quint32, 4> { 0, 255, 128, 255 }[(x + y) % 4];
            const quint32 colour = scrambled(x, y) * 7919u & ~alphaMask;
            // Dividing the mask by 255 gives the factor that moves alpha into place: 0xff000000 /
            // 255 is 0x01000000, so 128 becomes 0x80000000. This holds for a mask of eight
            // adjacent bits.
            return colour | (a * (alphaMask / 255) & alphaMask);
        };
    };
    const struct
    {
        const char *what;
        BmpLayout layout;
        Pixels pixels;
        int referenceHeader; // the header Qt is given, when it does not read this one
        // Qt's reference is rescaled by these widths, so the 555 and 565 cases must state theirs.
        std::array<int, 3> channelBits { 8, 8, 8 }; // red's, green's and blue's
    } cases[] = {
        { "OS/2 1-bit", { .header = 12, .bits = 1 }, indices(1), 12 },
        { "OS/2 4-bit", { .header = 12, .bits = 4 }, indices(4), 12 },
        { "OS/2 8-bit", { .header = 12, .bits = 8 }, indices(8), 12 },
        { "OS/2 24-bit", { .header = 12, .bits = 24 }, values(24), 12 },
        { "1-bit", { .bits = 1 }, indices(1), 40 },
        { "4-bit", { .bits = 4 }, indices(4), 40 },
        { "8-bit", { .bits = 8 }, indices(8), 40 },
        { "8-bit top-down", { .bits = 8, .topDown = true }, indices(8), 40 },
        { "16-bit 555", { .bits = 16 }, values(15), 40, { 5, 5, 5 } },
        { "16-bit 565 masks", { .bits = 16, .compression = BitFields, .masks = rgb565 }, values(16),
            40, { 5, 6, 5 } },
        { "24-bit", { .bits = 24 }, values(24), 40 },
        { "24-bit top-down", { .bits = 24, .topDown = true }, values(24), 40 },
        { "24-bit, rows repeated", { .bits = 24 },
            [](int x, int y) { return scrambled(x, y / 3) & 0xffffff; }, 40 },
        { "32-bit", { .bits = 32 }, values(32), 40 },
        { "32-bit masks", { .bits = 32, .compression = BitFields, .masks = bgra }, values(32), 40 },
        { "32-bit alpha masks", { .bits = 32, .compression = AlphaBitFields, .masks = argb },
            withAlpha(argb[3]), 108 },
        { "V2 16-bit 565", { .header = 52, .bits = 16, .compression = BitFields, .masks = rgb565 },
            values(16), 40, { 5, 6, 5 } },
        { "V2 32-bit masks", { .header = 52, .bits = 32, .compression = BitFields, .masks = bgra },
            values(32), 40 },
        { "V3 32-bit alpha", { .header = 56, .bits = 32, .compression = BitFields, .masks = argb },
            withAlpha(argb[3]), 108 },
        { "OS/2 2.x 8-bit", { .header = 64, .bits = 8 }, indices(8), 40 },
        { "V4 32-bit alpha", { .header = 108, .bits = 32, .compression = BitFields, .masks = argb },
            withAlpha(argb[3]), 108 },
        { "V5 24-bit", { .header = 124, .bits = 24 }, values(24), 124 },
        { "V5 32-bit alpha top-down",
            { .header = 124, .bits = 32, .compression = BitFields, .topDown = true, .masks = argb },
            withAlpha(argb[3]), 124 },
        { "RLE8", { .bits = 8, .compression = Rle8 }, indices(8), 40 },
        { "RLE8 in runs", { .bits = 8, .compression = Rle8 },
            [](int x, int y) { return quint32(x / 5 + y * 3); }, 40 },
        { "RLE8, rows repeated", { .bits = 8, .compression = Rle8 },
            [](int x, int y) { return (scrambled(x, y / 2) >> 3) % 256; }, 40 },
        { "RLE4", { .bits = 4, .compression = Rle4 }, indices(4), 40 },
        { "RLE4 in runs", { .bits = 4, .compression = Rle4 },
            [](int x, int y) { return quint32((x / 4 + y) % 16); }, 40 },
    };

    for (const auto &c : cases) {
        auto make = [&](BmpLayout layout) {
            return layout.compression == Rle8 || layout.compression == Rle4
                ? rleBmp(layout, W, H, c.pixels)
                : uncompressedBmp(layout, W, H, c.pixels);
        };
        BmpLayout referenceSpec = c.layout;
        referenceSpec.header = c.referenceHeader;
        // Headers of 56 bytes and more contain an alpha mask under BitFields too, so the reference
        // keeps its transparency after this change.
        if (c.referenceHeader != c.layout.header && c.layout.compression == AlphaBitFields)
            referenceSpec.compression = BitFields;
        const QImage reference = qtReference(make(referenceSpec), c.channelBits);
        // Without this, a file that Qt cannot read would leave nothing to compare with.
        ASSERT_FALSE(reference.isNull()) << c.what;
        const QByteArray file = make(c.layout);

        const Result<Picture> decoded = decodePictureBytes(file);

        ASSERT_TRUE(decoded) << c.what << ": " << qPrintable(failureText(decoded.error()));
        // One level of difference is allowed for rounding.
        EXPECT_LE(largestDifference(decoded->pixels(), reference), 1) << c.what;
    }
}

// Row order must not influence the reduction: both files hold the same picture, so their results
// must be identical, not merely close.
TEST(BmpReader, ABottomUpFileReducesAsItsTopDownTwin)
{
    // Rows in fours: the repeated ones are summed across once.
    const auto pixels
        = [](int x, int y) { return quint32(x) << 16 | quint32(y / 4 * 7) << 8 | 90; };
    // QSize division rounds to the nearest integer, so 200 × 131 becomes 67 × 44. As 131 is not a
    // multiple of four, the last group has three rows, and a bottom-up reader meets that short
    // group first.
    const DrawSizeRule third = [](QSize size) { return size / 3; };
    const QByteArray bottomUp = uncompressedBmp({ .bits = 24 }, 200, 131, pixels);
    const QByteArray topDown = uncompressedBmp({ .bits = 24, .topDown = true }, 200, 131, pixels);
    const QImage reference = qtReference(bottomUp).scaled(
        QSize(67, 44), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const Result<Picture> fromBottom = decodePictureBytes(bottomUp, third);
    const Result<Picture> fromTop = decodePictureBytes(topDown, third);

    ASSERT_TRUE(fromBottom && fromTop);
    EXPECT_EQ(fromBottom->pixels().size(), QSize(67, 44));
    EXPECT_EQ(fromBottom->pixels(), fromTop->pixels());
    EXPECT_LE(largestDifference(fromBottom->pixels(), reference), 2);
}

// A bitmap that declares 14000 × 14000 pixels, whole or as a few kilobytes of
// RLE, is reduced as it is read: its decoding fits in a few megabytes, where
// the whole picture would take 784 MB.
TEST(BmpReader, BombsAreReducedWithinAFewMegabytes)
{
    constexpr int Side = 14000;
    QByteArray oneBit = headersOf({ .bits = 1 }, Side, Side);
    // A row is 438 * 4 = 1752 bytes, so the pixel data come to about 24.5 MB. The byte 0x5a has as
    // many ones as zeros, which the colour check at the end relies on.
    const qsizetype stride = (Side + 31) / 32 * 4;
    oneBit += QByteArray(stride * Side, '\x5a');
    oneBit = finished(oneBit);

    // RLE8: a run across a row's first part, its end, then a move 254 rows down.
    QByteArray rle = headersOf({ .bits = 8, .compression = Rle8 }, Side, Side);
    // Each round covers 255 rows: the run, an end of line that steps down one, and a move of 0
    // across and 254 down. The 54 rounds end at row 13770, inside the picture. The explicit
    // lengths are needed because the byte strings contain zeros.
    for (int y = 0; y + 255 < Side; y += 255) {
        rle.append(char(255));
        rle.append(char(7));
        rle.append(QByteArray("\x00\x00\x00\x02\x00\xfe", 6));
    }
    rle.append(QByteArray("\x00\x01", 2));
    rle = finished(rle);
    ASSERT_LT(rle.size(), 4096);

    const QByteArray rleHeaders = headersOf({ .bits = 8, .compression = Rle8 }, Side, Side);
    const QByteArray background = finished(rleHeaders + QByteArray("\x00\x01", 2));

    for (const QByteArray &file : { oneBit, rle, background }) {
        // Each file gets a fresh budget of 4 MiB, so one decode cannot affect the next.
        MemoryBudget budget(4 * 1024 * 1024);
        const Result<Picture> decoded
            = decodePictureBytes(file, ThumbnailRule, DefaultMaxImagePixels, nullptr, &budget);

        ASSERT_TRUE(decoded) << qPrintable(failureText(decoded.error()));
        EXPECT_EQ(decoded->pixels().size(), QSize(120, 90));
        // The picture still reports the size the file declares, although its pixels are reduced.
        EXPECT_EQ(decoded->size(), QSize(Side, Side));
        // The decoded picture is still alive here, yet nothing may remain reserved.
        EXPECT_EQ(budget.inUse(), 0);
    }
    // Without its end marker, the same file is cut.
    const Result<Picture> endsAtOnce = decodePictureBytes(finished(rleHeaders), ThumbnailRule);
    ASSERT_FALSE(endsAtOnce);
    EXPECT_EQ(failureText(endsAtOnce.error()),
        QStringLiteral("The bitmap file ends before its last row."));

    // The one-bit bitmap averages its alternating bits to the middle of its two colours.
    const Result<Picture> grey = decodePictureBytes(oneBit, ThumbnailRule);
    const std::vector<quint32> palette = paletteOf(2);
    const QRgb middle = grey->pixels().pixel(60, 45);
    // The reds of the two colours are 11 and 48, so the expected mean is (11 + 48 + 1) / 2 = 30,
    // give or take one.
    EXPECT_LE(std::abs(qRed(middle) - int((palette[0] >> 16) + (palette[1] >> 16) + 1) / 2), 1);
}

// Data that stop or step outside the picture fail, while an explicit end of the bitmap may come at
// any row. Missing end markers are accepted once the last row is full.
TEST(BmpReader, RleDataThatBreakOffAreRefusedAndAnEarlyEndIsBackground)
{
    const BmpLayout layout { .bits = 8, .compression = Rle8 };
    const QByteArray header = headersOf(layout, 10, 4);
    // The data are for 10 × 4 pixels. A count of 0x0a fills a row exactly and 0x0b overruns it by
    // one; a move of 4 rows down from the first leaves the picture. In the last case three rows
    // have their end of line and the fourth is just a full run.
    const struct
    {
        const char *what;
        QByteArray data;
        bool accepted;
    } cases[] = {
        { "no data at all", QByteArray(), false },
        { "a row and nothing more", QByteArray("\x0a\x01\x00\x00", 4), false },
        { "a run past the row's end", QByteArray("\x0b\x01\x00\x01", 4), false },
        { "a literal past the row's end", QByteArray("\x00\x0b", 2) + QByteArray(12, '\1'), false },
        { "a move past the picture", QByteArray("\x00\x02\x00\x04\x00\x01", 6), false },
        { "a literal cut off", QByteArray("\x00\x08\x01\x02", 4), false },
        { "the end of the bitmap at once", QByteArray("\x00\x01", 2), true },
        { "a row, then the end of the bitmap", QByteArray("\x0a\x03\x00\x00\x00\x01", 6), true },
        { "every row, without the end marker",
            QByteArray("\x0a\x03\x00\x00\x0a\x03\x00\x00\x0a\x03\x00\x00\x0a\x03", 14), true },
    };

    for (const auto &c : cases) {
        const Result<Picture> decoded = decodePictureBytes(finished(header + c.data));

        ASSERT_EQ(decoded.ok(), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(failureText(decoded.error()),
                QStringLiteral("The bitmap file ends before its last row."))
                << c.what;
        }
    }
    // What the end marker leaves is the first colour; the row before it was kept.
    const Result<Picture> early
        = decodePictureBytes(finished(header + QByteArray("\x0a\x03\x00\x00\x00\x01", 6)));
    ASSERT_TRUE(early);
    const std::vector<quint32> palette = paletteOf(256);
    // The first row in the data is the bottom one, y = 3, and its run used index 3. The mask drops
    // the alpha byte, which palette entries do not have.
    EXPECT_EQ(early->pixels().pixel(0, 3) & 0xffffff, palette[3]);
    EXPECT_EQ(early->pixels().pixel(0, 0) & 0xffffff, palette[0]);
}

// Covers data that are too short for the declared size, and the limit on the number of pixels.
TEST(BmpReader, AnUncompressedBitmapCutOffOrTooLargeIsRefused)
{
    const QByteArray whole = uncompressedBmp({ .bits = 24 }, 30, 20, [](int, int) { return 5u; });
    // Both sides fit the 16-bit fields of this header. The 3000 bytes that follow do not fill even
    // two rows of 1752.
    const QByteArray os2Bomb
        = headersOf({ .header = 12, .bits = 1 }, 14000, 14000) + QByteArray(3000, '\x33');

    // A row here has 90 bytes of pixels and 2 of padding, so the byte cut off is only padding, and
    // the file is still refused.
    for (const QByteArray &cut : { whole.left(whole.size() - 1), finished(os2Bomb) }) {
        const Result<Picture> decoded = decodePictureBytes(cut, ThumbnailRule);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(failureText(decoded.error()),
            QStringLiteral("The bitmap file ends before its last row."));
    }
    // The picture has 30 * 20 = 600 pixels, so the limit is inclusive: 599 refuses it and 600 lets
    // it through.
    EXPECT_FALSE(decodePictureBytes(whole, ThumbnailRule, 599));
    EXPECT_TRUE(decodePictureBytes(whole, ThumbnailRule, 600));
}

// A PNG with the same pixels and profile serves as the reference for the bitmap.
TEST(BmpReader, AVersionFiveHeadersEmbeddedProfileIsAppliedAsAPngsIs)
{
    const QImage image = quadrants(16, 8);
    const QByteArray profile = adobeRgbProfile();
    QByteArray file = uncompressedBmp({ .header = 124, .bits = 24 }, 16, 8,
        [&](int x, int y) { return image.pixel(x, y) & 0xffffff; });
    constexpr qsizetype Header = 14;
    // Replaces the 'sRGB' that headersOf stored, so that the colour space field points to a
    // profile inside the file.
    putAt(file, Header + 56, 0x4d424544, 4); // 'MBED'
    // The profile's offset counts from the start of the info header, not of the file. It must be
    // taken before the profile is appended, while the file's size is still the place where the
    // profile will begin.
    putAt(file, Header + 112, quint32(file.size() - Header), 4);
    putAt(file, Header + 116, quint32(profile.size()), 4);
    file = finished(file + profile);
    const Result<Picture> png
        = decodePictureBytes(pngWithIccProfile(encodeWithQt(image, "png"), profile));
    const Result<Picture> plain = decodePictureBytes(encodeWithQt(image, "png"));

    const Result<Picture> bmp = decodePictureBytes(file);

    ASSERT_TRUE(bmp && png && plain);
    EXPECT_LE(largestDifference(bmp->pixels(), png->pixels()), 1);
    // Guards the comparison above: if both readers ignored the profile, their pictures would agree
    // as well.
    EXPECT_GT(largestDifference(bmp->pixels(), plain->pixels()), 5)
        << "the profile changes colours";
}

// Every prefix of a file is refused as cut (or, for RLE data missing only
// their end markers, read whole), never read past its end.
TEST(BmpReader, EveryCutOfAFileIsRefusedAsCut)
{
    // Values below 16 are valid indices for both the 4-bit and the 8-bit palettes.
    const auto pixels = [](int x, int y) { return (scrambled(x, y) >> 3) % 16; };
    const std::array<quint32, 4> argb { 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000 };
    const struct
    {
        const char *what;
        QByteArray file;
        bool rle;
    } cases[] = {
        { "OS/2 4-bit", uncompressedBmp({ .header = 12, .bits = 4 }, 9, 5, pixels), false },
        { "alpha masks after the header",
            uncompressedBmp(
                { .bits = 32, .compression = AlphaBitFields, .masks = argb }, 9, 5, pixels),
            false },
        { "V5 8-bit", uncompressedBmp({ .header = 124, .bits = 8 }, 9, 5, pixels), false },
        { "RLE8", rleBmp({ .bits = 8, .compression = Rle8 }, 9, 5, pixels), true },
        { "RLE4", rleBmp({ .bits = 4, .compression = Rle4 }, 9, 5, pixels), true },
    };

    for (const auto &c : cases) {
        // The whole file must decode first, or the refusals of its prefixes would prove nothing.
        ASSERT_TRUE(decodePictureBytes(c.file)) << c.what;
        for (qsizetype length = 2; length < c.file.size(); ++length) { // from "BM" on
            const Result<Picture> cut = decodePictureBytes(c.file.left(length));
            // Five bytes are one of padding, two for the last end of line and two for the end of
            // the bitmap. Success is allowed in this range but not required; a cut refused here
            // must still give the usual message.
            if (c.rle && cut && length >= c.file.size() - 5)
                continue; // a last literal's padding, the end-of-line and end markers
            ASSERT_FALSE(cut) << c.what << " cut to " << length;
            EXPECT_EQ(failureText(cut.error()),
                QStringLiteral("The bitmap file ends before its last row."))
                << c.what << " cut to " << length;
        }
    }
}
