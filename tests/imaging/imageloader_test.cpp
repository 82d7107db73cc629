/*
 * Checks the picture loader from end to end: bytes are built or altered in memory, written to a
 * temporary file by loadBytes and read back through LoadPictureFile. Good files are judged by
 * their size and by a few sampled colours, bad ones by the reason they are refused with. The
 * altered JPEGs come from small real ones, patched by marker position, so that a few kilobytes can
 * declare a huge size or hold hundreds of scans. The expected reasons repeat the loader's wording
 * and limits, so a change to either has to be made here too.
 */
#include "imaging/imageloader.h"

#include "imaging/jpegscans.h"

#include "imaging/exiforientation.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/loaderfixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The colour at the middle of each quadrant of a loaded picture, in the
// order top-left, top-right, bottom-left, bottom-right.
QList<RgbColor> quadrantColours(const Picture &picture)
{
    // The samples are taken from the full-size image at the quarter points, as far as possible
    // from the edges where lossy compression mixes colours. For 40 × 30 they are (10, 7), (30, 7),
    // (10, 22) and (30, 22).
    const PictureBuffer buffer = bufferWith(picture.fullSizeImage());
    const int w = buffer.width();
    const int h = buffer.height();
    return { ReadPixel(buffer, w / 4, h / 4), ReadPixel(buffer, 3 * w / 4, h / 4),
        ReadPixel(buffer, w / 4, 3 * h / 4), ReadPixel(buffer, 3 * w / 4, 3 * h / 4) };
}

// The name matters as well as the bytes, since some tests give a file the wrong extension. The
// directory and its file are removed on return, so the picture has to be complete by then.
Result<Picture> loadBytes(const QByteArray &data, const QString &name,
    const DrawSizeRule &rule = {}, qint64 maxPixels = DefaultMaxImagePixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, data);
    return LoadPictureFile(path, rule, maxPixels);
}

// Finds a JPEG marker, the byte 0xff followed by its code, and gives -1 if there is none. This is
// a plain byte search that does not walk the segments. Within scan data a 0xff is followed by a
// zero or a restart code, so the codes looked for here do not turn up there.
qsizetype markerAt(const QByteArray &jpeg, uchar code, bool last = false)
{
    const QByteArray marker { "\xff", 1 };
    const QByteArray wanted = marker + char(code);
    return last ? jpeg.lastIndexOf(wanted) : jpeg.indexOf(wanted);
}

// The JPEG as it is, but declaring another size in its frame header: what a
// few kilobytes need to pretend to be a huge picture.
QByteArray declaringSize(QByteArray jpeg, int width, int height)
{
    // 0xc0 starts the frame header of a baseline JPEG, 0xc2 that of a progressive one; the file
    // must have one of them.
    qsizetype frame = markerAt(jpeg, 0xc0);
    if (frame < 0)
        frame = markerAt(jpeg, 0xc2);
    // After the marker come two bytes of length and one of precision, then the height and the
    // width, high byte first. 60000 is 0xea60 and is stored as ea 60. The two bytes hold no more
    // than 65535. The scan data stay those of the small picture.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

// The progressive JPEG with its first scan (the DC one, which a decoder
// takes again without losing anything) repeated `extra` times more.
QByteArray withRepeatedFirstScan(const QByteArray &jpeg, int extra)
{
    const qsizetype first = markerAt(jpeg, 0xda);
    // Starting two bytes on skips the first scan's own marker. The file needs a second scan, since
    // the stretch up to its marker is what gets repeated, along with any tables that stand between
    // the two.
    const qsizetype second = jpeg.indexOf(QByteArray("\xff\xda", 2), first + 2);
    const QByteArray scan = jpeg.mid(first, second - first);
    return jpeg.left(second) + scan.repeated(extra) + jpeg.mid(second);
}

} // namespace

