/*
 * Checks the sepia effect stage by stage: negative, tone with its fades, the dark developer's edge
 * and the caption with name and date. The arithmetic helpers are tested with worked values, then
 * ApplySepia runs on small pictures through SepiaJob, which fixes the random seed so that the
 * caption's noise can be predicted. For the edge and the caption, the tests build the expected
 * picture with slow, plain loops of their own and compare it whole.
 */
#include "effects/sepia.h"

#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

constexpr RgbColor White = rgb(255, 255, 255);
constexpr RgbColor Black = rgb(0, 0, 0);
constexpr RgbColor Grey128 = rgb(128, 128, 128);
constexpr RgbColor Grey100 = rgb(100, 100, 100);

QImage uniformImage(int width, int height, RgbColor colour)
{
    QImage image(width, height, PixelFormat);
    image.fill(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    return image;
}

// Every pixel different, so a pixel multiplied in the wrong order shows.
QImage patternedImage(int width, int height)
{
    // 37 and 53 are odd, so red does not repeat within 256 columns nor green within 256 rows, more
    // than any picture here needs.
    QImage image(width, height, PixelFormat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y,
                QColor((x * 37 + 90) % 256, (y * 53 + 60) % 256, (x * 11 + y * 17 + 120) % 256));
    return image;
}

// A job on its own pictures: the working picture and the source are the
// given image unless a test changes them. Every sepia stage is off.
struct SepiaJob
{
    // source and Picture1 start out equal. A test that needs a different source size replaces
    // source after construction.
    explicit SepiaJob(const QImage &image)
    {
        pictures.source = Picture(image);
        SetPicture(pictures.Picture1, pictures.source);
    }

    void run(JobHost &jobHost)
    {
        // A new generator with the same seed for every run makes the noise repeatable. The caption
        // test starts its own generator from 42 to follow the same sequence, so the two seeds must
        // change together.
        RandomUnit random(42);
        ApplySepia(pictures, sepiaParameters(settings, curFile), jobHost.stopCheck(), random);
    }
    void run() { run(host); }

    const PictureBuffer &result() const { return pictures.Picture1; }

    Settings settings;
    QString curFile = QStringLiteral("IMG_0001.jpg");
    WorkingPictures pictures;
    RecordingHost host;
};

// The definition of the developer's edge, one point at a time: reads outside
// give -1 and writes outside are ignored.
void edgeByDefinition(PictureBuffer &b)
{
    const int w = b.width();
    const int h = b.height();
    const auto multiply = [&](int x, int y, int grey) {
        WritePixel(b, x, y, maskMultiply(ReadPixel(b, x, y), grey));
    };
    // The corners come first, then the top and bottom bands, then the sides. Every product is
    // rounded and capped before the next one reads it, so another order can give other pixels.
    for (int mx = 0; mx <= 8; ++mx) {
        for (int my = 0; my <= 8; ++my) {
            const int grey = DevelopersEdgeMask[my][mx];
            multiply(mx, my, grey);
            // For mx = 0 this is column w, just outside the picture, and has no effect. The last
            // column, w - 1, therefore takes mask index 1, while the first column takes index 0.
            multiply(w - mx, my, grey);
            multiply(mx, h - my, grey);
            multiply(w - mx, h - my, grey);
        }
    }
    // Runs over the full width, corners included, so a corner pixel is multiplied again here and
    // once more by the side bands.
    for (int my = 0; my <= 8; ++my) {
        for (int x = 0; x <= w; ++x) {
            multiply(x, my, DevelopersEdgeMask[my][8]);
            multiply(x, h - my, DevelopersEdgeMask[my][8]);
        }
    }
    for (int mx = 0; mx <= 8; ++mx) {
        for (int y = 0; y <= h; ++y) {
            multiply(mx, y, DevelopersEdgeMask[8][mx]);
            multiply(w - mx, y, DevelopersEdgeMask[8][mx]);
        }
    }
}

// A host whose Stop button is pressed once `allowed` stop checks have passed.
class StopAfterChecks : public RecordingHost
{
public:
    explicit StopAfterChecks(int allowed)
        : m_allowed(allowed)
    { }
    // The count is raised before the comparison: with 0 allowed the very first check asks to stop,
    // with 2 the third does. The method is const, so the counter has to be mutable.
    bool stopRequested() const override { return ++m_checks > m_allowed; }

private:
    int m_allowed;
    mutable int m_checks = 0;
};

// A failed ASSERT here ends only this helper, not the test that called it; the test is marked as
// failed but goes on.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // setFileTime works only on an open file, and ReadWrite opens it without emptying it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

TEST(SepiaTone, WorkedValues)
{
    // The fades and the weight are kept in the exact types listed because 0.8f and 0.8 are
    // different numbers, and a channel close to a half could round the other way. With no colour
    // fade and weight 0 a pixel passes through unchanged.
    const struct
    {
        RgbColor pixel;
        float colourFade;
        double centreFade;
        float weight;
        RgbColor expected;
    } cases[] = {
        { White, 1.0f, 0.0, 0.0f, rgb(255, 213, 11) },
        { Grey128, 1.0f, 0.0, 0.0f, rgb(170, 107, 5) },
        { Black, 1.0f, 0.0, 0.0f, Black },
        { Grey100, 0.0f, 1.0, 1.0f, rgb(255, 255, 110) },
        { Grey100, 0.0f, 1.0, 0.0f, Grey100 },
        { Grey128, 0.8f, 0.4, 1.0f, rgb(230, 154, 32) },
        { Grey128, 0.8f, 0.4, 0.0f, rgb(107, 77, 28) },
    };

    for (const auto &c : cases) {
        EXPECT_EQ(sepiaTone(c.pixel, c.colourFade, c.centreFade, c.weight), c.expected)
            << "pixel " << c.pixel << " c " << c.colourFade << " f " << c.centreFade << " w "
            << c.weight;
    }
}

TEST(SepiaTone, CentreWeightIsZeroOnTheFirstRowAndColumnAndOneAtTheCentre)
{
    // The weight is the distance to the nearer edge over half the side, multiplied for both
    // directions. For (7, 2) in 10 x 8 that is 3/5 x 2/4 = 0.3; for (4, 2) in 9 x 8 it is 4/4.5 x
    // 2/4 = 32/72.
    const struct
    {
        int x, y, width, height;
        float expected;
    } cases[] = {
        { 0, 4, 10, 8, 0.0f }, { 5, 0, 10, 8, 0.0f }, { 5, 4, 10, 8, 1.0f },
        { 10, 4, 10, 8, 0.0f }, // one past the last column counts as the far edge
        { 7, 2, 10, 8, 0.3f }, // past the middle: 3 from the far edge
        { 4, 2, 9, 8, float(32.0 / 72.0) },
        { 5, 2, 9, 8, float(32.0 / 72.0) }, // 4 and 5 on either side of 4.5
    };

    for (const auto &c : cases)
        EXPECT_EQ(centreWeight(c.x, c.y, c.width, c.height), c.expected) << c.x << "," << c.y;
}

TEST(Sepia, ToneOfAPictureFollowsTheFadesAndTheCentre)
{
    // Settings hold percentages, so 80 and 40 here are the 0.8 and 0.4 of the worked values. In a
    // 10 x 8 picture the point (5, 4) has centre weight 1 and (0, 0) has weight 0, which is why
    // the same colours are expected.
    const struct
    {
        float colourFade;
        qint16 centreFade;
        RgbColor grey;
        QPoint point;
        RgbColor expected;
    } cases[] = {
        { 100, 0, White, { 3, 2 }, rgb(255, 213, 11) },
        { 100, 0, Grey128, { 0, 0 }, rgb(170, 107, 5) },
        { 100, 0, Black, { 5, 4 }, Black },
        { 0, 100, Grey100, { 5, 4 }, rgb(255, 255, 110) },
        { 80, 40, Grey128, { 5, 4 }, rgb(230, 154, 32) },
        { 80, 40, Grey128, { 0, 0 }, rgb(107, 77, 28) },
    };

    for (const auto &c : cases) {
        SepiaJob job(uniformImage(10, 8, c.grey));
        job.settings.SepColorFade = c.colourFade;
        job.settings.SepCenterFade = c.centreFade;

        job.run();

        EXPECT_EQ(ReadPixel(job.result(), c.point.x(), c.point.y()), c.expected)
            << c.colourFade << "/" << c.centreFade << " at " << c.point.x() << "," << c.point.y();
    }
}

TEST(Sepia, CentreFadeAloneLeavesTheFirstRowAndColumn)
{
    SepiaJob job(uniformImage(10, 8, Grey100));
    job.settings.SepCenterFade = 100;

    job.run();

    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(ReadPixel(job.result(), x, 0), Grey100) << x;
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(ReadPixel(job.result(), 0, y), Grey100) << y;
    // The weight at (1, 1) is 1/5 x 1/4 = 0.05, small but enough to change the grey.
    EXPECT_NE(ReadPixel(job.result(), 1, 1), Grey100);
}

TEST(Sepia, NegativeInvertsTheSourceSizedRectangleAndNothingElseWithoutFades)
{
    const QImage image = patternedImage(6, 4);
    const struct
    {
        QSize source;
        QRect inverted;
    } cases[] = {
        { { 6, 4 }, { 0, 0, 6, 4 } },
        { { 24, 16 }, { 0, 0, 6, 4 } }, // a thumbnail of a larger photograph
        { { 3, 2 }, { 0, 0, 3, 2 } }, // a thumbnail enlarged from a smaller one
    };

    for (const auto &c : cases) {
        SepiaJob job(image);
        // The source is plain white, so the expected inversion can only come from the working
        // picture's pixels; the source contributes just its size.
        job.pictures.source = Picture(uniformImage(c.source.width(), c.source.height(), White));
        job.settings.SepNegative = 1;

        job.run();

        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const RgbColor before = rgb(pixel.red(), pixel.green(), pixel.blue());
                // The rectangle starts at the top left corner and has the source's size, cut to
                // the picture: a 3 x 2 source inverts only 3 x 2 of the 6 x 4 pixels.
                const RgbColor expected = c.inverted.contains(x, y)
                    ? rgb(255 - redOf(before), 255 - greenOf(before), 255 - blueOf(before))
                    : before;
                EXPECT_EQ(ReadPixel(job.result(), x, y), expected)
                    << "source " << c.source.width() << " at " << x << "," << y;
            }
        }
    }
}

