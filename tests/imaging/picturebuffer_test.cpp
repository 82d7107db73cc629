/*
 * Exercises PictureBuffer and the free functions that resize, draw on, read and save it. Most
 * tests start from a buffer whose pixels encode their own coordinates, carry out one operation,
 * and then compare each pixel with a value worked out from its position, so a shift or a wrong
 * clip shows at once. The later tests turn to sharing: pictures and buffers may hold the same
 * pixels, and drawing on one must leave the others unchanged.
 */
#include "imaging/picturebuffer.h"

#include "imaging/imageloader.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Its blue of 70 differs from the 7 of coordinateBuffer, so background can never be mistaken for a
// copied pixel.
constexpr RgbColor Grey = rgb(50, 60, 70);

// A W × H buffer whose pixel (x, y) is rgb(x, y, 7): every pixel tells where it came from.
PictureBuffer coordinateBuffer(int width, int height, RgbColor backColour = Grey)
{
    PictureBuffer buffer(backColour);
    // The coordinates become channel values, so sides of up to 256 fit. The largest buffer made
    // here is 100 × 80.
    EXPECT_TRUE(ResizeBuffer(buffer, width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WritePixel(buffer, x, y, rgb(x, y, 7));
    return buffer;
}

} // namespace

TEST(PictureBuffer, ReadingOutsideGivesMinusOneWhichSplitsIntoPureRed)
{
    const PictureBuffer buffer = coordinateBuffer(6, 4);

    // One step beyond the right, bottom, left and top edges, then beyond the corner. The first
    // element names std::pair because the type of the list is deduced from it.
    for (auto [x, y] : { std::pair { 6, 0 }, { 0, 4 }, { -1, 0 }, { 0, -1 }, { 6, 4 } }) {
        const RgbColor c = ReadPixel(buffer, x, y);
        // Masking the bits of -1 would give 255 in each channel, which is white; the three split
        // functions give 255, 0, 0 instead.
        EXPECT_EQ(c, -1) << x << "," << y;
        EXPECT_EQ(redOf(c), 255);
        EXPECT_EQ(greenOf(c), 0);
        EXPECT_EQ(blueOf(c), 0);
    }
    EXPECT_EQ(ReadPixel(buffer, 5, 3), rgb(5, 3, 7));
}

TEST(PictureBuffer, WritingOutsideChangesNothing)
{
    PictureBuffer buffer = coordinateBuffer(6, 4);
    // The whole picture is compared afterwards, so a write that ran over into a neighbouring row,
    // such as (6, 0) landing on (0, 1), would show as well.
    const Picture before = TakeImage(buffer);

    for (auto [x, y] : { std::pair { -1, 0 }, { 6, 0 }, { 0, 4 }, { 0, -1 } })
        WritePixel(buffer, x, y, rgb(1, 2, 3));

    EXPECT_EQ(TakeImage(buffer), before);
}

TEST(PictureBuffer, GrowingKeepsThePixelsAndFillsNewAreaWithTheBackground)
{
    PictureBuffer buffer = coordinateBuffer(100, 80);

    ASSERT_TRUE(ResizeBuffer(buffer, 102, 82));

    EXPECT_EQ(buffer.size(), QSize(102, 82));
    for (int y = 0; y < 82; ++y) {
        for (int x = 0; x < 102; ++x) {
            // The old 100 × 80 area keeps its place at the top left; the two new columns and two
            // new rows are grey.
            const RgbColor expected = x < 100 && y < 80 ? rgb(x, y, 7) : Grey;
            ASSERT_EQ(ReadPixel(buffer, x, y), expected) << x << "," << y;
        }
    }
}

TEST(PictureBuffer, ShrinkingCutsRightAndBottomAndBadSizesAreRefused)
{
    PictureBuffer buffer = coordinateBuffer(10, 8);

    ASSERT_TRUE(ResizeBuffer(buffer, 4, 3));
    EXPECT_FALSE(ResizeBuffer(buffer, -1, 3));
    // 65536 × 65536 is 2^32 pixels, which wraps to 0 in 32 bits, so a size check on a 32-bit
    // product would let it through. Both refusals must leave the 4 × 3 buffer as it was.
    EXPECT_FALSE(ResizeBuffer(buffer, 1 << 16, 1 << 16));

    EXPECT_EQ(buffer.size(), QSize(4, 3));
    EXPECT_EQ(ReadPixel(buffer, 3, 2), rgb(3, 2, 7));
}

TEST(PictureBuffer, SetPictureWithAutoSizeTakesThePictureAndDropsEarlierDrawing)
{
    // Larger than the picture to come, so drawing that survived would have room to show.
    PictureBuffer buffer = coordinateBuffer(20, 20);
    buffer.setAutoSize(true);
    const Picture picture(gradientImage(7, 5));

    SetPicture(buffer, picture);

    EXPECT_EQ(buffer.size(), QSize(7, 5));
    EXPECT_EQ(TakeImage(buffer), picture);
    // The picture becomes the background too, not only the visible surface.
    EXPECT_EQ(buffer.background(), picture);
}

TEST(PictureBuffer, SetPictureWithoutAutoSizeKeepsTheSizeAndShowsTheBackgroundBeside)
{
    PictureBuffer buffer = coordinateBuffer(10, 4);
    // Narrower and taller than the buffer, so one call shows both the uncovered columns 6 to 9 and
    // the rows cut off from 4 on.
    const PictureBuffer source = coordinateBuffer(6, 8);

    SetPicture(buffer, TakeImage(source));

    EXPECT_EQ(buffer.size(), QSize(10, 4));
    EXPECT_EQ(ReadPixel(buffer, 5, 3), rgb(5, 3, 7)); // the picture, cut at the bottom
    EXPECT_EQ(ReadPixel(buffer, 6, 0), Grey); // beside it, the background colour
}

TEST(PictureBuffer, InvertingTwiceRestoresAndOnceTouchesOnlyTheRectangle)
{
    PictureBuffer buffer = coordinateBuffer(8, 6);
    const Picture original = TakeImage(buffer);
    const Picture sizeOnly(QImage(3, 2, PixelFormat)); // its pixels are never read

    // DestinationInvert takes only the width and height from the picture: the 3 × 2 area at (2, 1)
    // covers columns 2 to 4 and rows 1 and 2.
    DrawPicture(buffer, sizeOnly, 2, 1, DrawOperation::DestinationInvert);

    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // Each channel becomes 255 minus itself: (2, 1) goes from (2, 1, 7) to (253, 254,
            // 248).
            const RgbColor expected = inside ? rgb(255 - x, 255 - y, 248) : rgb(x, y, 7);
            ASSERT_EQ(ReadPixel(buffer, x, y), expected) << x << "," << y;
        }
    }
    DrawPicture(buffer, sizeOnly, 2, 1, DrawOperation::DestinationInvert);
    EXPECT_EQ(TakeImage(buffer), original);
}

