/*
 * Checks the pattern effect mostly through the whole effect chain: a pattern is written to a
 * temporary file, a photograph is put in Picture1, and the chain's pixels and the host's messages
 * are compared with what is expected. Settings, host and run memory last for a whole test, so
 * several applications in one test behave like images of the same run. The failure cases expect
 * one message and an unchanged photograph. The parameter ranges and the blend formula are also
 * checked directly.
 */
#include "effects/pattern.h"

#include "jobs/effectchain.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The default set-up is a black pattern with an edge band 6 deep. Tests adjust the settings or the
// pattern file before calling apply.
class PatternTest : public testing::Test
{
protected:
    void SetUp() override
    {
        settings.UsePattern = 1;
        settings.PatDepth = 6;
        settings.PatContrast = 80;
        settings.PatEdgeOnly = 1;
        usePattern(QImage(uniformImage(50, 40, 0)));
    }

    static QImage uniformImage(int width, int height, int grey)
    {
        QImage image(width, height, PixelFormat);
        image.fill(QColor(grey, grey, grey));
        return image;
    }

    void usePattern(const QImage &image)
    {
        // The file name is always the same, so a later call replaces the pattern written by SetUp.
        settings.PatFile = dir.filePath(QStringLiteral("backgnd.bmp"));
        writeFile(settings.PatFile, encodeWithQt(image, "bmp"));
    }

    // The pattern as a job applies it: through the effect chain, which tells
    // the host what went wrong.
    void apply(const QImage &photo, JobHost &through)
    {
        // Loading the photograph again makes every call start from clean pixels; a second call
        // does not blend over the first result.
        SetPicture(pictures.Picture1, Picture(photo));
        JobContext job { settings, QStringLiteral("photo.jpg"), pictures, through, run, QString() };
        runEffectChain(job);
    }
    void apply(const QImage &photo) { apply(photo, host); }

    // Reads the red channel only, which is enough because the pictures it is used on are grey.
    int greyAt(int x, int y) const { return redOf(ReadPixel(pictures.Picture1, x, y)); }

    QTemporaryDir dir;
    Settings settings;
    WorkingPictures pictures;
    RecordingHost host;
    RunMemory run;
};

} // namespace

TEST_F(PatternTest, TheBorderFadesFromPatternToPhotographOverTheDepth)
{
    apply(uniformImage(120, 90, 240));

    // Over black the value rises by 240 / 6 = 40 per row. From the top, row i has 240 x i / 6, so
    // row 0 is pure pattern and row 6 is pure photograph. From the bottom the fade is one step
    // ahead, 240 x (i + 1) / 6: the last row already has 40 and the sixth from the end is
    // untouched.
    const int fromTop[] = { 0, 40, 80, 120, 160, 200, 240, 240 };
    const int fromBottom[] = { 40, 80, 120, 160, 200, 240, 240 };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(greyAt(60, i), fromTop[i]) << "row " << i;
        EXPECT_EQ(greyAt(i, 45), fromTop[i]) << "column " << i;
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(greyAt(60, 89 - i), fromBottom[i]) << "row from bottom " << i;
        EXPECT_EQ(greyAt(119 - i, 45), fromBottom[i]) << "column from right " << i;
    }
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PatternTest, TheWholePictureBlendAndTheEdgeOnlySwitch)
{
    usePattern(uniformImage(50, 40, 100));
    settings.PatDepth = 0;

    apply(uniformImage(30, 20, 200));
    // Read now, because the next apply overwrites Picture1.
    const int edgeOnly = greyAt(15, 10);
    settings.PatEdgeOnly = 0;
    apply(uniformImage(30, 20, 200));

    EXPECT_EQ(edgeOnly, 200); // depth 0 and edge only: unchanged
    // The contrast of 80 is the photograph's share: 200 x 0.8 + 100 x 0.2 = 180.
    EXPECT_EQ(greyAt(15, 10), 180);
    EXPECT_EQ(greyAt(0, 0), 180);
    EXPECT_EQ(patternBlend(rgb(200, 200, 200), rgb(100, 100, 100), 0.8), rgb(180, 180, 180));
}

TEST_F(PatternTest, ThePatternRepeatsFromTheTopLeftCorner)
{
    usePattern(gradientImage(50, 40));
    settings.PatEdgeOnly = 0;
    settings.PatContrast = 0; // the picture becomes the tiled pattern
    settings.PatDepth = 0;

    apply(uniformImage(120, 90, 77));

    const PictureBuffer tile = bufferWith(gradientImage(50, 40));
    // The points sit on both sides of a tile seam: (49, 39) is the last pixel of the first tile
    // and (50, 0) starts the second. (119, 89) falls in a cut-off tile and must equal tile pixel
    // (19, 9).
    for (const QPoint at :
        { QPoint(0, 0), QPoint(49, 39), QPoint(50, 0), QPoint(60, 45), QPoint(119, 89) })
        EXPECT_EQ(
            ReadPixel(pictures.Picture1, at.x(), at.y()), ReadPixel(tile, at.x() % 50, at.y() % 40))
            << at.x() << "," << at.y();
}

