/*
 * Checks the memory layout of a 24-bit bitmap: three bytes a pixel, rows padded to a multiple of
 * four bytes, bottom row first. Code that walks the bits directly depends on this layout.
 */
#include "imaging/dibsection.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

TEST(DibSection, RowsArePaddedToFourBytes)
{
    // Five pixels take 15 bytes and are padded to 16; eight take exactly 24 and get no padding.
    const struct
    {
        int width;
        int bytesPerScanLine;
    } cases[] = { { 1, 4 }, { 4, 12 }, { 5, 16 }, { 7, 24 }, { 8, 24 } };

    for (const auto &c : cases) {
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(c.width, 2));
        EXPECT_EQ(dib.BytesPerScanLine(), c.bytesPerScanLine) << c.width;
    }
}

TEST(DibSection, AFiveByThreePictureIsStoredBottomUpInBlueGreenRed)
{
    QImage image(5, 3, PixelFormat);
    // The three channels use separate ranges, so a swapped channel, row or column shows up as a
    // wrong value.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixelColor(x, y, QColor(10 * x + 1, 100 + y, 200 + x));
    cDIBSection dib;

    ASSERT_TRUE(dib.CreateFromPicture(Picture(image)));

    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.Height(), 3);
    EXPECT_EQ(dib.BytesPerScanLine(), 16);
    const uchar *bits = dib.DIBSectionBitsPtr();
    for (int row = 0; row < 3; ++row) {
        const int pictureY = 2 - row; // the first row in memory is the bottom row
        for (int x = 0; x < 5; ++x) {
            const uchar *p = bits + row * 16 + 3 * x;
            EXPECT_EQ(p[0], 200 + x) << row << "," << x;
            EXPECT_EQ(p[1], 100 + pictureY);
            EXPECT_EQ(p[2], 10 * x + 1);
        }
    }
}

TEST(DibSection, ANonPositiveSizeOrEmptyPictureHoldsNothing)
{
    cDIBSection dib;
    // A valid bitmap comes first, so the failed Create below has to drop the old bits and width
    // too.
    ASSERT_TRUE(dib.Create(3, 3));

    EXPECT_FALSE(dib.Create(0, 5));
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_FALSE(dib.CreateFromPicture(Picture()));
    EXPECT_FALSE(dib.Create(4, -1));
}
