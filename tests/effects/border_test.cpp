/*
 * Checks the coloured border from settings to pixels: the raw values are first held to their
 * ranges by borderWidth and borderColour, and ApplyBorder then enlarges the picture it is given in
 * place. The expected pixels come from a second, untouched buffer of the same gradient.
 */
#include "effects/border.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

struct BorderCase
{
    int width;
    RgbColor colour;
};

} // namespace

TEST(ColouredBorder, GrowsByTwiceTheWidthAndKeepsThePhotographInside)
{
    for (const BorderCase c :
        { BorderCase { 1, rgb(90, 27, 20) }, BorderCase { 20, rgb(0, 200, 255) } }) {
        Settings settings;
        settings.BorderWidth = qint16(c.width);
        settings.BorderRed = qint16(redOf(c.colour));
        settings.BorderGreen = qint16(greenOf(c.colour));
        settings.BorderBlue = qint16(blueOf(c.colour));
        PictureBuffer result = bufferWith(gradientImage(120, 90));
        const PictureBuffer photo = bufferWith(gradientImage(120, 90));

        ApplyBorder(result, borderWidth(settings), borderColour(settings));

        const int b = c.width;
        ASSERT_EQ(result.size(), QSize(120 + 2 * b, 90 + 2 * b));
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                // Result coordinates are shifted by b from the photograph's. With b = 20 the
                // result is 160 pixels wide: columns 0 to 19 and 140 to 159 are border, and column
                // 139 must show photograph column 119.
                const bool inBorder = x < b || y < b || x >= 120 + b || y >= 90 + b;
                const RgbColor expected = inBorder ? c.colour : ReadPixel(photo, x - b, y - b);
                ASSERT_EQ(ReadPixel(result, x, y), expected)
                    << "width " << b << " at " << x << "," << y;
            }
        }
    }
}

TEST(ColouredBorder, OddSettingsAreHeldToTheDialogsRanges)
{
    Settings settings;
    settings.BorderRed = 300;
    settings.BorderGreen = -5;
    settings.BorderBlue = 128;
    EXPECT_EQ(borderColour(settings), rgb(255, 0, 128));

    const struct
    {
        qint16 stored;
        int used;
    } widths[] = { { -3, 1 }, { 0, 1 }, { 7, 7 }, { 25, 20 }, { 32767, 20 } };
    for (const auto &w : widths) {
        settings.BorderWidth = w.stored;
        EXPECT_EQ(borderWidth(settings), w.used) << w.stored;
    }
}

TEST(ColouredBorder, AWidthOfNothingDrawsNothing)
{
    PictureBuffer picture = bufferWith(gradientImage(10, 8));
    const Picture before = TakeImage(picture);

    // The width is passed directly because borderWidth turns a stored 0 into 1 and would not let
    // this case through.
    ApplyBorder(picture, 0, rgb(1, 2, 3));

    EXPECT_EQ(TakeImage(picture), before);
}