TEST(ImageLoader, ReadsEveryFormatByContentWithItsSizeAndColours)
{
    const QImage image = quadrants(40, 30);
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    // JPEG is lossy and may be off by 8 in a channel; a bitmap must come back exact. The bitmap
    // named .jpg shows that the content decides and not the extension.
    const struct
    {
        const char *name;
        QByteArray data;
        int tolerance;
    } cases[] = {
        { "photo.jpg", encodeJpeg(image), 8 },
        { "progressive.jpg", encodeJpeg(image, 95, JpegKind::Progressive), 8 },
        { "colour.bmp", encodeWithQt(image, "bmp"), 0 },
        { "indexed.bmp", encodeWithQt(indexed, "bmp"), 0 },
        { "bitmap-named.jpg", encodeWithQt(image, "bmp"), 0 },
        { "PHOTO.JPG", encodeJpeg(image), 8 },
    };

    for (const auto &c : cases) {
        const Result<Picture> loaded = loadBytes(c.data, QString::fromLatin1(c.name));

        ASSERT_TRUE(loaded.ok()) << c.name << ": " << qPrintable(failureText(loaded.error()));
        EXPECT_EQ(loaded->size(), QSize(40, 30)) << c.name;
        const QList<RgbColor> colours = quadrantColours(*loaded);
        const QColor expected[] = { Quadrant::TopLeft, Quadrant::TopRight, Quadrant::BottomLeft,
            Quadrant::BottomRight };
        for (int i = 0; i < 4; ++i)
            EXPECT_LE(channelDistance(expected[i], colours[i]), c.tolerance) << c.name << " " << i;
    }
}

TEST(ImageLoader, GreyscaleAndCmykJpegsComeOutInRgb)
{
    const QImage grey = quadrantImage(32, 32, Qt::black, Qt::white, Qt::gray, Qt::darkGray);

    const Result<Picture> fromGrey
        = loadBytes(encodeJpeg(grey, 95, JpegKind::Greyscale), QStringLiteral("grey.jpg"));
    const Result<Picture> fromCmyk
        = loadBytes(encodeCmykJpeg(16, 16, QColor(200, 120, 40)), QStringLiteral("print.jpg"));

    ASSERT_TRUE(fromGrey.ok()) << qPrintable(failureText(fromGrey.error()));
    ASSERT_TRUE(fromCmyk.ok()) << qPrintable(failureText(fromCmyk.error()));
    // Index 1 is the top-right quadrant, the white one.
    EXPECT_LE(channelDistance(Qt::white, quadrantColours(*fromGrey)[1]), 4);
    EXPECT_LE(channelDistance(QColor(200, 120, 40), quadrantColours(*fromCmyk)[0]), 4);
}

TEST(ImageLoader, GifGivesItsFirstFrameWithTransparencyOnWhite)
{
    const Result<Picture> loaded = loadBytes(
        makeGif(20, 10, QColor(200, 0, 0), QColor(0, 0, 200), true), QStringLiteral("anim.gif"));

    ASSERT_TRUE(loaded.ok()) << qPrintable(failureText(loaded.error()));
    EXPECT_EQ(loaded->size(), QSize(20, 10));
    const QList<RgbColor> colours = quadrantColours(*loaded);
    // Compared exactly, as a GIF stores its colours as palette entries and loses nothing. The
    // top-right sample falls on transparent pixels and must come out white.
    EXPECT_EQ(colours[0], rgb(200, 0, 0));
    EXPECT_EQ(colours[1], rgb(255, 255, 255));
}

TEST(ImageLoader, CameraOrientationIsAppliedSoPhotosComeOutUpright)
{
    // The stored image S is 64 × 32. For each EXIF orientation, the upright
    // pixel (x, y) comes from S at the position the EXIF standard defines.
    const QImage stored = quadrants(64, 32);
    const int W = 64, H = 32;
    // Gives the stored position that the upright pixel (x, y) shows. With orientation 6 the
    // upright picture is 32 × 64, and its pixel (8, 16) comes from (16, 31 - 8) = (16, 23): the
    // stored bottom-left quadrant ends up at the top left.
    const auto sourceOf = [&](int o, int x, int y) -> QPoint {
        switch (o) {
        case 2:
            return { W - 1 - x, y };
        case 3:
            return { W - 1 - x, H - 1 - y };
        case 4:
            return { x, H - 1 - y };
        case 5:
            return { y, x };
        case 6:
            return { y, H - 1 - x };
        case 7:
            return { W - 1 - y, H - 1 - x };
        case 8:
            return { W - 1 - y, x };
        default:
            return { x, y };
        }
    };

    for (int o = 1; o <= 8; ++o) {
        for (const bool bigEndian : { true, false }) {
            const QByteArray jpeg = withExifOrientation(encodeJpeg(stored), o, bigEndian);
            // Checks the fixture first, so that a failure further down is about turning the pixels
            // and not about finding the tag.
            ASSERT_EQ(exifOrientation(jpeg), o);

            const Result<Picture> loaded = loadBytes(jpeg, QStringLiteral("camera.jpg"));

            ASSERT_TRUE(loaded.ok());
            // Orientations 5 to 8 swap the axes, so width and height change places.
            const QSize upright = o >= 5 ? QSize(H, W) : QSize(W, H);
            ASSERT_EQ(loaded->size(), upright) << "orientation " << o;
            const PictureBuffer buffer = bufferWith(loaded->pixels());
            // Three quadrants are enough to tell the eight orientations apart, since the fourth
            // follows from them.
            for (const QPoint at : { QPoint(upright.width() / 4, upright.height() / 4),
                     QPoint(3 * upright.width() / 4, upright.height() / 4),
                     QPoint(upright.width() / 4, 3 * upright.height() / 4) }) {
                const QPoint from = sourceOf(o, at.x(), at.y());
                EXPECT_LE(
                    channelDistance(stored.pixelColor(from), ReadPixel(buffer, at.x(), at.y())), 8)
                    << "orientation " << o << " at " << at.x() << "," << at.y();
            }
        }
    }
}

