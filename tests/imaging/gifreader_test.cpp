/*
 * Builds GIF files in memory with giflib's encoder and checks what the GIF row of the format table
 * makes of them. A test describes a file as a GifLayout, encodeGif turns it into bytes, and
 * readGifBytes hands them to the reader with a drawing size, a pixel limit and perhaps a memory
 * budget. The pixels are held against Qt's decode, an exact average of the full-size read, or the
 * palette entries that went in. Damaged files are cut from good ones at offsets that follow from
 * encodeGif's block order, so a change there must be matched in withImageData and
 * firstHalfOfBlocks.
 */
#include "common/memorybudget.h"
#include "imaging/imageformats.h"
#include "support/fixtures.h"

#include <QPainter>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

struct GifFrameLayout
{
    QRect area;
    // Takes coordinates within the frame, not the screen: (0, 0) is the top-left corner of `area`.
    // The result is cut to one byte and has to be an index into the colour map the frame uses.
    std::function<int(int x, int y)> index;
    bool interlaced = false;
    QList<QColor> localColours = {}; // none: the global ones
    // -1 is giflib's own value for no transparent colour, so encodeGif passes the field on
    // unchanged.
    int transparent = -1;
};

struct GifLayout
{
    QSize screen;
    QList<QColor> colours;
    QList<GifFrameLayout> frames;
    // An index into `colours`, not a colour.
    int background = 0;
};

// giflib's write callback. UserData is the pointer given to EGifOpen, here the byte array
// encodeGif returns; a result other than `count` would be taken as a failed write.
int appendBytes(GifFileType *gif, const GifByteType *bytes, int count)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), count);
    return count;
}

ColorMapObject *colourMap(const QList<QColor> &colours)
{
    // GifMakeMapObject takes only powers of two, as the format does, so the count is rounded up: 5
    // colours go 2, 4, 8, and the three entries left over stay black.
    int count = 2;
    while (count < colours.size())
        count *= 2;
    std::vector<GifColorType> entries(std::size_t(count), GifColorType { 0, 0, 0 });
    for (qsizetype i = 0; i < colours.size(); ++i)
        entries[std::size_t(i)] = { GifByteType(colours[i].red()), GifByteType(colours[i].green()),
            GifByteType(colours[i].blue()) };
    return GifMakeMapObject(count, entries.data());
}

// A GIF written by giflib's own encoder, each frame's rows in the order the
// file stores them.
QByteArray encodeGif(const GifLayout &layout)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendBytes, &error);
    // The graphics control extension belongs to GIF89a, and the version is written along with the
    // screen descriptor, so it has to be chosen before that.
    EGifSetGifVersion(gif, true);
    ColorMapObject *global = colourMap(layout.colours);
    EGifPutScreenDesc(
        gif, layout.screen.width(), layout.screen.height(), 8, layout.background, global);
    for (const GifFrameLayout &frame : layout.frames) {
        GraphicsControlBlock control {};
        control.DelayTime = 10;
        control.TransparentColor = frame.transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        // A null map makes the descriptor declare no local colours, and the frame's indices then
        // refer to the global map.
        ColorMapObject *local
            = frame.localColours.isEmpty() ? nullptr : colourMap(frame.localColours);
        const QRect &a = frame.area;
        EGifPutImageDesc(gif, a.left(), a.top(), a.width(), a.height(), frame.interlaced, local);
        std::vector<GifPixelType> line(std::size_t(a.width()));
        auto putRow = [&](int y) {
            for (int x = 0; x < a.width(); ++x)
                line[std::size_t(x)] = GifPixelType(frame.index(x, y));
            EGifPutLine(gif, line.data(), a.width());
        };
        if (frame.interlaced) {
            // The four passes of an interlaced GIF. The encoder writes rows as they come and does
            // not reorder them, so the order is made here: 10 rows go out as 0, 8, 4, 2, 6, 1, 3,
            // 5, 7, 9.
            for (const auto &[first, step] : { std::pair(0, 8), { 4, 8 }, { 2, 4 }, { 1, 2 } })
                for (int y = first; y < a.height(); y += step)
                    putRow(y);
        } else {
            for (int y = 0; y < a.height(); ++y)
                putRow(y);
        }
        // giflib works from its own copy of a map, so the one made here is still ours to free, as
        // `global` is below.
        GifFreeMapObject(local);
    }
    // Writes the trailer byte and releases `gif`; `bytes` is a complete file only after this.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return bytes;
}

// Eight colours fill a map of eight without padding, and pattern() yields exactly the indices 0 to
// 7.
const QList<QColor> Palette
    = { QColor(200, 30, 40), QColor(20, 160, 60), QColor(30, 40, 210), QColor(240, 220, 20),
          QColor(90, 90, 90), QColor(10, 200, 200), QColor(250, 130, 0), QColor(120, 0, 140) };

