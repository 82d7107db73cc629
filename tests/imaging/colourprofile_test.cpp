// Colour profiles the loader cannot use must never stop a photo from loading,
// and print (CMYK) photos are converted through the profile they carry.
#include "imaging/imageloader.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"
#include "support/loaderfixtures.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orvella;
using namespace Orvella::Testing;

TEST(UnusableColourProfiles, ThePhotoLoadsAsIfItHadNone)
{
    // At 160 × 120 the picture is larger than a thumbnail, so the profile is dealt with on the
    // path that also reduces the picture.
    const QImage image = gradientImage(160, 120);
    const struct
    {
        const char *format;
        // Builds the file around a given profile; an empty one gives the plain file. The lambdas
        // hold the image by reference, so it has to outlive this table.
        std::function<QByteArray(const QByteArray &profile)> make;
    } formats[] = {
        { "JPEG",
            [&](const QByteArray &p) { return jpegWithIccProfile(encodeJpeg(image), p, 60000); } },
        { "PNG",
            [&](const QByteArray &p) { return pngWithIccProfile(encodeWithQt(image, "png"), p); } },
        { "TIFF",
            [&](const QByteArray &p) {
                return makeTiff({ { image, false, 1, p } });
            } },
        { "WebP",
            [&](const QByteArray &p) {
                return webpWithChunks(encodeWithQt(image, "webp"), p, {});
            } },
        { "HEIC", [&](const QByteArray &p) { return encodeHeif(image, HeifKind::Heic, 1, p); } },
    };

    for (const auto &format : formats) {
        // The baseline comes from the same encoder and the same pixels. Losses of JPEG, WebP or
        // HEIC are therefore equal on both sides, and the pixels can be compared exactly.
        const Result<Picture> plain = decodePictureBytes(format.make({}), ThumbnailRule);
        ASSERT_TRUE(plain) << format.format;
        for (const auto &[what, profile] : unusableIccProfiles()) {
            const Result<Picture> loaded = decodePictureBytes(format.make(profile), ThumbnailRule);

            ASSERT_TRUE(loaded) << format.format << ", " << what << ": "
                                << qPrintable(failureText(loaded.error()));
            EXPECT_TRUE(loaded->pixels() == plain->pixels()) << format.format << ", " << what;
        }
    }
}

TEST(CmykPhotos, AreConvertedThroughTheirPrintProfile)
{
    const QColor colour(200, 100, 50);
    // What the profile says the inks look like (see cmykProfile), and what a
    // plain conversion makes of the same inks.
    auto throughProfile = [](int channel) { return 255.0 * std::pow(channel / 255.0, 2.0); };
    // Each channel is squared on a scale of 0 to 1: 200 becomes 157, 100 becomes 39 and 50 becomes
    // 10. That is at least 40 away from the plain colour in every channel, so a tolerance of 3
    // tells the two conversions apart.
    const QColor expected(int(std::lround(throughProfile(colour.red()))),
        int(std::lround(throughProfile(colour.green()))),
        int(std::lround(throughProfile(colour.blue()))));
    const QByteArray profile = cmykProfile();
    // One colour everywhere, so neither the sampled position nor blending at edges can affect the
    // result.
    const QImage flat = quadrantImage(64, 48, colour, colour, colour, colour);
    const struct
    {
        const char *what;
        // The same inks with and without the profile. The untagged file shows that the darker
        // colour comes from the profile and not from the CMYK conversion itself.
        QByteArray tagged, untagged;
    } cases[] = {
        { "JPEG, inks stored inverted",
            jpegWithIccProfile(encodeCmykJpeg(64, 48, colour), profile, 60000),
            encodeCmykJpeg(64, 48, colour) },
        { "TIFF", makeTiff({ { flat, true, 1, profile } }), makeTiff({ { flat, true } }) },
    };

    for (const auto &c : cases) {
        const Result<Picture> tagged = decodePictureBytes(c.tagged, ThumbnailRule);
        const Result<Picture> untagged = decodePictureBytes(c.untagged, ThumbnailRule);

        ASSERT_TRUE(tagged && untagged) << c.what;
        const PictureBuffer managed = bufferWith(tagged->fullSizeImage());
        const PictureBuffer plain = bufferWith(untagged->fullSizeImage());
        EXPECT_LE(channelDistance(expected, ReadPixel(managed, 10, 10)), 3)
            << c.what << ": " << redOf(ReadPixel(managed, 10, 10)) << ", "
            << greenOf(ReadPixel(managed, 10, 10)) << ", " << blueOf(ReadPixel(managed, 10, 10));
        EXPECT_LE(channelDistance(colour, ReadPixel(plain, 10, 10)), 3) << c.what;
    }
}

TEST(CmykPhotos, ATurnedTiffIsUprightThroughItsProfile)
{
    const QImage upright = quadrants(64, 48);
    // Orientation 6: stored turned a quarter to the left, shown turned back.
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    // The stored picture is 48 × 64 and has to come out as 64 × 48. Turning and converting are
    // tested together because a CMYK picture with a profile needs both.
    const QByteArray tiff = makeTiff({ { stored, true, 6, cmykProfile() } });

    const Result<Picture> loaded = decodePictureBytes(tiff);

    ASSERT_TRUE(loaded) << qPrintable(failureText(loaded.error()));
    EXPECT_EQ(loaded->size(), QSize(64, 48));
    const PictureBuffer buffer = bufferWith(loaded->fullSizeImage());
    // Red through the profile stays the reddest corner, white stays white.
    const RgbColor topLeft = ReadPixel(buffer, 8, 8);
    // The quadrants meet at (32, 24), so (8, 8) and (56, 40) lie well inside two opposite ones.
    // The profile leaves 255 at 255 and widens the gap between a strong and a weak channel, hence
    // loose bounds instead of exact colours.
    const RgbColor bottomRight = ReadPixel(buffer, 56, 40);
    EXPECT_GT(redOf(topLeft), 2 * greenOf(topLeft));
    EXPECT_GE(greenOf(bottomRight), 200);
}
