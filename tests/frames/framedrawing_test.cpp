/*
 * Builds frame folders in a temporary directory, draws them around small generated pictures and
 * checks pixels, sizes and host messages. A generated picture stores each pixel's own coordinates
 * as its colour, so a test can tell where a pixel came from after the frame has moved the picture
 * inward. Drawing rules are tested by calling DrawFrame directly, while tests about messages go
 * through the effect chain or a folder run, because those have a host to report to. The RunMemory
 * handed along decides whether a problem is told again: the same object means the same run. The
 * preview tests work on the file kept beside the frame's pieces.
 */
#include "frames/framedrawing.h"

#include "frames/framepreview.h"
#include "imaging/imageloader.h"
#include "jobs/effectchain.h"
#include "jobs/folderprocessing.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The same green as the marked column or row of the side pieces. It cannot come from picture(),
// where blue is 7 throughout.
constexpr RgbColor Marker = rgb(0, 255, 0);

QImage flat(int w, int h, QColor colour)
{
    QImage image(w, h, PixelFormat);
    image.fill(colour);
    return image;
}

class FrameDrawingTest : public testing::Test
{
protected:
    // Ends in a slash because element names are appended to it directly. Only the path is built
    // here; the folder is made by makeFrameFolder.
    QString frame(const QString &name) const
    {
        return m_dir.path() + QLatin1Char('/') + name + QLatin1Char('/');
    }

    // Called after makeFrameFolder, so the image given here takes the place of the plain piece
    // already in the folder.
    void putElement(const QString &folder, const QString &name, const QImage &image)
    {
        writeFile(folder + name, encodeWithQt(image, "bmp"));
    }

    PictureBuffer picture(int w, int h)
    {
        PictureBuffer b(WorkspaceColour);
        ResizeBuffer(b, w, h);
        // Red carries the column and green the row: rgb(99, 79, 7) can only be the pixel from
        // column 99, row 79. This is unambiguous only while neither side is longer than 256.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                WritePixel(b, x, y, rgb(x, y, 7));
        return b;
    }

    // The frame as a job applies it: through the effect chain, which tells the
    // host what went wrong. Returns the framed picture.
    Picture frameAsJob(const QString &folder, RunMemory &memory)
    {
        Settings settings;
        settings.UseFrame = 1;
        settings.FramePath = folder;
        // The picture is made anew in each call, so a second framing does not start from an
        // already framed one. Only the host and the given memory carry over from call to call.
        WorkingPictures pictures;
        pictures.Picture1 = picture(30, 20);
        JobContext job { settings, QStringLiteral("photo.jpg"), pictures, host, memory, QString() };
        runEffectChain(job);
        return TakeImage(pictures.Picture1);
    }

    QTemporaryDir m_dir;
    RunMemory run;
    RecordingHost host;
};

} // namespace