TEST(SepiaEdge, MaskMultiplierIsGreyOver230)
{
    // Grey 230 is the neutral point; larger values brighten. 100 x 239 / 230 = 103.9 gives 104,
    // 100 x 36 / 230 = 15.7 gives 16, and 255 x 240 / 230 would be 266, so it stops at 255.
    const struct
    {
        RgbColor pixel;
        int grey;
        RgbColor expected;
    } cases[] = {
        { Grey100, 239, rgb(104, 104, 104) }, { Grey100, 36, rgb(16, 16, 16) },
        { rgb(10, 20, 30), 230, rgb(10, 20, 30) }, { rgb(200, 100, 50), 0, Black },
        { White, 240, White }, // capped
    };

    for (const auto &c : cases)
        EXPECT_EQ(maskMultiply(c.pixel, c.grey), c.expected) << c.pixel << " x " << c.grey;
}

TEST(SepiaEdge, UniformPictureGetsABlackFirstRowAndColumnAndBrighterInnerCorners)
{
    SepiaJob job(uniformImage(40, 30, Grey100));
    job.settings.SepDevEdge = 1;
    // The inner corners are hit by the corner mask, a horizontal band and a vertical band, with
    // rounding each time: 100, 104, 108, 112. In the middle of a side only one band applies, and
    // nine pixels in from the left or top nothing does.
    const struct
    {
        int x, y, grey;
    } cases[] = {
        { 20, 0, 0 }, { 0, 15, 0 }, { 39, 29, 0 }, // the corner mask's entry (1, 1) is 0
        { 20, 29, 16 }, // last row: top/bottom profile index 1, 36
        { 39, 15, 14 }, // last column: left/right profile index 1, 33
        { 8, 8, 112 }, { 32, 8, 112 }, { 8, 22, 112 }, { 32, 22, 112 }, // 239/230 three times
        { 20, 8, 104 }, { 20, 22, 104 }, { 8, 15, 104 }, { 32, 15, 104 }, // 239/230 once
        { 20, 9, 100 }, { 20, 21, 100 }, { 9, 15, 100 }, { 31, 15, 100 },
        { 20, 15, 100 }, // untouched
    };

    job.run();

    for (const auto &c : cases)
        EXPECT_EQ(ReadPixel(job.result(), c.x, c.y), rgb(c.grey, c.grey, c.grey))
            << c.x << "," << c.y;
}

