#include "effects/buttonizer.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

Settings buttonizerDefaults()
{
    Settings settings;
    settings.BtnStrength = 80;
    settings.BtnDepth = 5;
    settings.BtnContrast = 90;
    settings.BtnEdgeOnly = 1;
    return settings;
}

PictureBuffer uniform(int width, int height, int grey)
{
    PictureBuffer buffer(rgb(grey, grey, grey));
    ResizeBuffer(buffer, width, height);
    ClearBuffer(buffer);
    return buffer;
}

PictureBuffer buttonized(const Settings &settings, PictureBuffer picture)
{
    ApplyButtonizer(picture, buttonizerParameters(settings), [] { return false; });
    return picture;
}

int greyAt(const PictureBuffer &b, int x, int y)
{
    const RgbColor c = ReadPixel(b, x, y);
    EXPECT_TRUE(redOf(c) == greenOf(c) && greenOf(c) == blueOf(c)) << x << "," << y;
    return redOf(c);
}

} // namespace

TEST(Buttonizer, DefaultsOnUniformGreyAndBlackGiveTheKnownBevel)
{
    const struct
    {
        int grey;
        std::vector<int> fromTop; // rows 0.. until the untouched value
        std::vector<int> fromBottom; // last row upwards
    } cases[] = {
        { 128, { 255, 255, 255, 229, 194, 160, 128 }, { 43, 53, 65, 81, 102, 128 } },
        { 0, { 146, 146, 114, 84, 55, 27, 0 }, { 7, 6, 5, 4, 2, 0 } },
    };

    for (const auto &c : cases) {
        const PictureBuffer result = buttonized(buttonizerDefaults(), uniform(40, 30, c.grey));

        const int midX = 20, midY = 15;
        for (std::size_t i = 0; i < c.fromTop.size(); ++i) {
            EXPECT_EQ(greyAt(result, midX, int(i)), c.fromTop[i])
                << "grey " << c.grey << " row " << i;
            EXPECT_EQ(greyAt(result, int(i), midY), c.fromTop[i])
                << "grey " << c.grey << " column " << i;
        }
        for (std::size_t i = 0; i < c.fromBottom.size(); ++i) {
            EXPECT_EQ(greyAt(result, midX, 29 - int(i)), c.fromBottom[i]) << "grey " << c.grey;
            EXPECT_EQ(greyAt(result, 39 - int(i), midY), c.fromBottom[i]) << "grey " << c.grey;
        }
    }
}

TEST(Buttonizer, CornersAreMitredTopLeftAndBottomRightAndKeepADiagonalElsewhere)
{
    const PictureBuffer result = buttonized(buttonizerDefaults(), uniform(40, 30, 128));

    // Top-left: row-band pixels (x >= y) and column-band pixels (y > x) meet
    // without an untouched pixel between them.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(greyAt(result, i, i), 128) << i;
    // Top-right: two pixels per row along the diagonal keep their colour.
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(greyAt(result, 39 - m, m), 128) << m;
        EXPECT_EQ(greyAt(result, 39 - m, m + 1), 128) << m;
    }
    // Bottom-left: likewise at columns m + 1 and m + 2 of the row m up from the bottom.
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(greyAt(result, m + 1, 29 - m), 128) << m;
        EXPECT_EQ(greyAt(result, m + 2, 29 - m), 128) << m;
    }
    // Bottom-right: clean mitre.
    for (int m = 0; m < 5; ++m)
        EXPECT_NE(greyAt(result, 39 - m, 29 - m), 128) << m;
    EXPECT_EQ(greyAt(result, 20, 15), 128);
}

TEST(Buttonizer, SettingsThatChangeNothingOrEverything)
{
    const PictureBuffer photo = bufferWith(gradientImage(30, 20));
    Settings noBevel = buttonizerDefaults();
    noBevel.BtnDepth = 0;
    Settings fullContrast = noBevel;
    fullContrast.BtnContrast = 100;
    fullContrast.BtnEdgeOnly = 0;
    Settings wholePicture = noBevel;
    wholePicture.BtnEdgeOnly = 0;

    EXPECT_EQ(TakeImage(buttonized(noBevel, photo)), TakeImage(photo));
    EXPECT_EQ(TakeImage(buttonized(fullContrast, photo)), TakeImage(photo));
    // Contrast 0.9 everywhere: v × 0.9 + 12.8.
    const PictureBuffer reduced = buttonized(wholePicture, uniform(10, 10, 200));
    EXPECT_EQ(greyAt(reduced, 5, 5), 193);
    EXPECT_EQ(greyAt(reduced, 0, 0), 193);
}

TEST(Buttonizer, OutOfRangeSettingsAreClampedToWhatTheDialogAllows)
{
    Settings wild = buttonizerDefaults();
    wild.BtnDepth = 500;
    wild.BtnStrength = -20;
    wild.BtnContrast = 250;

    const ButtonizerParameters p = buttonizerParameters(wild);

    EXPECT_EQ(p.depth, 20);
    EXPECT_EQ(p.strength, 0.0);
    EXPECT_EQ(p.contrast, 1.0);
    Settings negative = buttonizerDefaults();
    negative.BtnDepth = -4;
    EXPECT_EQ(buttonizerParameters(negative).depth, 0);
}

TEST(Buttonizer, StopEndsTheBevelAfterTheCurrentPass)
{
    PictureBuffer picture = uniform(40, 30, 128);
    int checks = 0;

    ApplyButtonizer(picture, buttonizerParameters(buttonizerDefaults()), [&] {
        ++checks;
        return true;
    });

    // One pass of depth 5 only: rows 0..5 lit once (160), row 6 untouched.
    EXPECT_EQ(checks, 1);
    for (int y = 0; y <= 5; ++y)
        EXPECT_EQ(greyAt(picture, 20, y), 160) << y;
    EXPECT_EQ(greyAt(picture, 20, 6), 128);
}

TEST(Buttonizer, TheWholePictureContrastStepHoldsItsMidOffsetInSinglePrecision)
{
    // The offset 128 x (1 - C) comes from the double C and is then held as a
    // float; worked out in single precision throughout, each case lands on
    // the other side of a half.
    const struct
    {
        int contrast;
        RgbColor pixel;
        RgbColor expected;
    } cases[] = {
        { 9, rgb(78, 78, 78), rgb(124, 124, 124) },
        { 9, rgb(178, 178, 178), rgb(133, 133, 132) }, // blue in single precision throughout
        { 90, rgb(0, 0, 13), rgb(13, 13, 24) },
    };
    for (const auto &c : cases) {
        Settings settings = buttonizerDefaults();
        settings.BtnContrast = qint16(c.contrast);

        const RgbColor result = buttonizerContrast(c.pixel, buttonizerParameters(settings));

        EXPECT_EQ(result, c.expected) << "contrast " << c.contrast << " on " << c.pixel;
    }
}
