// Every effect on a large picture of noise, checked against the checksum of
// the result the program has always given: the pixel loops may be rewritten
// for speed, their results may not change by a single bit.
#include "effects/border.h"
#include "effects/buttonizer.h"
#include "effects/pattern.h"
#include "effects/sepia.h"
#include "jobs/effectchain.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Odd sides, so that halves and the far edges are not multiples of anything.
constexpr int PhotoWidth = 3001;
// With these sides the photograph has 6,005,001 pixels.
constexpr int PhotoHeight = 2001;

// Every channel takes every value somewhere: a hash of the position, not a
// gradient, so no rounding case is left out.
QImage noiseImage(int width, int height, quint32 seed)
{
    QImage image(width, height, PixelFormat);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, so the same position and seed
            // give the same noise on every run. The checksums below depend on these constants:
            // changing one of them invalidates every expected digest.
            quint32 h = quint32(x) * 0x9e3779b1u ^ quint32(y) * 0x85ebca77u ^ seed;
            // The low byte of each product depends only on the low eight bits of x or y. Folding
            // the high bits down keeps the pattern from repeating every 256 pixels.
            h ^= h >> 15;
            h *= 0x2c1b3c6du;
            h ^= h >> 12;
            row[4 * x + 0] = uchar(h);
            row[4 * x + 1] = uchar(h >> 8);
            row[4 * x + 2] = uchar(h >> 16);
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

// The size and every pixel's colour, as a short hex digest.
QString checksumOf(const PictureBuffer &picture)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint32 size[2] = { picture.width(), picture.height() };
    // The size goes in first, so two pictures with the same run of pixels but different shapes,
    // such as 2 x 3 and 3 x 2, get different digests.
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(size), sizeof size));
    // Packed at three bytes a pixel, 9003 bytes for a row of 3001. The buffer may start
    // uninitialised because the inner loop fills all of it before each addData.
    QByteArray row(qsizetype(picture.width()) * 3, Qt::Uninitialized);
    for (int y = 0; y < picture.height(); ++y) {
        const quint32 *pixel = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // The mask drops the top byte of the stored pixel, so a change in that byte alone does
            // not alter the digest.
            row[3 * x + 0] = char(redOf(RgbColor(pixel[x] & 0xffffffu)));
            row[3 * x + 1] = char(greenOf(RgbColor(pixel[x] & 0xffffffu)));
            row[3 * x + 2] = char(blueOf(RgbColor(pixel[x] & 0xffffffu)));
        }
        hash.addData(row);
    }
    // Sixteen hex digits are the first 64 bits of the SHA-256 result, the length the table of
    // expected values uses.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Runs the effect chain on one shared noise photograph. The photograph is built once for the
// suite, while the settings, the temporary folder, the host and the working pictures are new for
// each test.
class LargePictureTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_photo = new Picture(noiseImage(PhotoWidth, PhotoHeight, 1)); }
    static void TearDownTestSuite()
    {
        delete s_photo;
        // Cleared so that no dangling pointer remains if the suite is set up again in the same
        // process.
        s_photo = nullptr;
    }

    void SetUp() override
    {
        settings = jobSettings(dir.path());
        settings.PatFile = dir.filePath(QStringLiteral("pattern.bmp"));
        // Seed 2 gives the pattern noise of its own. At 157 x 113 it is far smaller than the
        // photograph, so covering the whole picture takes many repeats, the last ones cut off at
        // the far edges.
        writeFile(settings.PatFile, encodeWithQt(noiseImage(157, 113, 2), "bmp"));
        settings.FramePath = dir.filePath(QStringLiteral("Frame")) + QLatin1Char('/');
        makeFrameFolder(settings.FramePath, { 23, 41 });
        pictures.source = *s_photo;
        // Picture1 is the picture the chain changes; source keeps the photograph as it was.
        SetPicture(pictures.Picture1, *s_photo);
    }

    QString runChain()
    {
        JobContext job { settings, QStringLiteral("photo.bmp"), pictures, host, run, QString() };
        runEffectChain(job);
        // A pattern or frame that could not be used would otherwise show only as a wrong checksum;
        // the host's messages name the cause. Nothing clears the list between cases, so one
        // message also fails the later runs of the same test.
        EXPECT_TRUE(host.messages.isEmpty()) << host.texts().join(QLatin1Char('\n')).toStdString();
        return checksumOf(pictures.Picture1);
    }

    static Picture *s_photo;
    QTemporaryDir dir;
    Settings settings;
    WorkingPictures pictures;
    RecordingHost host;
    RunMemory run;
};

