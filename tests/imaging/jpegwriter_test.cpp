/*
 * Compresses pictures to JPEG, writes them into temporary folders and loads them back to compare
 * sizes and colours, or compares the compressed bytes with those libjpeg-turbo makes of an equal
 * bottom-up bitmap. saveJpeg chains compressing and writing, so a failure of either step comes
 * back as one JpegError whose kind tells which it was. The reference encoder, jpegOfBitmap, has to
 * choose quality and chroma subsampling as the writer does, or the byte comparison fails.
 */
#include "imaging/jpegwriter.h"

#include "jobs/jobmessages.h"

#include "imaging/imageloader.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <turbojpeg.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The picture saved as the encoder of old took it: a 24-bit bitmap, rows
// bottom-up, blue, green, red, each row padded to 4 bytes.
QByteArray jpegOfBitmap(const Picture &picture, int quality)
{
    const QImage image = picture.fullSizeImage();
    const int width = image.width();
    const int height = image.height();
    // Three bytes a pixel, rounded up to a multiple of 4: a width of 333 needs 999 bytes and gets
    // 1000, one of 999 needs 2997 and gets 3000.
    const int pitch = (width * 3 + 3) & ~3;
    QByteArray bitmap(qsizetype(pitch) * height, '\0');
    for (int y = 0; y < height; ++y) {
        const uchar *from = image.constScanLine(y);
        // Row 0 lands in the last row of the bitmap, which is where TJFLAG_BOTTOMUP below looks
        // for the top of the picture.
        uchar *to = reinterpret_cast<uchar *>(bitmap.data()) + qsizetype(height - 1 - y) * pitch;
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    // With jpeg null and size 0 the library allocates the output itself, so tjFree has to release
    // it once the bytes are copied.
    const int status = tjCompress2(handle, reinterpret_cast<const uchar *>(bitmap.constData()),
        width, pitch, height, TJPF_BGR, &jpeg, &size, quality >= 90 ? TJSAMP_444 : TJSAMP_420,
        quality, TJFLAG_BOTTOMUP);
    const QByteArray result = status == 0
        ? QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(size))
        : QByteArray();
    tjFree(jpeg);
    tjDestroy(handle);
    return result;
}

Result<void, JpegError> saveJpeg(const QImage &image, const QString &path, int quality)
{
    // Compressed before the path is touched, so a picture that cannot be encoded leaves no file
    // behind.
    const Result<QByteArray, JpegError> jpeg = compressJpeg(Picture(image), quality);
    if (!jpeg)
        return jpeg.error();
    return writeJpegFile(*jpeg, path);
}

int subsamplingOf(const QByteArray &jpeg)
{
    tjhandle handle = tjInitDecompress();
    // -1 equals neither TJSAMP_444 nor TJSAMP_420, so a header that cannot be read fails the
    // comparison.
    int w = 0, h = 0, subsampling = -1, colourSpace = 0;
    tjDecompressHeader3(handle, reinterpret_cast<const uchar *>(jpeg.constData()),
        static_cast<unsigned long>(jpeg.size()), &w, &h, &subsampling, &colourSpace);
    tjDestroy(handle);
    return subsampling;
}

} // namespace

TEST(JpegWriter, WritesThePicturesSizeWithTheTopRowOnTop)
{
    QTemporaryDir dir;

    // In a 24-bit bitmap these widths would leave 1, 0, 1, 3 and 0 bytes of row padding, so a
    // wrong row length shows.
    for (const int width : { 1, 4, 5, 7, 40 }) {
        const QImage image = quadrantImage(width, 16, Qt::red, Qt::red, Qt::blue, Qt::blue);
        const QString path = dir.filePath(QStringLiteral("w%1.jpg").arg(width));

        ASSERT_TRUE(saveJpeg(image, path, 90).ok());

        const Result<Picture> back = LoadPictureFile(path);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back->size(), QSize(width, 16));
        PictureBuffer buffer = bufferWith(back->pixels());
        // Rows 1 and 14 of 16 lie inside the red and the blue half; a picture upside down would
        // swap them. The 12 leaves room for lossy coding.
        EXPECT_LE(channelDistance(Qt::red, ReadPixel(buffer, 0, 1)), 12) << width;
        EXPECT_LE(channelDistance(Qt::blue, ReadPixel(buffer, width - 1, 14)), 12) << width;
    }
}