// The orientation is a SHORT by the standard; some writers store a LONG.
// Either byte order, either type; a value out of range means upright.
TEST(ImageLoader, TheOrientationIsReadAsAShortOrAsTheLongSomeWritersStore)
{
    // Builds the smallest TIFF block with one tag, 26 bytes: the byte order, the number 42, the
    // offset 8 of the directory, its entry count, one 12-byte entry for tag 0x0112 and a zero for
    // no further directory.
    const auto block = [](bool bigEndian, quint16 type, quint32 value) {
        const auto number = [bigEndian](quint32 v, int bytes) {
            QByteArray out;
            for (int i = 0; i < bytes; ++i) {
                // The most significant byte comes first in big-endian order and last in
                // little-endian. The number 6 in two bytes is 00 06 or 06 00.
                const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
                out += char((v >> shift) & 0xff);
            }
            return out;
        };
        // Type 3 is a SHORT and sits at the start of the four-byte value field in either byte
        // order, with zeros after it. Big-endian, 6 is therefore 00 06 00 00 as a SHORT but 00 00
        // 00 06 as a LONG, and a reader has to go by the type.
        const QByteArray stored
            = type == 3 ? number(value, 2) + QByteArray(2, '\0') : number(value, 4);
        return QByteArray(bigEndian ? "MM" : "II") + number(42, 2) + number(8, 4) + number(1, 2)
            + number(0x0112, 2) + number(type, 2) + number(1, 4) + stored + number(0, 4);
    };
    // 0x10006 has 6 in its low 16 bits: a reader that cut the LONG down to a SHORT would turn the
    // picture, where the whole value is out of range and must give 1.
    const struct
    {
        bool bigEndian;
        quint16 type;
        quint32 value;
        int read;
    } cases[] = {
        { true, 3, 6, 6 }, { false, 3, 8, 8 }, { true, 4, 6, 6 }, { false, 4, 3, 3 },
        { true, 4, 0x10006, 1 }, { false, 2, 6, 1 }, // ASCII: no orientation
    };
    for (const auto &c : cases) {
        const QByteArray tiff = block(c.bigEndian, c.type, c.value);

        const int read
            = exifOrientationOfTiff(reinterpret_cast<const uchar *>(tiff.constData()), tiff.size());

        EXPECT_EQ(read, c.read) << c.bigEndian << " " << c.type << " " << c.value;
    }
}

TEST(ImageLoader, ALargeJpegIsDecodedJustLargeEnoughForItsThumbnail)
{
    const QByteArray jpeg = encodeJpeg(gradientImage(1600, 1200), 90);
    // The rules ignore the size they are given and ask for a fixed one, so the expected scale can
    // be worked out by hand.
    const DrawSizeRule thumbnail = [](QSize) { return QSize(120, 90); };
    const DrawSizeRule bigger = [](QSize) { return QSize(900, 675); };

    const Result<Picture> small = loadBytes(jpeg, QStringLiteral("big.jpg"), thumbnail);
    const Result<Picture> medium = loadBytes(jpeg, QStringLiteral("big.jpg"), bigger);

    ASSERT_TRUE(small.ok());
    ASSERT_TRUE(medium.ok());
    // size() stays that of the file however far the decode is reduced; only pixels() shrinks.
    EXPECT_EQ(small->size(), QSize(1600, 1200));
    EXPECT_EQ(small->pixels().size(), QSize(200, 150)); // 1/8 covers 120 × 90
    EXPECT_EQ(medium->size(), QSize(1600, 1200));
    // 4/8 would give 800 × 600, which falls short of 900 × 675.
    EXPECT_EQ(medium->pixels().size(), QSize(1000, 750)); // 5/8 is the smallest covering 900 × 675
}