TEST(PictureBuffer, CopyIsClippedAtEveryEdge)
{
    PictureBuffer buffer = coordinateBuffer(5, 5, Grey);
    // Filling with the background colour wipes the coordinates, so whatever is not grey afterwards
    // came from the copy.
    ClearBuffer(buffer);
    const PictureBuffer source = coordinateBuffer(4, 4);

    DrawPicture(buffer, TakeImage(source), -2, 3);

    // Source pixel (sx, sy) lands at (sx - 2, sy + 3); only sx >= 2 and sy <= 1 fall inside.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Solved for the target: the source column x + 2 must stay below 4 and the source row
            // y - 3 must not be negative. The pixel at (0, 3), for example, shows source pixel (2,
            // 0).
            const bool covered = x < 2 && y >= 3;
            const RgbColor expected = covered ? rgb(x + 2, y - 3, 7) : Grey;
            ASSERT_EQ(ReadPixel(buffer, x, y), expected) << x << "," << y;
        }
    }
}

TEST(PictureBuffer, SourceRectangleAndScalingAverageAreasInsteadOfPickingPixels)
{
    QImage stripes(4, 1, PixelFormat);
    for (int x = 0; x < 4; ++x)
        stripes.setPixelColor(x, 0, x % 2 ? Qt::white : Qt::black);
    PictureBuffer buffer(Grey);
    ResizeBuffer(buffer, 3, 1);

    // Each target pixel covers one black and one white column, whose mean is 127.5; picking a
    // single column would give 0 or 255.
    DrawPicture(buffer, Picture(stripes), 0, 0, 2, 1); // 4 → 2 wide
    // The arguments after the target rectangle select column 1 of the source. The exact white
    // expected below means that its black neighbours are not blended in.
    DrawPicture(buffer, Picture(stripes), 2, 0, 1, 1, 1, 0, 1, 1); // the white pixel alone

    for (int x = 0; x < 2; ++x)
        EXPECT_LE(channelDistance(QColor(128, 128, 128), ReadPixel(buffer, x, 0)), 2) << x;
    EXPECT_EQ(ReadPixel(buffer, 2, 0), rgb(255, 255, 255));
}