TEST_F(PatternTest, AMissingPatternIsReportedOnceAndThePhotographLeftAlone)
{
    settings.PatFile = dir.filePath(QStringLiteral("gone.jpg"));
    const QImage photo = gradientImage(40, 30);

    // Both calls share the same run memory and host, and together they may leave only one message.
    apply(photo);
    apply(photo);

    EXPECT_EQ(
        host.texts(), QStringList(QStringLiteral("Pattern file not found: \r") + settings.PatFile));
    EXPECT_EQ(TakeImage(pictures.Picture1), Picture(photo));
}

TEST_F(PatternTest, TheHostMayOfferAnotherPattern)
{
    class ChoosingHost : public RecordingHost
    {
    public:
        QString choosePatternFile(const QString &) override { return chosen; }
        QString chosen;
    } choosing;
    usePattern(uniformImage(10, 10, 0));
    choosing.chosen = settings.PatFile;
    settings.PatFile = dir.filePath(QStringLiteral("gone.jpg"));
    // Only this copy is handed over for changing. The fixture's settings go on naming the missing
    // file, so the black pixel at the end shows that the choice reaches a job whose own settings
    // were never corrected.
    Settings forRun = settings;

    prepareEffectChain(forRun, choosing, run);
    apply(uniformImage(30, 20, 240), choosing);

    EXPECT_EQ(forRun.PatFile, choosing.chosen);
    EXPECT_EQ(choosing.messages.size(), 1); // once, whoever asks
    EXPECT_EQ(greyAt(15, 0), 0); // this image got the chosen pattern
}

TEST_F(PatternTest, AnUnreadablePatternIsReportedAndNeverReplacedByThePhotograph)
{
    writeFile(settings.PatFile, "not an image");
    const QImage photo = gradientImage(40, 30);

    apply(photo);

    // Fatal on purpose: the next check indexes the first message, which must exist.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(
        host.messages[0].text.startsWith(QStringLiteral("Pattern file could not be read: \r")));
    EXPECT_EQ(TakeImage(pictures.Picture1), Picture(photo));
}

TEST_F(PatternTest, ATilingTheMemoryCannotHoldIsReportedAndThePhotographLeftAlone)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not live within an address-space limit";
#endif
    settings.PatEdgeOnly = 0; // the whole-picture blend reads every tile
    const QImage photo = gradientImage(3000, 2000);
    SetPicture(pictures.Picture1, Picture(photo));
    // The working picture owns its pixels, so blending needs no new memory
    // for it: only the tiles do.
    WritePixel(pictures.Picture1, 0, 0, ReadPixel(pictures.Picture1, 0, 0));
    JobContext job { settings, QStringLiteral("photo.jpg"), pictures, host, run, QString() };

    // In a child process whose address space has room for a few megabytes
    // more, not for the 24 MB of tiles.
    const auto withLittleMemory = [&] {
        // Stays 0 when the size cannot be read, which leads to exit code 2 below instead of a
        // meaningless limit.
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // The first number in statm is the address space already in use, in pages. Adding 8 MiB
        // leaves room for small allocations, while 3000 x 2000 pixels at four bytes need
        // 24,000,000 bytes.
        const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (8 << 20);
        const rlimit limit { room, room };
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(2);

        runEffectChain(job);

        const bool told = host.texts()
            == QStringList(QStringLiteral("There is not enough memory to lay the pattern over "
                                          "a picture of 3000 × 2000 pixels.\r"
                                          "Pattern not applied."));
        const bool untouched = TakeImage(pictures.Picture1) == Picture(photo);
        // Leaves without running destructors, so the child does not delete the temporary folder
        // the parent still uses. Code 1 means a wrong message or a changed picture, and code 2
        // that the limit could not be set.
        std::_Exit(told && untouched ? 0 : 1);
    };
    // The limit applies to the child process only, so later tests keep their memory.
    EXPECT_EXIT(withLittleMemory(), testing::ExitedWithCode(0), "");
}

TEST(PatternParameters, OddSettingsAreHeldToTheDialogsRanges)
{
    const struct
    {
        // Depth is held to 0 to 20 and contrast to 0 to 100, which then becomes a share: 80 gives
        // 0.8 and 150 gives 1.0.
        qint16 depth, contrast;
        int usedDepth;
        double usedShare;
    } cases[]
        = { { 6, 80, 6, 0.8 }, { -1, -20, 0, 0.0 }, { 30, 150, 20, 1.0 }, { 20, 100, 20, 1.0 } };
    for (const auto &c : cases) {
        Settings settings;
        settings.PatDepth = c.depth;
        settings.PatContrast = c.contrast;

        const PatternParameters p = patternParameters(settings);

        EXPECT_EQ(p.depth, c.usedDepth) << c.depth;
        EXPECT_DOUBLE_EQ(p.share, c.usedShare) << c.contrast;
    }
}
