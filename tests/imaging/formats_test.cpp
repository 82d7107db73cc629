// PNG, TIFF, WebP, HEIC and AVIF, and colour profiles in every format: what
// comes out is upright, eight-bit, opaque sRGB; hostile files are refused.
#include "imaging/imageloader.h"
#include "imaging/thumbnail.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"
#include "support/loaderfixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QTransform>

#include <lcms2.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <sys/resource.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The largest channel difference, over the middles of the four quadrants,
// between the picture and the quadrant colours.
int quadrantError(const Picture &picture)
{
    const PictureBuffer buffer = bufferWith(picture.fullSizeImage());
    // The sample points follow the size of the buffer and lie in the middle of each quadrant, away
    // from the borders where lossy formats blend colours. In a 640 × 480 buffer they are (160,
    // 120), (480, 120), (160, 360) and (480, 360).
    const int w = buffer.width();
    const int h = buffer.height();
    return std::max({ channelDistance(Quadrant::TopLeft, ReadPixel(buffer, w / 4, h / 4)),
        channelDistance(Quadrant::TopRight, ReadPixel(buffer, 3 * w / 4, h / 4)),
        channelDistance(Quadrant::BottomLeft, ReadPixel(buffer, w / 4, 3 * h / 4)),
        channelDistance(Quadrant::BottomRight, ReadPixel(buffer, 3 * w / 4, 3 * h / 4)) });
}