// The product makes a row differ from its neighbours, so rows put in the wrong place show up. At
// (5, 4) it gives 1 + 2 + 20 = 23, and 23 % 8 = 7.
int pattern(int x, int y)
{
    return (x / 3 + y / 2 + x * y) % 8;
}

// Four flat quadrants of the first four colours.
std::function<int(int, int)> quadrantsOf(QSize size)
{
    return [size](int x, int y) {
        return (x >= size.width() / 2 ? 1 : 0) + (y >= size.height() / 2 ? 2 : 0);
    };
}

// Calls the format's reader directly, without the loader. Data the table takes for another format
// come back as NotAPicture, so a test cannot pass through some other reader.
Result<Picture> readGifBytes(const QByteArray &data, const DrawSizeRule &drawSize = {},
    qint64 maxPixels = 300'000'000, MemoryBudget *memory = nullptr)
{
    const ImageFormat *format = imageFormatOf(data);
    if (!format || format->name != QStringLiteral("GIF"))
        return Error { .kind = Error::NotAPicture };
    return format->read(data, drawSize, maxPixels, nullptr, memory);
}

// Qt's decode, transparency onto white.
QImage qtDecodeOnWhite(const QByteArray &data)
{
    const QImage decoded = QImage::fromData(data, "gif");
    QImage onWhite(decoded.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so the drawing is finished
    // before the image is returned.
    QPainter(&onWhite).drawImage(0, 0, decoded);
    return onWhite;
}

DrawSizeRule within(int side)
{
    return [side](QSize full) { return full.scaled(side, side, Qt::KeepAspectRatio); };
}

TEST(GifReader, FirstFramesAreReadAsQtReadsThem)
{
    // 37 rows are no multiple of 8, so the interlaced passes end unevenly, with 5, 5, 9 and 18
    // rows.
    const QRect whole(0, 0, 40, 37);
    const struct
    {
        const char *what;
        GifLayout layout;
    } cases[] = {
        { "plain", { whole.size(), Palette, { { whole, pattern } } } },
        { "interlaced", { whole.size(), Palette, { { whole, pattern, true } } } },
        { "transparent", { whole.size(), Palette, { { whole, pattern, false, {}, 3 } } } },
        { "a local colour map",
            { whole.size(), { Qt::black, Qt::white },
                { { whole, pattern, false, { Palette.rbegin(), Palette.rend() } } } } },
        { "animated",
            { whole.size(), Palette,
                { { whole, pattern }, { whole, [](int, int) { return 5; } } } } },
        { "a frame inside a larger screen",
            { QSize(60, 50), Palette, { { QRect(12, 7, 30, 20), pattern } }, 2 } },
    };

    for (const auto &c : cases) {
        const QByteArray data = encodeGif(c.layout);
        const Result<Picture> read = readGifBytes(data);

        ASSERT_TRUE(read.ok()) << c.what;
        const QImage ours = read->pixels();
        const QImage qt = qtDecodeOnWhite(data);
        ASSERT_EQ(ours.size(), c.layout.screen) << c.what;
        ASSERT_EQ(qt.size(), c.layout.screen) << c.what;
        EXPECT_LE(largestDifference(ours, qt), 1) << c.what;
    }
}

TEST(GifReader, AFrameLargerThanItsScreenIsShownAtItsOwnSize)
{
    // Some programs write a 1 × 1 logical screen whatever the frame.
    const QSize frame(400, 300);
    const QByteArray data = encodeGif(
        { QSize(1, 1), Palette, { { QRect(QPoint(0, 0), frame), quadrantsOf(frame) } } });

    const Result<Picture> read = readGifBytes(data, within(40));

    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->size(), frame);
    const QImage &pixels = read->pixels();
    ASSERT_EQ(pixels.size(), QSize(40, 30));
    // Reduced by ten, the quadrants meet at x = 20 and y = 15. These points lie well inside them,
    // so each averages one flat colour and can be compared exactly.
    EXPECT_EQ(pixels.pixelColor(5, 5), Palette[0]);
    EXPECT_EQ(pixels.pixelColor(34, 5), Palette[1]);
    EXPECT_EQ(pixels.pixelColor(5, 24), Palette[2]);
    EXPECT_EQ(pixels.pixelColor(34, 24), Palette[3]);
}