TEST(SepiaEdge, SmallPicturesAreMultipliedFromBothSidesInTheDefinedOrder)
{
    // Up to a side of 16 the bands from opposite sides overlap; at exactly 16, index 8 is reached
    // from both. A side of 17 is the first where they no longer meet, so 17 x 12 overlaps only
    // from top to bottom.
    for (const QSize size :
        { QSize(1, 1), QSize(5, 3), QSize(8, 16), QSize(16, 16), QSize(17, 12) }) {
        const QImage image = patternedImage(size.width(), size.height());
        SepiaJob job(image);
        job.settings.SepDevEdge = 1;
        PictureBuffer expected = bufferWith(image);
        edgeByDefinition(expected);

        job.run();

        EXPECT_EQ(TakeImage(job.result()), TakeImage(expected))
            << size.width() << " x " << size.height();
    }
}

TEST(SepiaCaption, TextIsTheNameWithoutExtensionAndOrTheShortDate)
{
    const QDate date(2003, 4, 5);
    // Formatted with the system locale rather than written out, so the expected text fits whatever
    // date format the machine uses.
    const QString shortDate = QLocale::system().toString(date, QLocale::ShortFormat);
    // Only the last extension is removed, so "a.b.jpg" keeps "a.b". The comma appears only when
    // both a name and a valid date are there.
    const struct
    {
        QString curFile;
        QDate date;
        bool addName, addDate;
        QString expected;
    } cases[] = {
        { "IMG_0001.jpg", date, true, false, "IMG_0001" },
        { "a.b.jpg", date, true, false, "a.b" },
        { "IMG_0001.jpg", date, true, true, "IMG_0001, " + shortDate },
        { "IMG_0001.jpg", date, false, true, shortDate },
        { "README", date, true, false, "README" }, // no dot: the whole name
        { "", date, true, true, shortDate }, // no name part: no separator
        { "IMG_0001.jpg", QDate(), true, true, "IMG_0001" }, // unreadable date left out
        { "IMG_0001.jpg", QDate(), false, true, QString() },
    };

    for (const auto &c : cases) {
        EXPECT_EQ(sepiaCaption(c.curFile, c.date, c.addName, c.addDate), c.expected)
            << c.curFile.toStdString() << " " << c.addName << c.addDate;
    }
}