TEST(ImageLoader, BrokenFilesGiveAReasonNotAPicture)
{
    const QByteArray jpeg = encodeJpeg(gradientImage(64, 48));
    const QByteArray gif = makeGif(64, 48, Qt::red, Qt::blue, false);
    // The damage sits at different depths. The garbage after the JPEG header reads as a segment
    // length of 0x1717, or 5911 bytes, far past the 300 that follow. With the end marker put back,
    // a missing ending no longer gives the cut away and the lost image data must. The GIF is cut
    // 16 bytes from its image separator: the ten-byte descriptor and six bytes more.
    const struct
    {
        const char *what;
        const char *name;
        QByteArray data;
    } cases[] = {
        { "an empty file", "zero.jpg", QByteArray() },
        { "text named as a photo", "notes.jpg", QByteArray("These are my holiday notes.\n") },
        { "a JPEG cut off halfway", "cut.jpg", jpeg.left(jpeg.size() / 2) },
        { "a JPEG header and garbage", "junk.jpg",
            QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(300, '\x17') },
        { "a bitmap cut off", "cut.bmp", encodeWithQt(gradientImage(32, 32), "bmp").left(60) },
        { "a GIF header only", "cut.gif", QByteArray("GIF89a\x10\x00\x10\x00", 10) },
        { "a JPEG cut off halfway with its end marker put back", "mended.jpg",
            jpeg.left(jpeg.size() / 2) + QByteArray("\xff\xd9", 2) },
        { "a GIF cut off in its first frame", "cut.gif", gif.left(gif.indexOf('\x2c') + 16) },
    };

    for (const auto &c : cases) {
        const Result<Picture> loaded = loadBytes(c.data, QString::fromLatin1(c.name));

        ASSERT_FALSE(loaded.ok()) << c.what;
        // Any reason will do here, as long as there is a text to show for it.
        EXPECT_FALSE(failureText(loaded.error()).isEmpty()) << c.what;
    }
    // Called directly, because loadBytes would create the file.
    EXPECT_FALSE(LoadPictureFile(QStringLiteral("/no/such/file.jpg")).ok());
}

TEST(ImageLoader, StrayBytesBeforeAMarkerLoseNoPictureAndAreAccepted)
{
    // Common in camera files, and every viewer shows them.
    const QImage image = gradientImage(64, 48);
    const QByteArray jpeg = encodeJpeg(image);
    const qsizetype scan = markerAt(jpeg, 0xda);
    const Result<Picture> clean = loadBytes(jpeg, QStringLiteral("clean.jpg"));

    // Before the scan, and right after the start marker.
    for (const qsizetype at : { scan, qsizetype(2) }) {
        const QByteArray stray = jpeg.left(at) + QByteArray(5, '\0') + jpeg.mid(at);

        const Result<Picture> loaded = loadBytes(stray, QStringLiteral("stray.jpg"));

        ASSERT_TRUE(loaded.ok()) << at << ": " << qPrintable(failureText(loaded.error()));
        // The whole picture must equal the one from the clean file, so skipping the stray bytes
        // may not disturb a single pixel.
        EXPECT_EQ(*loaded, *clean) << at;
    }
}

TEST(ImageLoader, HostileJpegsAreRefusedBeforeTheyCostMinutesAndGigabytes)
{
    const QImage image = gradientImage(64, 48);
    const QByteArray baseline = encodeJpeg(image);
    const QByteArray progressive = encodeJpeg(image, 95, JpegKind::Progressive);
    // Each file is meant to meet one particular limit. 15000 × 15000 is 225 megapixels, under the
    // 300 allowed, so it is the memory needed that refuses it. The file with the repeated scans
    // keeps its 64 × 48 pixels, and nothing but their number counts against it.
    const struct
    {
        const char *what;
        QByteArray data;
        QString reason;
    } cases[] = {
        { "a baseline JPEG declaring 60000 × 60000", declaringSize(baseline, 60000, 60000),
            QStringLiteral("The image declares 60000 × 60000 pixels (3600.0 megapixels), more "
                           "than the limit of 300 megapixels.") },
        { "a progressive one", declaringSize(progressive, 60000, 60000),
            QStringLiteral("The image declares 60000 × 60000 pixels (3600.0 megapixels), more "
                           "than the limit of 300 megapixels.") },
        // Within the size limit, but its coefficients alone would take 1.3 GB.
        { "a progressive JPEG of 15000 × 15000", declaringSize(progressive, 15000, 15000),
            QStringLiteral("Decoding the image would take more than 1024 MB of memory.") },
        { "a JPEG of 600 scans", withRepeatedFirstScan(progressive, 600),
            QStringLiteral("The image is made of more than 500 scans; no camera or program "
                           "writes so many.") },
    };
    for (const auto &c : cases) {
        // A thumbnail rule, which allows a reduced decode, must not get a file past the limits, so
        // both ways have to end in the same reason.
        for (const DrawSizeRule &rule : { DrawSizeRule(), ThumbnailRule }) {
            const Result<Picture> loaded = loadBytes(c.data, QStringLiteral("hostile.jpg"), rule);

            ASSERT_FALSE(loaded.ok()) << c.what;
            EXPECT_EQ(failureText(loaded.error()), c.reason) << c.what;
        }
    }

    // The limit is the caller's: a lower one refuses what the default lets through.
    const Result<Picture> limited
        = loadBytes(encodeWithQt(image, "bmp"), QStringLiteral("small.bmp"), {}, 3000);
    // 64 × 48 is 3072 pixels, just over the 3000 allowed. In megapixels that rounds to 0.0, while
    // the limit is printed in full as 0.003.
    ASSERT_FALSE(limited.ok());
    EXPECT_EQ(failureText(limited.error()),
        QStringLiteral("The image declares 64 × 48 pixels (0.0 megapixels), more than the limit "
                       "of 0.003 megapixels."));
}