TEST_F(FrameDrawingTest, SidesRepeatFromTheMarginsAndThePictureMovesInward)
{
    // Sides 10 wide and 12 high; each piece marks its first column or row.
    const QString folder = frame(QStringLiteral("Test"));
    makeFrameFolder(folder, {});
    QImage top = flat(30, 12, QColor(120, 80, 40));
    QImage left = flat(10, 25, QColor(120, 80, 40));
    for (int y = 0; y < 12; ++y)
        top.setPixelColor(0, y, QColor(0, 255, 0));
    for (int x = 0; x < 10; ++x)
        left.setPixelColor(x, 0, QColor(0, 255, 0));
    putElement(folder, QStringLiteral("S_T.bmp"), top);
    putElement(folder, QStringLiteral("S_B.bmp"), flat(30, 12, QColor(120, 80, 40)));
    putElement(folder, QStringLiteral("S_L.bmp"), left);
    putElement(folder, QStringLiteral("S_R.bmp"), flat(10, 25, QColor(120, 80, 40)));
    for (const char *corner : { "C_TL.bmp", "C_TR.bmp", "C_BL.bmp", "C_BR.bmp" })
        putElement(
            folder, QLatin1String(corner), flat(10, 12, QColor(255, 0, 255))); // all key: invisible
    PictureBuffer target = picture(100, 80);

    ASSERT_TRUE(DrawFrame(target, folder).ok());

    // 100 + 2 * 10 wide and 80 + 2 * 12 high. The first and last picture pixels therefore move to
    // (10, 12) and (99 + 10, 79 + 12) = (109, 91).
    ASSERT_EQ(target.size(), QSize(120, 104));
    EXPECT_EQ(ReadPixel(target, 10, 12), rgb(0, 0, 7));
    EXPECT_EQ(ReadPixel(target, 109, 91), rgb(99, 79, 7));
    QList<int> topMarks, leftMarks;
    // Row 5 lies inside the top side, which is 12 high, and column 3 below lies inside the left
    // side, which is 10 wide.
    for (int x = 0; x < 120; ++x)
        if (ReadPixel(target, x, 5) == Marker)
            topMarks << x;
    for (int y = 0; y < 104; ++y)
        if (ReadPixel(target, 3, y) == Marker)
            leftMarks << y;
    // The first piece starts at the margin, not at 0, and the next ones follow every 30 pixels;
    // another at 130 would lie beyond the width of 120.
    EXPECT_EQ(topMarks, QList<int>({ 10, 40, 70, 100 }));
    // Pieces 25 high start at the top margin of 12, so the marks are 25 rows apart; the next would
    // be at 112, below the height of 104.
    EXPECT_EQ(leftMarks, QList<int>({ 12, 37, 62, 87 }));
    // In a corner square nothing covers, the picture still lies where it was
    // before it moved inward.
    EXPECT_EQ(ReadPixel(target, 2, 2), rgb(2, 2, 7));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(FrameDrawingTest, CornerPixelsOfTheKeyColourAreTransparent)
{
    const QString folder = frame(QStringLiteral("Holes"));
    makeFrameFolder(folder, {});
    QImage corner = flat(10, 10, QColor(200, 170, 60));
    // The hole is the innermost pixel of the 10 by 10 corner. Its neighbour (8, 9) is checked too,
    // to show that only the pixel of the key colour is left out.
    corner.setPixelColor(9, 9, QColor(255, 0, 255));
    putElement(folder, QStringLiteral("C_TL.bmp"), corner);
    PictureBuffer target = picture(40, 30);

    ASSERT_TRUE(DrawFrame(target, folder).ok());

    EXPECT_EQ(ReadPixel(target, 0, 0), rgb(200, 170, 60));
    // Through the hole shows what lay there: the picture before it moved inward.
    EXPECT_EQ(ReadPixel(target, 9, 9), rgb(9, 9, 7));
    EXPECT_EQ(ReadPixel(target, 8, 9), rgb(200, 170, 60));
}

TEST_F(FrameDrawingTest, AMissingElementIsNamedOncePerRun)
{
    const QString folder = frame(QStringLiteral("Broken"));
    makeFrameFolder(folder, {});
    QFile::remove(folder + QStringLiteral("C_TR.bmp"));
    QFile::remove(folder + QStringLiteral("TP.bmp"));
    const QString complete = frame(QStringLiteral("Whole"));
    makeFrameFolder(complete, {});
    RunMemory nextRun;

    // This check shares its memory with the jobs that follow but has no host to tell, so it must
    // not use up the one message of the run.
    const Result<void, FrameError> check = CheckFrameElements(folder, run);
    frameAsJob(folder, run);
    frameAsJob(folder, run);
    frameAsJob(complete, run);
    frameAsJob(folder, run); // another folder came between
    frameAsJob(folder, nextRun);

    ASSERT_FALSE(check.ok());
    EXPECT_EQ(check.error().kind, FrameError::ElementMissing);
    // Two pieces are gone, yet the error carries one name: TP.bmp comes before C_TR.bmp in the
    // order of checking.
    EXPECT_EQ(check.error().element, QStringLiteral("TP.bmp"));
    // Four jobs of the broken frame give two messages, one for run and one for nextRun. The
    // complete frame in between does not make run forget what it has told.
    EXPECT_EQ(host.texts(),
        QStringList(2, QStringLiteral("Frame element missing: \"TP.bmp\"\rFrame not applied.")));
}

TEST_F(FrameDrawingTest, ElementNamesMatchInAnyCase)
{
    const QString folder = frame(QStringLiteral("Lower"));
    makeFrameFolder(folder, {});
    QDir dir(folder);
    // Where the file system tells letter cases apart, no piece can be found afterwards under the
    // exact name that frameElementNames gives.
    for (const QString &name : frameElementNames())
        dir.rename(name, name.toLower());

    EXPECT_TRUE(CheckFrameElements(folder, run).ok());
    PictureBuffer target = picture(20, 20);
    EXPECT_TRUE(DrawFrame(target, folder).ok());
    // Pieces made from the default FrameSpec are 10 thick, so 20 + 2 * 10 = 40.
    EXPECT_EQ(target.size(), QSize(40, 40));
}

TEST_F(FrameDrawingTest, AnUnreadableElementLeavesThePictureAndIsToldOncePerFolder)
{
    const QString folder = frame(QStringLiteral("Garbled"));
    makeFrameFolder(folder, {});
    // The file exists, so a check for missing pieces would not catch it; the failure only shows
    // when the piece is read.
    writeFile(folder + QStringLiteral("S_B.bmp"), "not a bitmap");
    // Must have the same size as the picture in frameAsJob, 30 by 20, or the comparisons below
    // would fail without any fault in the framing.
    const Picture before = TakeImage(picture(30, 20));

    const Picture first = frameAsJob(folder, run);
    const Picture second = frameAsJob(folder, run);

    EXPECT_EQ(first, before);
    EXPECT_EQ(second, before);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].text.startsWith(
        QStringLiteral("Frame element could not be read: \"S_B.bmp\"")));
}