TEST(SepiaCaption, FileDateIsTheDayTheFileWasLastModified)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("IMG_0001.jpg"), "jpeg");
    // Noon leaves twelve hours on either side, so a small shift in the time does not move the file
    // to another day.
    setModified(dir.filePath("IMG_0001.jpg"), QDateTime(QDate(2003, 4, 5), QTime(12, 0)));

    EXPECT_EQ(captionFileDate(dir.path(), "IMG_0001.jpg"), QDate(2003, 4, 5));
    EXPECT_FALSE(captionFileDate(dir.path(), "missing.jpg").isValid());
    EXPECT_FALSE(captionFileDate(dir.path(), QString()).isValid()); // not the folder's date
}

TEST(SepiaCaption, FontIsTheInterfaceFamilyAndFitsTheStrip)
{
    const QFont font = captionFont();

    EXPECT_EQ(font.family(), QGuiApplication::font().family());
    // The caption test reads the strip's first 14 rows, so a taller font would lose part of its
    // letters.
    EXPECT_LE(QFontMetrics(font).height(), 14);
    EXPECT_GE(QFontMetrics(font).height(), 10);
}

TEST(SepiaCaption, InkOverBlackFollowsTheSeededNoiseAndIsCutAtTheEdges)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("IMG_0001.jpg"), "jpeg");
    const QDate date(2003, 4, 5);
    setModified(dir.filePath("IMG_0001.jpg"), QDateTime(date, QTime(12, 0)));
    const QString caption = "IMG_0001, " + QLocale::system().toString(date, QLocale::ShortFormat);

    // The first picture holds the caption's full height. In the second, 12 high, top is 12 - 22 =
    // -10, so strip rows 0 to 9 fall above the picture and only rows 10 to 13 can appear.
    for (const QSize size : { QSize(200, 40), QSize(30, 12) }) {
        SepiaJob job(uniformImage(size.width(), size.height(), Black));
        job.settings.CurDir = dir.path();
        job.settings.SepAddName = 1;
        job.settings.SepAddDate = 1;

        job.run();

        // The strip holds exactly the expected text.
        PictureBuffer strip(White);
        ResizeBuffer(
            strip, WorkingPictures::CaptionStripWidth, WorkingPictures::CaptionStripHeight);
        strip.setFont(captionFont());
        ClearBuffer(strip);
        DrawText(strip, caption);
        // Checked first and fatally, because the expected ink below is read from this strip and
        // means nothing if the job drew different text.
        ASSERT_EQ(TakeImage(job.pictures.Picture9), TakeImage(strip));

        // Ink (127.5, 107.5, 50) plus noise, one number per ink pixel of the
        // strip, column by column, also for ink that falls outside.
        PictureBuffer expected = bufferWith(uniformImage(size.width(), size.height(), Black));
        const int t = int(std::nearbyint(MeasureText(strip, caption)));
        // Strip column t lands on picture column width - 10, and strip row 13 on row height - 9.
        // The ink therefore cannot pass the right or bottom edge, which is why only negative
        // coordinates are tested below.
        const int left = size.width() - t - 10;
        const int top = size.height() - 22;
        RandomUnit random(42);
        bool inkInside = false;
        // Columns on the outside and rows on the inside: the random numbers are handed out in this
        // order, so swapping the loops would give every ink pixel another pixel's noise.
        for (int x = 0; x <= t; ++x) {
            for (int y = 0; y < 14; ++y) {
                // Black is 0 and counts as ink; white is far above 1000. Lighter pixels at the
                // edges of letters are skipped too and must not use up a random number.
                if (ReadPixel(strip, x, y) >= 1000)
                    continue;
                // Drawn before the bounds check. Skipping it for ink outside the picture would
                // shift the noise of all the ink that follows.
                const double r = random.next();
                // The picture is black, so nothing of the pixel underneath adds to the ink. Blue
                // is worked out in single precision, unlike red and green, and doing it in double
                // could round a value near a half differently.
                const RgbColor ink = rgb(int(std::nearbyint(127.5 + r * 45.9)),
                    int(std::nearbyint(107.5 + r * 38.699999999999996)),
                    int(std::nearbyintf(50.0f + float(r) * 18.0f)));
                if (x + left >= 0 && y + top >= 0) {
                    inkInside = true;
                    WritePixel(expected, x + left, y + top, ink);
                }
            }
        }
        // Without ink inside the picture the comparison would only match black against black.
        ASSERT_TRUE(inkInside);
        EXPECT_EQ(TakeImage(job.result()), TakeImage(expected))
            << size.width() << " x " << size.height();
    }
}