TEST(PictureBuffer, APictureStoredReducedStillDrawsAtItsFullSize)
{
    const QImage stored = quadrantImage(8, 6, Qt::red, Qt::green, Qt::blue, Qt::white);
    // Eight by six stored pixels stand for 80 × 60, so each covers a 10 × 10 area: (10, 10) falls
    // on stored pixel (1, 1) and (70, 50) on (7, 5).
    const Picture picture(stored, QSize(80, 60));
    PictureBuffer buffer(Grey, true);

    SetPicture(buffer, picture);

    EXPECT_EQ(buffer.size(), QSize(80, 60));
    EXPECT_EQ(ReadPixel(buffer, 10, 10), rgb(255, 0, 0));
    EXPECT_EQ(ReadPixel(buffer, 70, 50), rgb(255, 255, 255));
}

TEST(PictureBuffer, LinesCoverBothEndsAndAreClipped)
{
    PictureBuffer buffer(Grey);
    ResizeBuffer(buffer, 6, 4);
    ClearBuffer(buffer);
    constexpr RgbColor Ink = rgb(90, 27, 20);

    DrawLine(buffer, 0, 1, 6, 1, Ink); // a whole row and one pixel beyond
    DrawLine(buffer, 2, -3, 2, 10, Ink); // a column, starting and ending outside
    DrawLine(buffer, 0, 3, 3, 0, Ink); // a diagonal

    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The diagonal runs through (0, 3), (1, 2), (2, 1) and (3, 0), with both end points
            // inked. The parts of the other two lines that lie outside are dropped without moving
            // the rest.
            const bool inked = y == 1 || x == 2 || x + y == 3;
            ASSERT_EQ(ReadPixel(buffer, x, y), inked ? Ink : Grey) << x << "," << y;
        }
    }
}

TEST(PictureBuffer, TextInksOnlyItsStrokesAndMovesToTheNextLine)
{
    constexpr RgbColor Paper = rgb(250, 240, 200);
    PictureBuffer strip(Paper);
    ResizeBuffer(strip, 200, 40);
    ClearBuffer(strip);
    strip.setForeColor(rgb(0, 0, 0));
    // Neither coordinate is zero, so the checks on the position afterwards can tell a return to
    // the left edge from a position that never changed.
    strip.setTextPosition(QPoint(5, 7));

    DrawText(strip, QStringLiteral("IMG_0001, 13/12/2026"));

    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const RgbColor c = ReadPixel(strip, x, y);
            // Only pure paper and pure ink may occur; smoothed glyph edges would bring in shades
            // between the two.
            ASSERT_TRUE(c == Paper || c == 0) << "a smoothed pixel at " << x << "," << y;
            ink += c == 0;
        }
    }
    EXPECT_GT(ink, 50);
    // The next line begins at the left edge, not at the 5 where this one began.
    EXPECT_EQ(strip.textPosition().x(), 0);
    EXPECT_GT(strip.textPosition().y(), 7 + 8);
    const double width = MeasureText(strip, QStringLiteral("IMG_0001, 13/12/2026"));
    EXPECT_GT(width, MeasureText(strip, QStringLiteral("IMG_0001")));
    EXPECT_EQ(MeasureText(strip, QString()), 0.0);

    ClearBuffer(strip);
    // Clearing also returns the text position to the origin, so a position has to be set after
    // ClearBuffer, not before it.
    EXPECT_EQ(strip.textPosition(), QPoint(0, 0));
    EXPECT_EQ(ReadPixel(strip, 10, 10), Paper);
}