TEST_F(FrameDrawingTest, APreviewFramesTheSampleAndIsMadeOnce)
{
    const QString folder = frame(QStringLiteral("Wide"));
    makeFrameFolder(folder, FrameSpec { 20, 30 });

    const QString made = framePreviewFile(folder, run).value();
    ASSERT_FALSE(made.isEmpty());
    const Result<Picture> preview = LoadPictureFile(made);
    // Puts a recognisable 3 by 3 picture in place of the drawn preview. If the second call drew
    // again, the size would be back at 168. The real preview has to be loaded before this line.
    writeFile(made, encodeWithQt(flat(3, 3, Qt::red), "bmp"));
    const QString again = framePreviewFile(folder, run).value();

    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(framePreviewSample().size(), QSize(128, 128));
    // The sample is 128 on each side and this frame adds 20 at each edge: 128 + 2 * 20.
    EXPECT_EQ(preview->size(), QSize(168, 168));
    EXPECT_EQ(again, made);
    EXPECT_EQ(LoadPictureFile(again)->size(), QSize(3, 3)); // not drawn again
}

TEST_F(FrameDrawingTest, APreviewFileInAnyLetterCaseIsUsedAndNeverDrawnBesideIt)
{
    const QString folder = frame(QStringLiteral("Mixed"));
    makeFrameFolder(folder, {});
    writeFile(folder + QStringLiteral("Preview.BMP"), encodeWithQt(flat(3, 3, Qt::red), "bmp"));

    const QString found = framePreviewFile(folder, run).value();
    // Unlike framePreviewFile, which hands back an existing preview, this draws even when one is
    // there.
    ASSERT_TRUE(MakeFramePreview(folder, run).ok());

    EXPECT_EQ(found, folder + QStringLiteral("Preview.BMP"));
    // QDir's name filters ignore letter case by default, so a second file called "preview.bmp"
    // would appear in this list as well.
    EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("preview.bmp") }, QDir::Files),
        QStringList(QStringLiteral("Preview.BMP"))); // drawn again over it, not beside it
    EXPECT_EQ(LoadPictureFile(found)->size(), QSize(148, 148));
}

TEST_F(FrameDrawingTest, AFolderRunWithAnIncompleteFrameWarnsOnceAndSavesEveryImage)
{
    const QString images = m_dir.path() + QStringLiteral("/photos");
    QDir().mkpath(images);
    for (int i = 0; i < 20; ++i)
        writeFile(images + QStringLiteral("/p%1.jpg").arg(i), encodeJpeg(gradientImage(160, 120)));
    const QString folder = frame(QStringLiteral("Incomplete"));
    makeFrameFolder(folder, {});
    QFile::remove(folder + QStringLiteral("S_R.bmp"));
    Settings settings = jobSettings(images);
    settings.UseFrame = 1;
    settings.FramePath = folder;
    WorkingPictures pictures;
    JobContext job { settings, QString(), pictures, host, run, QString() };

    // All the images are framed under one RunMemory, the fixture's run, which is why twenty
    // failures lead to a single message.
    const FolderRunSummary summary = ProcessFolder(job, FolderRunOptions { 4 });

    EXPECT_EQ(summary.saved, 20);
    EXPECT_EQ(host.texts(),
        QStringList(QStringLiteral("Frame element missing: \"S_R.bmp\"\rFrame not applied.")));
    const Result<Picture> one = LoadPictureFile(images + QStringLiteral("/index/p7.jpg"));
    ASSERT_TRUE(one.ok());
    // Three quarters of 160 by 120, with no margin added on any side.
    EXPECT_EQ(one->size(), QSize(120, 90)); // unframed
}