TEST(SepiaCaption, InkKeepsAThirdOfThePixelUnderIt)
{
    // The share kept is 0.33: white adds 84.15, so red is 127.5 + 84.15 = 211.65, rounded to 212.
    // With r = 0.99 red gains another 45.4 and passes 255, while green comes to 229.96 and gives
    // 230.
    const struct
    {
        RgbColor under;
        double r;
        RgbColor expected;
    } cases[] = {
        { Black, 0.0, rgb(128, 108, 50) }, // halves to even
        { White, 0.0, rgb(212, 192, 134) }, { White, 0.99, rgb(255, 230, 152) }, // red capped
    };

    for (const auto &c : cases)
        EXPECT_EQ(captionInk(c.under, c.r), c.expected) << c.under << " r " << c.r;
}

TEST(SepiaCaption, NothingIsDrawnWithoutANameOrAReadableDate)
{
    QTemporaryDir dir;
    const struct
    {
        QString curFile;
        qint16 addName;
    } cases[] = {
        { QString(), 1 }, // no current file: no name, and no file to date
        { "missing.jpg", 0 }, // the date alone, of a file that is not there
    };

    for (const auto &c : cases) {
        // A picture of varied colours, compared whole, would show ink anywhere.
        const QImage image = patternedImage(120, 90);
        SepiaJob job(image);
        job.settings.CurDir = dir.path();
        job.curFile = c.curFile;
        job.settings.SepAddName = c.addName;
        job.settings.SepAddDate = 1;

        job.run();

        EXPECT_EQ(TakeImage(job.result()), Picture(image)) << c.curFile.toStdString();
    }
}

TEST(Sepia, StopDuringToneLeavesLeadingColumnsTonedAndNoEdgeOrCaption)
{
    SepiaJob job(uniformImage(100, 30, Grey128));
    job.settings.SepColorFade = 100;
    job.settings.SepDevEdge = 1;
    job.settings.SepAddName = 1;
    // Asks to stop at the first check, so at least one column must be toned before the effect asks
    // for the first time.
    StopAfterChecks host(0);

    job.run(host);

    const auto columnIs = [&](int x, RgbColor colour) {
        for (int y = 0; y < 30; ++y)
            if (ReadPixel(job.result(), x, y) != colour)
                return false;
        return true;
    };
    int toned = 0;
    // Counts the unbroken run of fully toned columns from the left. The developer's edge would
    // blacken the first row and column, leaving the count at 0, so a positive count also shows
    // that the edge was not applied.
    while (toned < 100 && columnIs(toned, rgb(170, 107, 5)))
        ++toned;
    EXPECT_GT(toned, 0);
    EXPECT_LT(toned, 100);
    // The default file name would give a caption, whose ink would break up the plain grey of these
    // columns.
    for (int x = toned; x < 100; ++x)
        EXPECT_TRUE(columnIs(x, Grey128)) << x;
}