TEST(PictureBuffer, BitmapFilesRoundTripAndAFailedWriteLeavesNothing)
{
    QTemporaryDir dir;
    // An odd width, so a file with three bytes a pixel needs padding: 13 × 3 = 39 bytes, rounded
    // up to 40 for each row.
    const Picture picture(gradientImage(13, 7));
    const QString path = dir.filePath(QStringLiteral("preview.bmp"));
    const QString nowhere = dir.filePath(QStringLiteral("missing/preview.bmp"));

    ASSERT_TRUE(SaveBitmapFile(picture, path).ok());
    const Result<void> failed = SaveBitmapFile(picture, nowhere);

    const Result<Picture> loaded = LoadPictureFile(path);
    ASSERT_TRUE(loaded.ok()) << qPrintable(failureText(loaded.error()));
    // BMP keeps the pixels exactly, so no tolerance is needed here.
    EXPECT_EQ(*loaded, picture);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failureText(failed.error()).contains(nowhere));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(Picture, EmptyPicturesAreAllEqual)
{
    // An empty path is not an error: it loads successfully as the empty picture.
    const Result<Picture> fromEmptyPath = LoadPictureFile(QString());

    ASSERT_TRUE(fromEmptyPath.ok());
    EXPECT_TRUE(fromEmptyPath->isEmpty());
    EXPECT_EQ(*fromEmptyPath, Picture());
    EXPECT_EQ(TakeImage(PictureBuffer()), Picture());
    EXPECT_FALSE(Picture(gradientImage(1, 1)) == Picture());
}

TEST(PictureBuffer, PicturesAndCopiesKeepTheirPixelsWhenTheBufferIsDrawnOnLater)
{
    // Pictures and buffers share pixels until one is drawn on: whichever way
    // they came to share, drawing on one never shows in another.
    const Picture photo(gradientImage(8, 6));
    PictureBuffer buffer(Grey, true);
    SetPicture(buffer, photo);
    const Picture taken = TakeImage(buffer);
    const PictureBuffer copy = buffer;
    PictureBuffer viaShow(Grey);
    // Four ways of coming to share are covered: SetPicture, TakeImage, copying a buffer, and
    // ShowPicture.
    ASSERT_TRUE(ShowPicture(viaShow, photo));

    WritePixel(buffer, 2, 3, rgb(1, 2, 3));
    DrawLine(viaShow, 0, 0, 7, 0, rgb(9, 9, 9));

    EXPECT_EQ(ReadPixel(buffer, 2, 3), rgb(1, 2, 3));
    EXPECT_EQ(ReadPixel(viaShow, 4, 0), rgb(9, 9, 9));
    EXPECT_EQ(photo, Picture(gradientImage(8, 6)));
    EXPECT_EQ(taken, photo);
    EXPECT_EQ(TakeImage(copy), photo);
    EXPECT_EQ(viaShow.size(), QSize(8, 6));
    // Row 1 lies just below the line drawn in row 0, so it must still match the untouched copy.
    EXPECT_EQ(ReadPixel(viaShow, 4, 1), ReadPixel(copy, 4, 1));
}

TEST(PictureBuffer, InvertingAllOfASharedSurfaceLeavesThePictureAsItWas)
{
    const Picture photo(gradientImage(9, 5));
    PictureBuffer buffer(Grey, true);
    SetPicture(buffer, photo);

    // The picture gives the size and is also what the buffer shares, so inverting in place would
    // change the photo itself.
    DrawPicture(buffer, photo, 0, 0, DrawOperation::DestinationInvert);

    const PictureBuffer original = bufferWith(gradientImage(9, 5));
    for (int y = 0; y < 5; ++y) {
        // Flipping the eight bits of a channel equals 255 minus its value: 50 becomes 205.
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(ReadPixel(buffer, x, y), ReadPixel(original, x, y) ^ 0xffffff)
                << x << "," << y;
    }
    EXPECT_EQ(photo, Picture(gradientImage(9, 5)));
}

TEST(PictureBuffer, ARewritePassReadsTheOldPixelsAndLeavesASharedPictureAlone)
{
    const Picture photo(gradientImage(7, 4));
    // Run once with pixels shared with the photo and once with the buffer's own, since both
    // starting points must give the same result.
    for (const bool shared : { true, false }) {
        PictureBuffer buffer = bufferWith(gradientImage(7, 4));
        if (shared)
            SetPicture(buffer, photo);

        {
            // The inner block ends the pass before the buffer is read again.
            RewritePass pass(buffer);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 7; ++x)
                    pass.target(y)[x] = pass.source(y)[x] ^ 0x010101u;
            }
        }

        const PictureBuffer original = bufferWith(gradientImage(7, 4));
        // The mask is the same in all three channels, so the check does not depend on whether rows
        // and RgbColor order them alike.
        EXPECT_EQ(ReadPixel(buffer, 6, 3), ReadPixel(original, 6, 3) ^ 0x010101) << shared;
        EXPECT_EQ(ReadPixel(buffer, 0, 0), ReadPixel(original, 0, 0) ^ 0x010101) << shared;
        EXPECT_EQ(photo, Picture(gradientImage(7, 4))) << shared;
    }
}
