/*
 * Covers the step from an image file to the thumbnail, starting with the size arithmetic on its
 * own. The other tests write files into a temporary folder, run the single-image job only as far
 * as loading, and then look at the working pictures and at the messages the host received.
 * Failures fall into two groups: a file that is missing leaves the previous thumbnail in place,
 * while one that cannot be decoded clears it. The last test compares PNG thumbnails with one made
 * from a BMP of the same image.
 */
#include "imaging/thumbnail.h"

#include "jobs/singleimage.h"

#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Orvella;
using namespace Orvella::Testing;

TEST(Thumbnail, TheLongerSideBecomesTheThumbnailSize)
{
    const struct
    {
        QSize source;
        int makeThumb;
        int thumbSize;
        // The longer side becomes the thumbnail size and the shorter is scaled by the same factor:
        // 1600 × 1200 at 120 gives 1200 × 120 / 1600 = 90.
        QSize expected;
    } cases[] = {
        { { 1600, 1200 }, 1, 120, { 120, 90 } }, { { 1200, 1600 }, 1, 120, { 90, 120 } },
        { { 1000, 1000 }, 1, 120, { 120, 120 } }, { { 800, 533 }, 1, 120, { 120, 80 } }, // 79.95
        { { 640, 480 }, 1, 120, { 120, 90 } }, { { 500, 500 }, 1, 120, { 120, 120 } },
        { { 100, 50 }, 1, 120, { 120, 60 } }, // enlarged
        { { 1600, 1200 }, 0, 120, { 1600, 1200 } },
        { { 33, 77 }, 2, 120, { 33, 77 } }, // anything but 1 keeps the size
        { { 1000, 5 }, 1, 120, { 120, 1 } }, // a side never vanishes
        { { 1600, 1200 }, 1, 0, { 1, 1 } }, // a size below 1 counts as 1
        { { 1600, 1200 }, 1, -40, { 1, 1 } }, { { 300, 100 }, 1, 3, { 3, 1 } },
        { { 500, 100 }, 1, 5, { 5, 1 } }, { { 700, 100 }, 1, 5, { 5, 1 } }, // 0.714 rounds to 1
        { { 200, 100 }, 1, 5, { 5, 2 } }, // 2.5 rounds half to even
        { { 200, 100 }, 1, 7, { 7, 4 } }, // 3.5 rounds half to even
    };

    for (const auto &c : cases) {
        EXPECT_EQ(thumbnailSize(c.source, c.makeThumb, c.thumbSize), c.expected)
            << c.source.width() << "x" << c.source.height() << " makeThumb " << c.makeThumb
            << " size " << c.thumbSize;
    }
}

// Gives each test its own folder, settings, pictures and host. A test stores files with put,
// adjusts the settings if it needs to, and calls load. Results stay in pictures and host between
// loads, so a second load in the same test meets what the first one left.
class GetThumbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The expected messages append the file name directly to CurDir, so they need this
        // separator.
        settings.CurDir = m_dir.path() + QLatin1Char('/');
        settings.MakeThumb = 1;
        settings.ThumbSize = 120;
    }

    QString put(const QString &name, const QByteArray &data)
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, data);
        return path;
    }

    // The image loaded as the single-image job loads it, which tells the host
    // what went wrong; true when a thumbnail was made.
    bool load(const QString &name)
    {
        // The context is built anew for each load, so a setting changed between two loads takes
        // effect in the second.
        JobContext job { settings, name, pictures, host, run, QString() };
        return runSingleImage(job, SingleImageSteps::Load).made;
    }

    Settings settings;
    WorkingPictures pictures;
    RecordingHost host;
    RunMemory run;

private:
    QTemporaryDir m_dir;
};

TEST_F(GetThumbTest, MakesAThumbnailOfTheCurrentFileAndKeepsTheSourceSize)
{
    put(QStringLiteral("Beach.JPG"),
        encodeJpeg(quadrantImage(1600, 1200, Qt::red, Qt::green, Qt::blue, Qt::white)));

    const bool result = load(QStringLiteral("Beach.JPG"));

    ASSERT_TRUE(result);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(pictures.Picture1.size(), QSize(120, 90));
    EXPECT_FALSE(pictures.Picture1.autoSize());
    EXPECT_EQ(pictures.source.size(), QSize(1600, 1200));
    // The thumbnail's quadrants are 60 × 45, so (30, 22) and (90, 67) are near the centres of the
    // first and the last, away from blended edges. The tolerance allows for JPEG loss.
    EXPECT_LE(channelDistance(Qt::red, ReadPixel(pictures.Picture1, 30, 22)), 8);
    EXPECT_LE(channelDistance(Qt::white, ReadPixel(pictures.Picture1, 90, 67)), 8);
}