TEST(ImageLoader, ScansAreCountedInTheBytesAndTheirWorkBoundedBeforeDecoding)
{
    const QByteArray baseline = encodeJpeg(gradientImage(160, 120));
    const QByteArray progressive = encodeJpeg(gradientImage(160, 120), 90, JpegKind::Progressive);
    // The encoder decides how many scans it writes. The cases below subtract this number, so their
    // totals are 40 and 499 whatever it is, provided it is no more than 40.
    const int scans = countJpegScans(progressive, MaxJpegScans);
    // Few scans over a huge area, many over a middling one: both more work
    // than any photograph of that size asks for.
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        { "16384 × 16384 with 40 scans",
            declaringSize(withRepeatedFirstScan(progressive, 40 - scans), 16384, 16384) },
        { "4096 × 4096 with 499 scans",
            declaringSize(withRepeatedFirstScan(progressive, 499 - scans), 4096, 4096) },
    };

    EXPECT_EQ(countJpegScans(baseline, MaxJpegScans), 1);
    EXPECT_GT(scans, 2);
    EXPECT_EQ(countJpegScans(withRepeatedFirstScan(progressive, 7), MaxJpegScans), scans + 7);
    // One more than the limit means "too many", which keeps it apart from a file with exactly as
    // many scans as are allowed.
    EXPECT_EQ(countJpegScans(withRepeatedFirstScan(progressive, 600), MaxJpegScans),
        MaxJpegScans + 1); // counting stops there
    // A file that breaks off in the middle must still give a count, and the same one whether the
    // limit is high or low.
    EXPECT_EQ(countJpegScans(progressive.left(progressive.size() / 2), MaxJpegScans),
        countJpegScans(progressive.left(progressive.size() / 2), 1000));
    for (const auto &c : cases) {
        const Result<Picture> loaded = loadBytes(c.data, QStringLiteral("busy.jpg"), ThumbnailRule);

        ASSERT_FALSE(loaded.ok()) << c.what;
        EXPECT_TRUE(failureText(loaded.error())
                        .startsWith(QStringLiteral("Decoding the image would take too long:")))
            << c.what << ": " << qPrintable(failureText(loaded.error()));
    }
}

// The counterpart to the refusals above: 8660 × 5773 is 49,994,180 pixels in several scans, and
// limits drawn too tight would fail here first.
TEST(ImageLoader, ALegitimateFiftyMegapixelProgressiveJpegStillLoads)
{
    QImage image(8660, 5773, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    const Result<Picture> loaded = loadBytes(
        encodeJpeg(image, 90, JpegKind::Progressive), QStringLiteral("big.jpg"), ThumbnailRule);

    ASSERT_TRUE(loaded.ok()) << qPrintable(failureText(loaded.error()));
    EXPECT_EQ(loaded->size(), QSize(8660, 5773));
    // The picture is one flat colour, so any pixel of the reduced image will do; 2 allows for the
    // JPEG's rounding.
    const QRgb pixel = loaded->pixels().pixel(10, 10);
    EXPECT_NEAR(qRed(pixel), 90, 2);
    EXPECT_NEAR(qGreen(pixel), 140, 2);
    EXPECT_NEAR(qBlue(pixel), 200, 2);
}