TEST(GifReader, ReducedFramesAreTheSameInterlacedOrNot)
{
    // Reduced much, an interlaced frame is summed row by row in any order;
    // reduced little, its indices are kept whole first. Both must give what
    // the top-down rows give, on a screen larger than the frame.
    const QSize screen(97, 83);
    const QRect area(5, 9, 80, 71);
    // At 13 a pixel covers about 7.5 screen columns, at 90 about 1.1, which takes the reader down
    // both of those ways.
    for (const int side : { 13, 90 }) {
        const QByteArray plain = encodeGif({ screen, Palette, { { area, pattern } }, 4 });
        const QByteArray interlaced
            = encodeGif({ screen, Palette, { { area, pattern, true } }, 4 });
        const Result<Picture> fromPlain = readGifBytes(plain, within(side));
        const Result<Picture> fromInterlaced = readGifBytes(interlaced, within(side));
        const Result<Picture> full = readGifBytes(plain);

        ASSERT_TRUE(fromPlain.ok() && fromInterlaced.ok() && full.ok()) << side;
        EXPECT_EQ(fromPlain->pixels().width(), side);
        EXPECT_EQ(fromPlain->pixels(), fromInterlaced->pixels()) << side;
        EXPECT_LE(largestDifference(fromPlain->pixels(),
                      exactAreaAverage(full->pixels(), fromPlain->pixels().size())),
            1)
            << side;
        // Even at 13 × 11 this pixel covers just the first 7.5 rows or so, and the frame starts at
        // row 9.
        EXPECT_EQ(fromPlain->pixels().pixelColor(0, 0), Palette[4]) << side; // the background
    }
}

// A GIF of one frame whose image data are replaced by `blocks` (each a size
// byte and its bytes), then ended as a file must be.
QByteArray withImageData(const QByteArray &gif, const QByteArray &blocks)
{
    // giflib writes the screen, the global map, the control extension (8
    // bytes) and the descriptor (10), then the code size.
    const qsizetype start = 13 + 3 * (qsizetype(2) << (uchar(gif[10]) & 7)) + 8 + 10 + 1;
    // The zero byte is the empty block that closes image data and ';' is the trailer, so the file
    // is well formed except for the pixels it lacks.
    return gif.left(start) + blocks + QByteArray(1, '\0') + QByteArray(1, ';');
}

QByteArray firstHalfOfBlocks(const QByteArray &gif)
{
    // The same offset as in withImageData. The low three bits of byte 10 give the map's size: for
    // Palette they hold 2, so 2 << 2 = 8 entries take 24 bytes and the blocks start at 13 + 24 + 8
    // + 10 + 1 = 56.
    const qsizetype start = 13 + 3 * (qsizetype(2) << (uchar(gif[10]) & 7)) + 8 + 10 + 1;
    QList<QByteArray> blocks;
    for (qsizetype at = start; uchar(gif[at]) != 0; at += 1 + uchar(gif[at]))
        blocks.append(gif.mid(at, 1 + uchar(gif[at])));
    QByteArray half;
    // At least one block is kept, so the frame must fill two or more for anything to be missing.
    for (qsizetype i = 0; i < std::max<qsizetype>(1, blocks.size() / 2); ++i)
        half += blocks[i];
    return half;
}

TEST(GifReader, AFrameWhoseImageDataBreakOffIsRefusedAsDamaged)
{
    const QSize size(120, 90);
    const QByteArray whole
        = encodeGif({ size, Palette, { { QRect(QPoint(0, 0), size), pattern } } });
    // The undamaged file has to be readable, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(readGifBytes(whole).ok());
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        { "no image data", withImageData(whole, {}) },
        { "half its image data", withImageData(whole, firstHalfOfBlocks(whole)) },
        { "the file cut in its image data", whole.left(whole.size() / 2) },
    };

    for (const auto &c : cases) {
        const Result<Picture> read = readGifBytes(c.data);

        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().kind, Error::TruncatedGif) << c.what;
    }
}

TEST(GifReader, ABombOfAFewKilobytesCostsWhatItsThumbnailCosts)
{
    // 81 million pixels: under the 300 million allowed, but a byte of index for each would already
    // take 81 MB.
    const QSize size(9000, 9000);
    const QByteArray bomb = encodeGif(
        { size, Palette, { { QRect(QPoint(0, 0), size), [](int, int) { return 6; } } } });
    ASSERT_LT(bomb.size(), 200'000);

    // The decode reserves what it holds at its peak; a budget of 1 MB
    // refuses any decode that would hold more.
    MemoryBudget budget(1024 * 1024);
    const Result<Picture> read = readGifBytes(bomb, within(120), 300'000'000, &budget);

    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->size(), size);
    EXPECT_EQ(read->pixels().size(), QSize(120, 120));
    EXPECT_EQ(read->pixels().pixelColor(60, 60), Palette[6]);

    // The same file under a limit of 50 million pixels is refused for its size of 81 million.
    const Result<Picture> refused = readGifBytes(bomb, within(120), 50'000'000);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, Error::ImageTooLarge);
}

} // namespace