TEST_F(GetThumbTest, WithoutThumbnailsThePictureIsTheSourcePixelForPixel)
{
    settings.MakeThumb = 0;
    // BMP is lossless, so with scaling off the result can be compared exactly.
    const QImage image = gradientImage(37, 23);
    put(QStringLiteral("scan.bmp"), encodeWithQt(image, "bmp"));
    settings.CurDir.chop(1); // a folder stored without its trailing separator still works

    ASSERT_TRUE(load(QStringLiteral("scan.bmp")));

    EXPECT_EQ(TakeImage(pictures.Picture1), Picture(image));
}

TEST_F(GetThumbTest, AMissingOrHiddenFileIsReportedAndTheThumbnailStays)
{
    put(QStringLiteral("first.bmp"), encodeWithQt(gradientImage(60, 40), "bmp"));
    put(QStringLiteral(".hidden.bmp"), encodeWithQt(gradientImage(60, 40), "bmp"));
    // A thumbnail has to exist first, otherwise there would be nothing for the failed loads to
    // preserve.
    ASSERT_TRUE(load(QStringLiteral("first.bmp")));
    const Picture previous = TakeImage(pictures.Picture1);

    const bool gone = load(QStringLiteral("deleted.jpg"));
    const bool hidden = load(QStringLiteral(".hidden.bmp"));

    EXPECT_FALSE(gone);
    EXPECT_FALSE(hidden);
    // One message for each failed load; the successful one before them added none.
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0].text,
        QStringLiteral("Image file not found: \r") + settings.CurDir
            + QStringLiteral("deleted.jpg"));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(host.messages[0].title, QStringLiteral("Orvella"));
    EXPECT_EQ(TakeImage(pictures.Picture1), previous);
}

TEST_F(GetThumbTest, AFileTheUserMayNotReadIsReportedAsUnreadableAndWhy)
{
    const QString path = put(QStringLiteral("private.jpg"), encodeJpeg(gradientImage(60, 40)));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    // The superuser reads everything: the check runs as an ordinary user then.
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        // QTemporaryDir opens its folder to its owner alone. Without these rights the ordinary
        // user would be stopped at the folder and the file's own permissions would never be
        // tested.
        ASSERT_TRUE(QFile::setPermissions(QFileInfo(path).absolutePath(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::ExeOther));
        // Only the effective user changes; the real one stays the superuser, which is what allows
        // the switch back below.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const bool result = load(QStringLiteral("private.jpg"));
    if (superuser) {
        // Switched back before the first check that could end the test, so the folder is also
        // removed with the superuser's rights.
        ASSERT_EQ(::seteuid(0), 0);
    }

    EXPECT_FALSE(result);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text,
        QStringLiteral("Image file could not be read: \r%1\rPermission denied").arg(path));
}

TEST_F(GetThumbTest, AnUndecodableFileIsReportedAndLeavesNoPictureBehind)
{
    put(QStringLiteral("good.bmp"), encodeWithQt(gradientImage(60, 40), "bmp"));
    const QByteArray jpeg = encodeJpeg(gradientImage(300, 200));
    // The first third of a valid JPEG: it begins like a real one and then breaks off.
    const QString broken = put(QStringLiteral("broken.jpg"), jpeg.left(jpeg.size() / 3));
    ASSERT_TRUE(load(QStringLiteral("good.bmp")));

    const bool result = load(QStringLiteral("broken.jpg"));

    EXPECT_FALSE(result);
    ASSERT_EQ(host.messages.size(), 1);
    // Only the beginning is compared, because what follows the path is the reason given for the
    // failure.
    EXPECT_TRUE(host.messages[0].text.startsWith(
        QStringLiteral("Image file could not be read: \r") + broken))
        << qPrintable(host.messages[0].text);
    // Unlike a missing file, a broken one does not leave good.bmp's thumbnail standing, which
    // would otherwise pass for the new file's.
    EXPECT_EQ(pictures.Picture1.size(), QSize(0, 0));
    EXPECT_TRUE(TakeImage(pictures.Picture1).isEmpty());
}