// Applies the reverse of the turn a viewer makes: orientation 6 is shown turned a quarter
// clockwise, so it is stored turned a quarter the other way, and 640 × 480 becomes 480 × 640.
// Orientations other than 3, 6 and 8, the mirrored ones included, return the picture unchanged.
QImage stored(const QImage &upright, int orientation)
{
    // What a camera stores for an upright picture under each orientation.
    switch (orientation) {
    case 3:
        return upright.transformed(QTransform().rotate(180));
    case 6:
        return upright.transformed(QTransform().rotate(-90));
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

// Widening an eight-bit level multiplies it by 257, so 255 becomes 65535 and rounding back gives
// the same level. That is why the 16-bit cases can ask for a difference of 0.
QImage sixteenBit(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGBA64);
}

// The mean channel difference between two images of one size. (Single
// pixels at the edge of the gamut may differ more: eight bits of Adobe RGB
// cannot hold every sRGB colour exactly.)
double meanDifference(const QImage &a, const QImage &b)
{
    // RGB32 gives both images the same channel layout and leaves alpha out. The loops run over the
    // size of the first image, so the second must have the same size, and neither may be empty
    // because the sum is divided by the pixel count. A difference of 3 in one channel of every
    // pixel gives 1.0.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * x.width() * x.height());
}

QByteArray srgbProfile()
{
    // Little CMS writes a profile in two steps: with no buffer it reports only the size needed,
    // and the second call fills a buffer of that size. The handle has to be closed by the caller.
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The PNG declaring another size in its header (with the header's checksum
// made right again, so that nothing but the size is wrong).
QByteArray pngDeclaringSize(QByteArray png, quint32 width, quint32 height)
{
    // Width and height are big-endian numbers at bytes 16 and 20, right after the 8-byte
    // signature, the chunk length and the chunk type. 60000 is written as 00 00 EA 60.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk type at byte 12 and the 13 header bytes after it, 17 in all,
    // and is stored right behind them at byte 29. It has to be computed after the new size is in
    // place.
    const quint32 crc
        = quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

} // namespace

TEST(FurtherFormats, EachLoadsUprightWithItsColours)
{
    const QImage upright = quadrants();
    const struct
    {
        const char *what;
        // A function and not the bytes, so each file is encoded only when its turn comes. The
        // lambdas refer to the upright picture above.
        std::function<QByteArray()> make;
        // The largest channel difference allowed in the middle of a quadrant: none for lossless
        // RGB files, 1 for the way through CMYK, and more for the lossy formats.
        int tolerance;
    } cases[] = {
        { "PNG", [&] { return encodeWithQt(upright, "png"); }, 0 },
        { "16-bit PNG", [&] { return encodeWithQt(sixteenBit(upright), "png"); }, 0 },
        { "PNG turned by its eXIf",
            [&] {
                // The pixels are stored turned and the tag says how to turn them back. Ignoring
                // the tag, or applying it twice, would put the colours in the wrong quadrants.
                return pngWithChunk(encodeWithQt(stored(upright, 6), "png"), "eXIf", exifBlock(6));
            },
            0 },
        { "TIFF", [&] { return makeTiff({ { upright } }); }, 0 },
        { "16-bit TIFF", [&] { return makeTiff({ { sixteenBit(upright) } }); }, 0 },
        { "CMYK TIFF",
            [&] {
                return makeTiff({ { upright, true } });
            },
            1 },
        { "TIFF turned by its orientation tag",
            [&] {
                return makeTiff({ { stored(upright, 3), false, 3 } });
            },
            0 },
        { "multi-page TIFF: its first page",
            [&] {
                // The second page is black and has a size of its own, so picking it would fail
                // both on size and on colour.
                return makeTiff({ { upright },
                    { quadrantImage(64, 48, Qt::black, Qt::black, Qt::black, Qt::black) } });
            },
            0 },
        { "WebP", [&] { return encodeWithQt(upright, "webp"); }, 4 },
        { "WebP turned by its EXIF",
            [&] {
                return webpWithChunks(encodeWithQt(stored(upright, 8), "webp"), {}, exifBlock(8));
            },
            4 },
        { "HEIC", [&] { return encodeHeif(upright, HeifKind::Heic); }, 6 },
        { "HEIC turned by its own rotation",
            [&] { return encodeHeif(stored(upright, 6), HeifKind::Heic, 6); }, 6 },
        { "AVIF", [&] { return encodeHeif(upright, HeifKind::Avif); }, 6 },
    };

    for (const auto &c : cases) {
        const Result<Picture> loaded = decodePictureBytes(c.make());

        ASSERT_TRUE(loaded) << c.what << ": " << qPrintable(failureText(loaded.error()));
        EXPECT_EQ(loaded->size(), upright.size()) << c.what;
        EXPECT_LE(quadrantError(*loaded), c.tolerance) << c.what;
    }
}

TEST(FurtherFormats, SixteenBitChannelsAreRoundedAndTransparencyIsOnWhite)
{
    // An eight-bit level is 257 sixteen-bit steps. 0x8080 is exactly level 128, while 255 is 0.99
    // of a level and has to round to 1; simply dropping the low byte would give 0.
    QImage image(3, 1, QImage::Format_RGBA64);
    image.setPixelColor(
        0, 0, QColor::fromRgba64(255, 0x8080, 0xffff, 0xffff)); // 255: 0.99 of a level
    image.setPixelColor(1, 0, QColor::fromRgba64(0, 0, 0, 0)); // transparent
    // Black at half opacity over white leaves about 127.5 of 255, so either neighbouring level is
    // accepted below.
    image.setPixelColor(2, 0, QColor::fromRgba64(0, 0, 0, 0x8000)); // half

    for (const char *format : { "png", "tiff" }) {
        const Result<Picture> loaded = decodePictureBytes(encodeWithQt(image, format));

        ASSERT_TRUE(loaded) << format;
        const PictureBuffer buffer = bufferWith(loaded->pixels());
        EXPECT_EQ(ReadPixel(buffer, 0, 0), rgb(1, 128, 255)) << format; // not 0, 128, 255
        EXPECT_EQ(ReadPixel(buffer, 1, 0), rgb(255, 255, 255)) << format;
        EXPECT_LE(channelDistance(QColor(127, 127, 127), ReadPixel(buffer, 2, 0)), 1) << format;
    }
}

TEST(ColourProfiles, AProfiledPhotosThumbnailMatchesItsSrgbReference)
{
    const QImage srgb = gradientImage(480, 360);
    const QImage reference = srgb.scaled(120, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage adobe = inAdobeRgb(srgb);
    const QByteArray profile = adobeRgbProfile();
    const struct
    {
        const char *what;
        QByteArray tagged, untagged;
        double tolerance;
    } cases[] = {
        { "JPEG, profile in two segments", jpegWithIccProfile(encodeJpeg(adobe), profile, 300),
            encodeJpeg(adobe), 1.0 },
        { "PNG", pngWithIccProfile(encodeWithQt(adobe, "png"), profile), encodeWithQt(adobe, "png"),
            0.75 },
        { "TIFF", makeTiff({ { adobe, false, 1, profile } }), makeTiff({ { adobe } }), 0.5 },
        // libwebp reduces a lossy picture itself, its colours from planes of
        // half the resolution: 0.6 of a level further from the reference
        // before conversion, which the darkest reds of Adobe RGB then widen.
        { "WebP", webpWithChunks(encodeWithQt(adobe, "webp"), profile, {}),
            encodeWithQt(adobe, "webp"), 2.5 },
        { "HEIC", encodeHeif(adobe, HeifKind::Heic, 1, profile), encodeHeif(adobe, HeifKind::Heic),
            1.5 },
        { "HEIC in Display P3 by its nclx colour information",
            encodeHeif(inColourSpace(srgb, QColorSpace::DisplayP3), HeifKind::Heic, 1, {}, 0, 12),
            encodeHeif(inColourSpace(srgb, QColorSpace::DisplayP3), HeifKind::Heic), 1.5 },
    };

    for (const auto &c : cases) {
        const Result<Picture> tagged = decodePictureBytes(c.tagged, ThumbnailRule);
        const Result<Picture> untagged = decodePictureBytes(c.untagged, ThumbnailRule);

        ASSERT_TRUE(tagged && untagged) << c.what;
        const QImage drawn
            = tagged->pixels().scaled(120, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(meanDifference(drawn, reference), c.tolerance) << c.what;
        // Read as sRGB, the same numbers are far off: the test can tell.
        const QImage dull
            = untagged->pixels().scaled(120, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(meanDifference(dull, reference), 4 * c.tolerance) << c.what;
    }
}

TEST(ColourProfiles, UntaggedSrgbAndUnreadableProfilesLeaveThePixelsAsTheyAre)
{
    const QByteArray jpeg = encodeJpeg(gradientImage(400, 300));
    const QByteArray png = encodeWithQt(gradientImage(40, 30), "png");
    const Picture plainJpeg = *decodePictureBytes(jpeg, ThumbnailRule);
    const Picture plainPng = *decodePictureBytes(png);

    // Ties the plain picture to its source first. Without this, plain and tagged could be wrong in
    // the same way and still agree below.
    EXPECT_EQ(plainPng.pixels(), gradientImage(40, 30).convertToFormat(PixelFormat));
    // One profile that changes nothing and one that cannot be read. Both have to give exactly the
    // plain pixels, so not even a rounding step from a needless conversion is accepted.
    for (const QByteArray &profile : { srgbProfile(), QByteArray("not a profile at all", 20) }) {
        const Result<Picture> taggedJpeg
            = decodePictureBytes(jpegWithIccProfile(jpeg, profile, 60000), ThumbnailRule);
        const Result<Picture> taggedPng = decodePictureBytes(pngWithIccProfile(png, profile));
        ASSERT_TRUE(taggedJpeg && taggedPng);
        EXPECT_TRUE(*taggedJpeg == plainJpeg);
        EXPECT_TRUE(*taggedPng == plainPng);
    }
}

TEST(ColourProfiles, AHeicThumbnailItemServesASmallThumbnail)
{
    const QImage upright = quadrants(640, 480);
    const QByteArray heic = encodeHeif(upright, HeifKind::Heic, 1, {}, 320);

    const Result<Picture> small = decodePictureBytes(heic, ThumbnailRule);
    // This rule ignores the full size and asks for a drawing larger than the 320-pixel thumbnail
    // item, so enlarging that item would not do.
    const Result<Picture> large = decodePictureBytes(heic, [](QSize) { return QSize(400, 300); });

    ASSERT_TRUE(small && large);
    // size() stays that of the primary picture, while pixels() has the size the rule asked for,
    // even when a thumbnail item serves the request.
    EXPECT_EQ(small->size(), QSize(640, 480));
    EXPECT_EQ(small->pixels().size(), QSize(120, 90));
    EXPECT_LE(quadrantError(*small), 6);
    EXPECT_EQ(large->pixels().size(), QSize(400, 300)); // 320 is less than twice 300
    EXPECT_LE(quadrantError(*large), 6);
}

TEST(ColourProfiles, AHeicThumbnailItemStandsInOnlyWhereItShowsWhatThePrimaryShows)
{
    // Each thumbnail item is black, so a thumbnail drawn from it shows at once.
    const QImage black = quadrantImage(320, 240, Qt::black, Qt::black, Qt::black, Qt::black);
    // The square thumbnail and the square primary keep equal proportions however they are turned.
    // In those cases only the orientation can rule the thumbnail out.
    const QImage blackSquare = black.copy(0, 0, 240, 240);
    const QImage square = quadrants(480, 480);
    // Only the top left quadrant is transparent. Its thumbnail item matches the picture elsewhere
    // but is opaque black there, so that corner comes out white from the primary and black from
    // the thumbnail.
    QImage seeThrough = quadrants(640, 480).convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            seeThrough.setPixelColor(x, y, QColor(0, 0, 0, 0)); // hidden colour: black
    const struct
    {
        const char *what;
        QByteArray file;
        // Chooses what the bottom right must show: black if the thumbnail item was drawn, the
        // colour of the primary otherwise.
        bool thumbnailUsed;
        QColor topLeft;
    } cases[] = {
        { "the same orientation and proportions",
            heicWithThumbnail(quadrants(640, 480), 1, black, 1), true, Qt::black },
        { "both turned a quarter",
            heicWithThumbnail(stored(quadrants(640, 480), 6), 6, stored(black, 6), 6), true,
            Qt::black },
        { "the primary turned a quarter, the thumbnail not",
            heicWithThumbnail(stored(square, 6), 6, blackSquare, 1), false, Quadrant::TopLeft },
        { "the thumbnail turned half a turn, the primary not",
            heicWithThumbnail(square, 1, blackSquare, 3), false, Quadrant::TopLeft },
        { "the thumbnail mirrored, the primary not", heicWithThumbnail(square, 1, blackSquare, 2),
            false, Quadrant::TopLeft },
        { "other proportions",
            heicWithThumbnail(quadrants(640, 480), 1, black.copy(0, 0, 320, 190), 1), false,
            Quadrant::TopLeft },
        { "a transparent primary, an opaque thumbnail",
            heicWithThumbnail(seeThrough, 1,
                quadrantImage(320, 240, Qt::black, Quadrant::TopRight, Quadrant::BottomLeft,
                    Quadrant::BottomRight),
                1),
            false, Qt::white },
    };

    for (const auto &c : cases) {
        const Result<Picture> loaded = decodePictureBytes(c.file, ThumbnailRule);

        ASSERT_TRUE(loaded) << c.what << ": " << qPrintable(failureText(loaded.error()));
        EXPECT_EQ(loaded->pixels().size(), QSize(120, 90)) << c.what;
        const PictureBuffer buffer = bufferWith(loaded->pixels());
        // In a drawing of 120 × 90, (30, 22) and (90, 67) are the middles of the top left and
        // bottom right quadrants.
        EXPECT_LE(channelDistance(c.topLeft, ReadPixel(buffer, 30, 22)), 6) << c.what;
        if (c.thumbnailUsed)
            EXPECT_LE(channelDistance(Qt::black, ReadPixel(buffer, 90, 67)), 6) << c.what;
        else
            EXPECT_LE(channelDistance(Quadrant::BottomRight, ReadPixel(buffer, 90, 67)), 6)
                << c.what;
    }
}

TEST(FurtherFormats, AHeicThumbnailItemPassesThePrimarysChecks)
{
    const QByteArray heic = encodeHeif(quadrants(640, 480), HeifKind::Heic, 1, {}, 320);

    // 300 megapixels declared by the primary alone: within the default
    // limit, and drawn from the thumbnail item without decoding the primary.
    const QByteArray large = heifDeclaringSize(heic, 20000, 15000, true);
    const Result<Picture> withinLimit = decodePictureBytes(large, ThumbnailRule);
    // The three calls differ only in the limit. 20000 × 15000 is exactly 300 megapixels, which the
    // default limit still admits. At 250 the file is refused although the thumbnail item is small,
    // because the size declared by the primary counts.
    const Result<Picture> raisedLimit
        = decodePictureBytes(large, ThumbnailRule, qint64(400) * 1000 * 1000);
    const Result<Picture> loweredLimit
        = decodePictureBytes(large, ThumbnailRule, qint64(250) * 1000 * 1000);
    ASSERT_TRUE(withinLimit) << qPrintable(failureText(withinLimit.error()));
    EXPECT_EQ(withinLimit->size(), QSize(20000, 15000));
    EXPECT_EQ(withinLimit->pixels().size(), QSize(120, 90));
    EXPECT_TRUE(raisedLimit);
    ASSERT_FALSE(loweredLimit);
    EXPECT_TRUE(failureText(loweredLimit.error()).contains("limit of 250 megapixels"))
        << qPrintable(failureText(loweredLimit.error()));

    // A thumbnail item as large as its primary, both declaring 225 megapixels:
    // no stand-in, and refused for the memory either would need.
    const Result<Picture> hugeThumbnail = decodePictureBytes(
        heifDeclaringSize(heic, 15000, 15000), ThumbnailRule, qint64(1000) * 1000 * 1000);
    // 225 megapixels are far below the limit of 1000 passed here, so the refusal cannot come from
    // the pixel limit.
    ASSERT_FALSE(hugeThumbnail);
    EXPECT_TRUE(failureText(hugeThumbnail.error()).contains("15000 × 15000"))
        << qPrintable(failureText(hugeThumbnail.error()));
}

TEST(FurtherFormats, AHeicGridOfThousandsOfTilesIsRefusedBeforeItIsRead)
{
    const Result<Picture> small = decodePictureBytes(heicGrid(4, 3, 64));

    ASSERT_TRUE(small) << qPrintable(failureText(small.error()));
    EXPECT_EQ(small->size(), QSize(256, 192));
    const PictureBuffer buffer = bufferWith(small->pixels());
    // Each tile shows all four quadrants, so the samples are positions inside a tile: (16, 16) in
    // the last tile of the grid and (48, 48) in the first.
    EXPECT_LE(channelDistance(Quadrant::TopLeft, ReadPixel(buffer, 64 * 3 + 16, 64 * 2 + 16)), 6);
    EXPECT_LE(channelDistance(Quadrant::BottomRight, ReadPixel(buffer, 48, 48)), 6);

    // 1600 tiles of 16 pixels: libheif would take seconds to read the items
    // and decode each tile on its own.
    const struct
    {
        // With EachAnItem the 1600 tiles and the grid itself make 1601. With OneItemRepeated the
        // file has few items but the grid still names 1600 tiles, so counting items alone would
        // let it through.
        GridTiles kind;
        const char *refusal;
    } cases[] = {
        { GridTiles::EachAnItem, "1601 images and tiles" },
        { GridTiles::OneItemRepeated, "1600 tiles" },
    };
    for (const auto &c : cases) {
        // 40 tiles of 16 pixels make a side of 640, well under any pixel limit in use here. Only
        // the number of tiles can lead to the refusal.
        const Result<Picture> manyTiles
            = decodePictureBytes(heicGrid(40, 40, 16, c.kind), ThumbnailRule);

        ASSERT_FALSE(manyTiles) << c.refusal;
        EXPECT_TRUE(failureText(manyTiles.error()).contains(c.refusal))
            << qPrintable(failureText(manyTiles.error()));
    }
}

TEST(FurtherFormats, HostileFilesAreRefusedBeforeTheyAreDecoded)
{
    const QImage image = quadrants();
    // The order matters: files[0] is used below as the PNG, and files[3] and files[4] as HEIC and
    // AVIF. New formats belong at the end.
    const QByteArray files[]
        = { encodeWithQt(image, "png"), makeTiff({ { image } }), encodeWithQt(image, "webp"),
              encodeHeif(image, HeifKind::Heic), encodeHeif(image, HeifKind::Avif) };

    for (const QByteArray &file : files) {
        // More pixels than the limit (here a tiny one): refused by the declared size.
        const Result<Picture> tooLarge = decodePictureBytes(file, {}, 1000);
        ASSERT_FALSE(tooLarge) << file.left(12).toHex().constData();
        EXPECT_TRUE(failureText(tooLarge.error()).contains("megapixels"))
            << qPrintable(failureText(tooLarge.error()));

        // Cut short: unreadable, not a picture, and said in words that end
        // where the message does.
        const Result<Picture> cut = decodePictureBytes(file.left(file.size() * 6 / 10));
        ASSERT_FALSE(cut) << file.left(12).toHex().constData();
        // Text from a decoding library may end in a line break or a space, which must not reach
        // the message shown.
        EXPECT_EQ(failureText(cut.error()), failureText(cut.error()).trimmed());
    }

    // HEIC and AVIF cut inside their picture data, their headers whole.
    for (const QByteArray &file : { files[3], files[4] }) {
        const Result<Picture> cut = decodePictureBytes(file.chopped(10));
        ASSERT_FALSE(cut);
        EXPECT_EQ(failureText(cut.error()), failureText(cut.error()).trimmed());
    }

    // A few bytes declaring 225 megapixels that would take gigabytes to
    // decode: refused for their memory, with the pixel limit raised past them.
    const qint64 generous = qint64(1000) * 1000 * 1000;
    // 15000 × 15000 is 225 megapixels, under the raised limit of 1000, so what remains to refuse
    // the file is the memory limit of 1024 MB.
    const Result<Picture> hugeHeic
        = decodePictureBytes(heifDeclaringSize(files[3], 15000, 15000), {}, generous);
    ASSERT_FALSE(hugeHeic);
    EXPECT_TRUE(failureText(hugeHeic.error()).contains("1024 MB"))
        << qPrintable(failureText(hugeHeic.error()));
    EXPECT_TRUE(failureText(hugeHeic.error()).contains("15000 × 15000 pixels"))
        << qPrintable(failureText(hugeHeic.error()));
    // The plugins bring readers of formats no camera writes; they stay unused.
    EXPECT_FALSE(decodePictureBytes(encodeWithQt(image, "wbmp")));

    // A PNG header declaring 60000 × 60000: refused under the default limit.
    // (PNG rows are decoded one at a time, so no size needs much memory.)
    const Result<Picture> hugePng = decodePictureBytes(pngDeclaringSize(files[0], 60000, 60000));
    ASSERT_FALSE(hugePng);
    EXPECT_TRUE(failureText(hugePng.error()).contains("3600.0 megapixels"))
        << qPrintable(failureText(hugePng.error()));
}

namespace {

QImage flatImage(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The rule is called later with the full size of the picture, so it keeps its own copy of the
// thumbnail size.
DrawSizeRule thumbnailOf(int thumbSize)
{
    return [=](QSize full) { return thumbnailSize(full, 1, thumbSize); };
}

// Compares red, green and blue and masks out alpha. An image without pixels gives true, so the
// size needs a check of its own.
bool everyPixelIs(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
                return false;
    return true;
}

// The address space of the process held to what it uses now plus `bytes`
// while it lives: an allocation beyond fails instead of succeeding.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 bytes)
    {
        // The old limits are saved before anything changes, since the destructor puts them back.
        getrlimit(RLIMIT_AS, &m_previous);
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = status.readAll().split('\n');
        // The line reads like "VmSize: 200000 kB". The number is cut out and multiplied by 1024,
        // here giving 204800000 bytes. If the line is not found, m_used stays 0.
        for (const QByteArray &line : lines)
            if (line.startsWith("VmSize:"))
                m_used = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        rlimit limited = m_previous;
        // Only the soft limit is lowered. The hard limit stays, because a process without special
        // rights could not raise it again afterwards.
        limited.rlim_cur = rlim_t(m_used + bytes);
        m_set = m_used > 0 && setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_previous); }
    // False if the memory in use could not be read or the system refused the limit. A test has to
    // check it, or it would pass without any limit in force.
    bool isSet() const { return m_set; }

private:
    rlimit m_previous {};
    qint64 m_used = 0;
    bool m_set = false;
};

} // namespace

TEST(PngFiles, OnePixelPicturesAndOnePixelThumbnailsComeAtOnce)
{
    // Also a spacer.gif that holds a PNG: files are read by their content.
    const QColor colour(40, 120, 200);
    const struct
    {
        QSize size;
        // The side of the square the thumbnail has to fit in. A small picture is not enlarged, and
        // a side that works out below one pixel becomes 1, even for a thumbnail size of 0.
        int thumbSize;
        QSize expected;
    } cases[] = {
        { { 1, 1 }, 120, { 1, 1 } },
        { { 1, 1 }, 1, { 1, 1 } },
        { { 200, 100 }, 1, { 1, 1 } },
        { { 3, 2 }, 0, { 1, 1 } },
    };

    for (const auto &c : cases) {
        const QByteArray png
            = encodeWithQt(flatImage(c.size.width(), c.size.height(), colour), "png");

        const Result<Picture> loaded = decodePictureBytes(png, thumbnailOf(c.thumbSize));

        ASSERT_TRUE(loaded) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(loaded->size(), c.size);
        EXPECT_EQ(loaded->pixels().size(), c.expected);
        EXPECT_TRUE(everyPixelIs(loaded->pixels(), colour.rgb()));
    }
}

TEST(PngFiles, AHugeInterlacedPictureIsReducedAsItsPassesArrive)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit";
#endif
    // 15000 × 15000 transparent pixels in a 1 MB file: decoded whole, 900 MB.
    const QByteArray png = flatPng(15000, 15000, 6, 8, true, QByteArray(4, '\0'));

    // Declared outside the block so that the result outlives the limit. The checks below, and any
    // message they print, then run with the normal address space. The error is only a starting
    // value.
    Result<Picture> loaded = Error {};
    {
        // 500 MB on top of present use is well below the 900 MB of the whole picture, so decoding
        // succeeds only if rows are reduced as they come in.
        const AddressSpaceLimit limit(qint64(500) * 1024 * 1024);
        ASSERT_TRUE(limit.isSet());
        loaded = decodePictureBytes(png, ThumbnailRule);
    }

    ASSERT_TRUE(loaded) << qPrintable(failureText(loaded.error()));
    EXPECT_EQ(loaded->size(), QSize(15000, 15000));
    EXPECT_EQ(loaded->pixels().size(), QSize(120, 90));
    EXPECT_TRUE(everyPixelIs(loaded->pixels(), qRgb(255, 255, 255)));
}

TEST(PngFiles, AVeryLargeWhitePictureStaysWhiteAtATinyThumbnail)
{
    // 20 million pixels in each of the 3 × 1 target pixels: sums of 32 bits
    // would overflow.
    const struct
    {
        const char *what;
        // The values as they stand in a PNG header: colour type 0 is grey and 6 is red, green,
        // blue and alpha; the depth is bits per channel.
        int colourType, bitDepth;
        QByteArray white;
    } cases[] = {
        { "1-bit grey", 0, 1, QByteArray(1, '\xff') },
        { "8-bit RGBA", 6, 8, QByteArray(4, '\xff') },
        { "16-bit grey", 0, 16, QByteArray(2, '\xff') },
    };

    for (const auto &c : cases) {
        // Fitted into a side of 3, a height of 600 against a width of 65536 comes to about 0.03
        // and is raised to 1, which gives the 3 × 1 target.
        const QByteArray png = flatPng(65536, 600, c.colourType, c.bitDepth, false, c.white);

        const Result<Picture> loaded = decodePictureBytes(png, thumbnailOf(3));

        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(loaded->pixels().size(), QSize(3, 1)) << c.what;
        EXPECT_TRUE(everyPixelIs(loaded->pixels(), qRgb(255, 255, 255)))
            << c.what << ": " << qRed(loaded->pixels().pixel(0, 0));
    }
}

TEST(PngFiles, TheMegapixelLimitIsTheCallersAndRefusalsNameSizeAndLimit)
{
    // 306 megapixels: more than the largest working picture (268), but
    // reduced while it is decoded, so only the caller's limit holds.
    const QByteArray large = flatPng(18000, 17000, 2, 8, false, QByteArray(3, '\xff'));
    const qint64 raised = qint64(400) * 1000 * 1000;

    // One file, three outcomes: 306 megapixels pass under a limit of 400, fail under the default
    // of 300, and fail again under 400 when no rule reduces the picture, because the limit for a
    // picture kept whole then applies.
    const Result<Picture> lifted = decodePictureBytes(large, ThumbnailRule, raised);
    const Result<Picture> underDefault = decodePictureBytes(large, ThumbnailRule);
    const Result<Picture> keptWhole = decodePictureBytes(large, {}, raised);
    // Interlaced, 16 bits a channel and reduced little: decoded whole
    // first, which would take more than the decoder may have.
    const Result<Picture> wholeFirst = decodePictureBytes(
        pngDeclaringSize(flatPng(8, 8, 6, 16, true, QByteArray(8, '\x7f')), 12000, 12000),
        [](QSize) { return QSize(11000, 11000); });

    ASSERT_TRUE(lifted) << qPrintable(failureText(lifted.error()));
    EXPECT_EQ(lifted->size(), QSize(18000, 17000));
    EXPECT_TRUE(everyPixelIs(lifted->pixels(), qRgb(255, 255, 255)));
    ASSERT_FALSE(underDefault);
    EXPECT_EQ(failureText(underDefault.error()),
        QStringLiteral("The image declares 18000 × 17000 pixels (306.0 megapixels), more than "
                       "the limit of 300 megapixels."));
    ASSERT_FALSE(keptWhole);
    EXPECT_EQ(failureText(keptWhole.error()),
        QStringLiteral("The image declares 18000 × 17000 pixels (306.0 megapixels), more than "
                       "the limit of 268.435 megapixels."));
    // Four channels of 16 bits take 8 bytes a pixel, so 12000 × 12000 pixels alone need about 1098
    // MB, over the limit of 1024. The file holds data for 8 × 8 pixels only, so the refusal has to
    // come from the header, before any row is read.
    ASSERT_FALSE(wholeFirst);
    EXPECT_EQ(failureText(wholeFirst.error()),
        QStringLiteral("The image declares 12000 × 12000 pixels; decoding it would take 1578 MB "
                       "of memory, more than the limit of 1024 MB."));
}

TEST(PngFiles, EveryRowFilterIsUndoneExactly)
{
    // Noise, edges and smooth runs: the encoder picks each of the five row
    // filters somewhere.
    QImage image(301, 203, QImage::Format_ARGB32);
    // A fixed seed gives the same picture in every run, so a failure can be repeated. The
    // multiplication wraps at 32 bits by design, and the top byte is used because the low bits of
    // such a generator repeat quickly.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245 + 12345;
            const int noise = int(seed >> 24);
            // Rows 0 to 69 are noise. Below them, red jumps every 9 pixels while green and blue
            // rise evenly.
            image.setPixel(x, y,
                y < 70 ? qRgb(noise, noise / 2, 255 - noise)
                       : qRgb((x / 9) % 2 ? 220 : 20, (x + y) % 256, y % 256));
        }

    // The two formats are written with 3 and with 4 bytes a pixel. Row filters refer back to the
    // byte one pixel earlier, so both distances are tested.
    for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32 }) {
        const QImage stored = image.convertToFormat(format);

        const Result<Picture> loaded = decodePictureBytes(encodeWithQt(stored, "png"));

        ASSERT_TRUE(loaded) << qPrintable(failureText(loaded.error()));
        // PNG is lossless, so even one wrongly restored byte counts, and it would spread to the
        // pixels predicted from it.
        EXPECT_EQ(loaded->pixels(), stored.convertToFormat(PixelFormat)) << int(format);
    }
}

// A PNG's gAMA chunk is honoured as browsers honour it: only where no sRGB
// or iCCP chunk says more, and alike at every size.
TEST(PngFiles, TheFilesGammaIsAppliedUnlessItsColourSpaceIsSaidOtherwise)
{
    const auto gamma = [](quint32 hundredThousandths) {
        QByteArray body;
        for (int shift = 24; shift >= 0; shift -= 8)
            body += char((hundredThousandths >> shift) & 0xff);
        return body;
    };
    QImage grey(64, 48, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    const QByteArray png = encodeWithQt(grey, "png");
    // 128 of a linear file, as a screen of gamma 2.2 shows it.
    const int linearShown = qRound(255 * std::pow(128 / 255.0, 1 / 2.2));
    const struct
    {
        const char *what;
        QByteArray file;
        int shown;
    } cases[] = {
        { "no gamma", png, 128 },
        { "linear", pngWithChunk(png, "gAMA", gamma(100000)), linearShown },
        { "sRGB's gamma", pngWithChunk(png, "gAMA", gamma(45455)), 128 },
        { "linear, but sRGB said",
            pngWithChunk(pngWithChunk(png, "gAMA", gamma(100000)), "sRGB", QByteArray(1, '\0')),
            128 },
    };
    for (const auto &c : cases) {
        for (const int size : { 0, 16 }) {
            const Result<Picture> loaded
                = decodePictureBytes(c.file, size ? thumbnailOf(size) : DrawSizeRule());

            ASSERT_TRUE(loaded) << c.what << ": " << qPrintable(failureText(loaded.error()));
            const QColor middle = loaded->pixels().pixelColor(
                loaded->pixels().width() / 2, loaded->pixels().height() / 2);
            EXPECT_NEAR(middle.red(), c.shown, 1) << c.what << " at " << size;
            EXPECT_NEAR(middle.green(), c.shown, 1) << c.what << " at " << size;
        }
    }
}