TEST(JpegWriter, QualityRangesFromOneToAHundredAndChangesTheFile)
{
    QTemporaryDir dir;
    const QImage image = gradientImage(64, 48);
    const QString low = dir.filePath(QStringLiteral("q1.jpg"));
    const QString high = dir.filePath(QStringLiteral("q100.jpg"));
    const QString below = dir.filePath(QStringLiteral("q0.jpg"));

    ASSERT_TRUE(saveJpeg(image, low, 1).ok());
    ASSERT_TRUE(saveJpeg(image, high, 100).ok());
    ASSERT_TRUE(saveJpeg(image, below, 0).ok()); // clamped to 1

    EXPECT_TRUE(LoadPictureFile(low).ok());
    EXPECT_TRUE(LoadPictureFile(high).ok());
    EXPECT_GT(QFileInfo(high).size(), QFileInfo(low).size());
    EXPECT_EQ(readFile(below), readFile(low));
    EXPECT_EQ(subsamplingOf(readFile(high)), TJSAMP_444);
    EXPECT_EQ(subsamplingOf(readFile(low)), TJSAMP_420);
}

TEST(JpegWriter, AnExistingFileIsReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thumb.jpg"));
    // The old content is no JPEG, so a picture of 8 × 8 can only come from the new data.
    writeFile(path, QByteArray(100000, 'x'));

    ASSERT_TRUE(saveJpeg(gradientImage(8, 8), path, 90).ok());

    const Result<Picture> back = LoadPictureFile(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->size(), QSize(8, 8));
}

TEST(JpegWriter, AMissingFolderOrEmptyPictureIsReportedAndWritesNothing)
{
    QTemporaryDir dir;
    RecordingHost host;
    const QString intoMissing = dir.filePath(QStringLiteral("no/such/folder/thumb.jpg"));
    const QString fromEmpty = dir.filePath(QStringLiteral("empty.jpg"));

    const Result<void, JpegError> missing = saveJpeg(gradientImage(8, 8), intoMissing, 90);
    const Result<void, JpegError> empty = saveJpeg(QImage(), fromEmpty, 90);
    ASSERT_FALSE(missing.ok());
    ASSERT_FALSE(empty.ok());
    reportJpegError(host, missing.error());
    reportJpegError(host, empty.error());

    EXPECT_EQ(missing.error().kind, JpegError::NotWritten);
    const QString reason = missing.error().cause ? failureText(*missing.error().cause) : QString();
    EXPECT_TRUE(reason.contains(intoMissing)) << qPrintable(reason);
    EXPECT_EQ(empty.error().kind, JpegError::EncodingFailed);
    EXPECT_EQ(host.texts(),
        QStringList(
            { QStringLiteral("Failed to save to JPG"), QStringLiteral("Failed to save to JPG") }));
    EXPECT_EQ(host.messages.first().icon, MessageIcon::Exclamation);
    EXPECT_EQ(host.messages.first().title, QStringLiteral("Orvella"));
    EXPECT_FALSE(QFileInfo::exists(intoMissing));
    EXPECT_FALSE(QFileInfo::exists(fromEmpty));
    // Also catches a partial file left under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(JpegWriter, APicturesPixelsEncodeToTheSameBytesAsItsBitmap)
{
    // Noise, so that every colour conversion and rounding of the codec is used;
    // odd widths, so that the bitmap's rows carry padding.
    QImage noise(333, 101, PixelFormat);
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a few steps, so the upper 24 are used;
            // the mask then makes the pixel opaque.
            row[x] = (state >> 8) | 0xff000000u;
        }
    }
    // Qualities 90 and 75 take the two subsamplings. The last picture stores 333 × 101 pixels for
    // a size of 999 × 303, so both encoders have to enlarge it in the same way.
    const struct
    {
        const char *what;
        Picture picture;
        int quality;
    } cases[] = {
        { "noise, 4:4:4", Picture(noise), 90 },
        { "noise, 4:2:0", Picture(noise), 75 },
        { "gradient, odd size", Picture(gradientImage(1001, 3)), 100 },
        { "stored reduced", Picture(noise, QSize(999, 303)), 95 },
    };
    for (const auto &c : cases) {
        const QByteArray fromBitmap = jpegOfBitmap(c.picture, c.quality);

        const Result<QByteArray, JpegError> fromPicture = compressJpeg(c.picture, c.quality);

        ASSERT_TRUE(fromPicture.ok() && !fromBitmap.isEmpty()) << c.what;
        EXPECT_EQ(*fromPicture, fromBitmap) << c.what;
    }
}