TEST_F(GetThumbTest, WhatIsNoFileToLoadIsToldForWhatItIs)
{
    const QString pipe = settings.CurDir + QStringLiteral("pipe.jpg");
    // Opening a named pipe for reading normally blocks until something opens it for writing, so a
    // loader that simply opened this one would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString loop = settings.CurDir + QStringLiteral("loop.jpg");
    // The first link points to a name that does not exist yet; the second creates that name and
    // points back, which closes the circle.
    ASSERT_TRUE(QFile::link(settings.CurDir + QStringLiteral("other.jpg"), loop));
    ASSERT_TRUE(QFile::link(loop, settings.CurDir + QStringLiteral("other.jpg")));
    const struct
    {
        const char *name;
        QString message;
    } cases[] = {
        { "pipe.jpg",
            QStringLiteral("Image file could not be read: \r%1\rIt is a named pipe, not a regular "
                           "file.")
                .arg(pipe) },
        { "loop.jpg",
            QStringLiteral("Image file could not be read: \r%1\rToo many levels of symbolic links")
                .arg(loop) },
        { "gone.jpg", QStringLiteral("Image file not found: \r") + settings.CurDir + "gone.jpg" },
    };
    for (const auto &c : cases) {
        // The host is shared by all cases, so an earlier message would upset the count below.
        host.messages.clear();

        const bool made = load(QLatin1String(c.name)); // returns at once: nothing waits on the pipe

        EXPECT_FALSE(made) << c.name;
        ASSERT_EQ(host.messages.size(), 1) << c.name;
        EXPECT_EQ(host.messages[0].text, c.message) << c.name;
    }
}

namespace {

// Edges at every scale: a checkerboard of 50 × 37 squares, stripes 7
// pixels apart, waves.
QImage detailedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The square at the origin is 30 and the next one, from x = 50, is 230.
            const int red = (x / 50 + y / 37) % 2 ? 230 : 30;
            const int green = (x / 7) % 2 ? 200 : 60;
            // Stays between 28 and 228, so no value is cut off at the ends of the range.
            const int blue = int(128 + 100 * std::sin(x * 0.031) * std::cos(y * 0.047));
            image.setPixel(x, y, qRgb(red, green, blue));
        }
    return image;
}

// Likeness of two images in decibels, higher being closer. It walks over the size of a, so a must
// not be empty and b must be at least as large.
double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : { qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q) })
                squares += double(d) * d;
        }
    const double mean = squares / (3.0 * a.width() * a.height());
    // Identical images would divide by zero and get 99 instead. A mean squared error of 6.5025
    // gives 65025 / 6.5025 = 10000, which is 40 dB.
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

} // namespace

TEST_F(GetThumbTest, APngThumbnailIsTheSameAreaAverageAsEveryFormats)
{
    // Going from 1600 to 120 puts about 13 source pixels under each thumbnail pixel, more than a
    // stripe of 7. Picking single pixels would give 60 or 200 in green where an average lies
    // between them.
    const QImage image = detailedImage(1600, 1200);
    put(QStringLiteral("reference.bmp"), encodeWithQt(image, "bmp"));
    ASSERT_TRUE(load(QStringLiteral("reference.bmp")));
    const QImage reference = TakeImage(pictures.Picture1).pixels();
    const struct
    {
        const char *what;
        QImage stored;
    } cases[] = {
        { "8-bit RGB", image },
        { "8-bit RGBA", image.convertToFormat(QImage::Format_ARGB32) },
        { "16-bit RGBA", image.convertToFormat(QImage::Format_RGBA64) },
    };

    for (const auto &c : cases) {
        put(QStringLiteral("photo.png"), encodeWithQt(c.stored, "png"));

        ASSERT_TRUE(load(QStringLiteral("photo.png"))) << c.what;

        const QImage thumbnail = TakeImage(pictures.Picture1).pixels();
        // Must hold before psnr runs, which reads the reference at this image's coordinates.
        ASSERT_EQ(thumbnail.size(), QSize(120, 90)) << c.what;
        // 40 dB corresponds to a root mean square error of 2.55 out of 255, which leaves room for
        // rounding but not for another way of scaling.
        EXPECT_GE(psnr(thumbnail, reference), 40.0) << c.what;
    }
}