Picture *LargePictureTest::s_photo = nullptr;

struct ChecksumCase
{
    const char *what;
    // Changes only the fields the case is about; the others keep the values SetUp gave them.
    std::function<void(Settings &)> configure;
    const char *checksum;
};

} // namespace

TEST_F(LargePictureTest, EachEffectGivesTheResultItAlwaysHas)
{
    // The first case switches nothing on. When it fails together with the others, look at the
    // noise, the chain's own handling of the picture or the checksum before any single effect.
    const ChecksumCase cases[] = {
        { "no effect", [](Settings &) {}, "faa000ad2eed6f8b" },
        { "sepia: negative, tone with centre fade, developer's edge",
            [](Settings &s) {
                s.UseSepia = 1;
                s.SepNegative = 1;
                s.SepColorFade = 80;
                s.SepCenterFade = 40;
                s.SepDevEdge = 1;
            },
            "e4c2adf3e35bef03" },
        { "sepia: tone without centre fade",
            [](Settings &s) {
                s.UseSepia = 1;
                s.SepColorFade = 35;
                s.SepCenterFade = 0;
                s.SepDevEdge = 0;
            },
            "a4a44e83a3ea966a" },
        { "sepia: centre fade alone, developer's edge",
            [](Settings &s) {
                s.UseSepia = 1;
                s.SepColorFade = 0;
                s.SepCenterFade = 100;
                s.SepDevEdge = 1;
            },
            "0ddae9a038eb4680" },
        { "buttonizer over the whole picture",
            [](Settings &s) {
                s.UseButtonizer = 1;
                s.BtnStrength = 80;
                s.BtnContrast = 90;
                s.BtnDepth = 5;
                s.BtnEdgeOnly = 0;
            },
            "dfa3c63fe0f734ed" },
        { "buttonizer along the edges, deep",
            [](Settings &s) {
                s.UseButtonizer = 1;
                s.BtnStrength = 33;
                s.BtnContrast = 100;
                s.BtnDepth = 20;
                s.BtnEdgeOnly = 1;
            },
            "2735a41bbd9824de" },
        { "patterned border over the whole picture",
            [](Settings &s) {
                s.UsePattern = 1;
                s.PatContrast = 80;
                s.PatDepth = 6;
                s.PatEdgeOnly = 0;
            },
            "5104cd1408a7dba2" },
        { "patterned border along the edges, deep",
            [](Settings &s) {
                s.UsePattern = 1;
                s.PatContrast = 50;
                s.PatDepth = 20;
                s.PatEdgeOnly = 1;
            },
            "1ef1d6ae9ffc0c79" },
        { "coloured border",
            [](Settings &s) {
                s.UseBorder = 1;
                s.BorderWidth = 7;
                s.BorderRed = 200;
                s.BorderGreen = 30;
                s.BorderBlue = 99;
            },
            "1750b6b4263b17ab" },
        { "frame", [](Settings &s) { s.UseFrame = 1; }, "bf1e5c89e7581fa2" },
        { "the whole chain",
            [](Settings &s) {
                // The border's colour is not set here, so this digest also depends on the colour
                // that jobSettings supplies.
                s.UseSepia = s.UseButtonizer = s.UsePattern = s.UseBorder = s.UseFrame = 1;
                s.SepNegative = 1;
                s.SepColorFade = 60;
                s.SepCenterFade = 20;
                s.SepDevEdge = 1;
                s.BtnStrength = 50;
                s.BtnContrast = 70;
                s.BtnDepth = 8;
                s.BtnEdgeOnly = 0;
                s.PatContrast = 30;
                s.PatDepth = 12;
                s.PatEdgeOnly = 0;
                s.BorderWidth = 20;
            },
            "e65ebd6c8868402a" },
    };
    const Settings plain = settings;
    for (const ChecksumCase &c : cases) {
        // Without this reset the switches of one case would stay on in the next, and its digest
        // would cover several effects.
        settings = plain;
        c.configure(settings);
        // The previous case left its result in Picture1, possibly enlarged by a border or frame,
        // so each case starts again from the photograph.
        SetPicture(pictures.Picture1, *s_photo);

        const QString checksum = runChain();

        EXPECT_EQ(checksum, QLatin1String(c.checksum)) << c.what;
    }
}
