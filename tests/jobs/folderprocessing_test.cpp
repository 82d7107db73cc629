/*
 * Runs folder jobs on small images in a temporary folder and checks what they leave behind: the
 * output files, the counts in the summary, and the messages and progress lines that reached the
 * host. The fixture holds the settings, pictures and host that run() passes on in a JobContext, so
 * a test changes them before it calls run(). FolderHost calls back on each progress line, which
 * lets a test press Stop or delete a file at a known image. The tests after these need no fixture:
 * they cover a job on one image and the switches of the effect chain.
 */
#include "jobs/folderprocessing.h"

#include "jobs/singleimage.h"

#include "imaging/imageloader.h"
#include "jobs/effectchain.h"
#include "jobs/imagelist.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <stdexcept>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Records progress lines and beeps too, and can press Stop at a given moment.
class FolderHost : public RecordingHost
{
public:
    void progress(int position, int, const QString &text) override
    {
        // Recorded before the callback, so the line at which a test presses Stop is counted too.
        // The callback is empty in most tests, and calling an empty std::function throws.
        progressLines << text;
        if (onProgress)
            onProgress(position);
    }
    void beep() override { ++beeps; }
    void aboutImage(const QString &path) override { m_subject = path; }
    void showMessage(MessageIcon icon, const QString &text, const QString &title) override
    {
        // Each message adds one entry here and one in the base class, so subjects[i] belongs to
        // messages[i]. A test that clears one list has to clear the other.
        subjects << m_subject;
        RecordingHost::showMessage(icon, text, title);
    }

    QStringList subjects; // what aboutImage said when each message came
    QStringList progressLines;
    int beeps = 0;
    // Called with the position, counted from 0, while the run is still under way.
    std::function<void(int)> onProgress;

private:
    // Stays as it is until the next aboutImage, so a message without a new call is filed under the
    // image before.
    QString m_subject;
};

class FolderRunTest : public testing::Test
{
protected:
    // Runs before each test on a fresh fixture, so no test sees another's folder, settings or
    // messages.
    void SetUp() override { settings = jobSettings(dir.path()); }

    QString addImage(const QString &name, const QByteArray &data)
    {
        writeFile(dir.filePath(name), data);
        return name;
    }

    // Lists files only, so a folder in a thumbnail's place does not count as output. Without an
    // index folder the list is empty.
    QStringList outputs() const
    {
        return QDir(dir.filePath(QStringLiteral("index")))
            .entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }

    FolderRunSummary run(int workers = 4)
    {
        // Made anew for each call, so what one run remembers does not reach the next, even where a
        // test runs twice.
        RunMemory run;
        JobContext job { settings, selected, pictures, host, run, QString() };
        return ProcessFolder(job, FolderRunOptions { workers });
    }

    QTemporaryDir dir;
    Settings settings;
    QString selected;
    WorkingPictures pictures;
    FolderHost host;
};

} // namespace

TEST(ImageList, ImagesOfEveryCaseSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    // "c.bmp" and "C.Bmp" are two files that differ in case alone, so this needs a file system
    // that tells them apart. The text files and the hidden ones have to stay out of both lists.
    for (const char *name : { "b.JPG", "A.gif", "c.bmp", "notes.txt", ".hidden.jpg", "d.jpeg",
             "C.Bmp", "e.PNG", "f.tif", "g.tiff", "h.webp", "i.HEIC", "j.heif", "k.avif", "l.jpe",
             "m.JFIF", "n.png.txt", ".hidden.heic" })
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    // Folders with image names are not images and may appear in neither list.
    QDir(dir.path()).mkdir(QStringLiteral("folder.jpg"));
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));

    // Off, the listing every earlier version made; on, the other kinds too.
    EXPECT_EQ(
        listImageFiles(dir.path(), false), QStringList({ "A.gif", "b.JPG", "C.Bmp", "c.bmp" }));
    EXPECT_EQ(listImageFiles(dir.path(), true),
        QStringList({ "A.gif", "b.JPG", "C.Bmp", "c.bmp", "d.jpeg", "e.PNG", "f.tif", "g.tiff",
            "h.webp", "i.HEIC", "j.heif", "k.avif", "l.jpe", "m.JFIF" }));
    // The 14 files of the longer list less the 4 of the shorter one.
    EXPECT_EQ(countOtherFormatImages(dir.path()), 10);
    EXPECT_EQ(imagePatternText(false), "*.jpg, *.bmp, *.gif");
}

TEST_F(FolderRunTest, EveryImageGetsAJpegThumbnailWithProgressCountedFromZero)
{
    addImage(QStringLiteral("one.jpg"), encodeJpeg(gradientImage(1600, 1200)));
    addImage(QStringLiteral("Two.BMP"), encodeWithQt(gradientImage(300, 400), "bmp"));
    addImage(QStringLiteral("three.gif"), makeGif(200, 100, Qt::red, Qt::blue, false));
    // Gives the check on Picture1 below its meaning: a run that showed the selected image again
    // would fill it.
    selected = QStringLiteral("Two.BMP");

    const FolderRunSummary summary = run();

    EXPECT_TRUE(summary.allSaved());
    EXPECT_EQ(summary.saved, 3);
    // The name before the extension keeps its case, and the order ignores case, so "three" comes
    // before "Two".
    EXPECT_EQ(outputs(), QStringList({ "one.jpg", "three.jpg", "Two.jpg" }));
    // The total is the last position and not the number of images, so three images end at "2 of
    // 2".
    EXPECT_EQ(host.progressLines,
        QStringList({ "0 of 2 Images processed...", "1 of 2 Images processed...",
            "2 of 2 Images processed..." }));
    EXPECT_TRUE(host.messages.isEmpty());
    // What follows a run (the beep, the selected image shown again) is the
    // front end's: the run leaves both alone.
    EXPECT_EQ(host.beeps, 0);
    EXPECT_EQ(pictures.Picture1.size(), QSize(0, 0));
    const Result<Picture> gif = LoadPictureFile(dir.filePath(QStringLiteral("index/three.jpg")));
    ASSERT_TRUE(gif.ok());
    // The longer side is brought to 120: 200 × 100 becomes 120 × 60.
    EXPECT_EQ(gif->size(), QSize(120, 60));
}

TEST_F(FolderRunTest, StopLeavesExactlyTheImagesBeforeItSaved)
{
    for (int i = 0; i < 10; ++i)
        addImage(QStringLiteral("img%1.jpg").arg(i), encodeJpeg(gradientImage(400 + i, 300)));
    // Stop is pressed while image 5 is being made: right after image 4 is saved.
    host.onProgress = [this](int position) {
        // Position 4 is the fifth image, hence five files saved and five progress lines.
        if (position == 4)
            host.requestStop();
    };

    // With four workers some later images may be finished when Stop comes; saving any of them
    // would add img5.jpg or a later one to the outputs.
    const FolderRunSummary summary = run(4);

    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.saved, 5);
    EXPECT_EQ(
        outputs(), QStringList({ "img0.jpg", "img1.jpg", "img2.jpg", "img3.jpg", "img4.jpg" }));
    EXPECT_EQ(host.progressLines.size(), 5);
}

TEST_F(FolderRunTest, BrokenAndVanishedImagesAreReportedInOrderAndSkipped)
{
    const QByteArray good = encodeJpeg(gradientImage(320, 240));
    addImage(QStringLiteral("a.jpg"), good);
    addImage(QStringLiteral("b.jpg"), good.left(good.size() / 2));
    addImage(QStringLiteral("c.jpg"), good);
    addImage(QStringLiteral("d.bmp"), "not a bitmap");
    addImage(QStringLiteral("e.jpg"), good);
    // e.jpg vanishes while the run is under way.
    host.onProgress = [this](int position) {
        // Position 0 comes with the first image, so e.jpg is listed when the run starts but gone
        // when its turn comes.
        if (position == 0)
            QFile::remove(dir.filePath(QStringLiteral("e.jpg")));
    };

    // One worker, so that no other thread can read e.jpg before the first progress line removes
    // it.
    const FolderRunSummary summary = run(1);

    EXPECT_FALSE(summary.allSaved());
    EXPECT_EQ(summary.saved, 2);
    EXPECT_EQ(summary.notRead, 3);
    EXPECT_EQ(summary.notSaved, 0);
    EXPECT_EQ(outputs(), QStringList({ "a.jpg", "c.jpg" }));
    ASSERT_EQ(host.messages.size(), 3);
    // The messages follow the list and not the kind of failure. CurDir ends in a slash, so names
    // are appended to it directly.
    EXPECT_EQ(host.subjects,
        QStringList(
            { settings.CurDir + "b.jpg", settings.CurDir + "d.bmp", settings.CurDir + "e.jpg" }));
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("b.jpg")));
    EXPECT_TRUE(host.messages[1].text.contains(QStringLiteral("d.bmp")));
    EXPECT_EQ(host.messages[2].text,
        QStringLiteral("Image file not found: \r") + settings.CurDir + QStringLiteral("e.jpg"));
    // An image that fails gets its progress line like the others.
    EXPECT_EQ(host.progressLines.size(), 5);
}

TEST_F(FolderRunTest, AFailureInAGroupOfOneThumbnailNameIsCountedAndTheFileTrulyTold)
{
    // same.bmp and same.jpg both make index/same.jpg; one of them is cut.
    const QByteArray jpeg = encodeJpeg(gradientImage(300, 200));
    const QByteArray bmp = encodeWithQt(gradientImage(200, 300), "bmp");
    // same.bmp comes first in the list, so same.jpg normally has the last word. In the first case
    // it fails and the bitmap's thumbnail stays; in the second the bitmap fails and nothing needs
    // saying. The sizes tell the sources apart: 200 × 300 shrinks to 80 × 120, and 300 × 200 to
    // 120 × 80.
    const struct
    {
        QByteArray bmp, jpg;
        QString keeper; // whose thumbnail the file holds
        QSize size;
    } cases[] = {
        { bmp, jpeg.left(jpeg.size() / 2), QStringLiteral("same.bmp"), QSize(80, 120) },
        { QByteArray("no bitmap"), jpeg, QStringLiteral("same.jpg"), QSize(120, 80) },
    };
    for (const auto &c : cases) {
        // Without this the first case's thumbnail would still be there and could pass for the
        // second's.
        QDir(dir.filePath(QStringLiteral("index"))).removeRecursively();
        addImage(QStringLiteral("same.bmp"), c.bmp);
        addImage(QStringLiteral("same.jpg"), c.jpg);
        host.messages.clear();
        host.subjects.clear();

        const FolderRunSummary summary = run();

        const QString file = dir.filePath(QStringLiteral("index/same.jpg"));
        EXPECT_FALSE(summary.allSaved()) << qPrintable(c.keeper);
        EXPECT_EQ(summary.notRead, 1);
        EXPECT_EQ(summary.saved, 1);
        EXPECT_EQ(summary.outputs, 1);
        // Keyed by the full path of the thumbnail; the value is the bare name of the image it was
        // made from.
        EXPECT_EQ(summary.madeFrom.value(file), c.keeper);
        const Result<Picture> made = LoadPictureFile(file);
        ASSERT_TRUE(made.ok());
        EXPECT_EQ(made->size(), c.size) << qPrintable(c.keeper);
        const QStringList texts = host.texts();
        // The file is the last one's unless that one fails: then it is said.
        const QString kept = file + QStringLiteral(" keeps the thumbnail of \"same.bmp\".");
        // Compares two truths, so the message has to come in the first case and has to be absent
        // in the second.
        EXPECT_EQ(texts.contains(kept), c.keeper == QStringLiteral("same.bmp"))
            << qPrintable(texts.join('|'));
        if (texts.contains(kept)) {
            // The message is filed under the image that failed, although its text names the one
            // whose thumbnail stays.
            EXPECT_EQ(host.subjects[texts.indexOf(kept)], settings.CurDir + "same.jpg");
        }
    }
}

TEST_F(FolderRunTest, WhatIsNamedLikeAnImageButIsNoFileIsToldForWhatItIsAndCounted)
{
    addImage(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(64, 48)));
    const QString pipe = dir.filePath(QStringLiteral("x.jpg"));
    // Opening a pipe to read waits until somebody writes to it, so a run that treated this one as
    // a plain file would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString loop = dir.filePath(QStringLiteral("loop.jpg"));
    // The link points to itself, so following it ends in the system's error for too many links.
    ASSERT_TRUE(QFile::link(QStringLiteral("loop.jpg"), loop));
    // A folder named like an image is a folder, shown as one: not counted.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("album.jpg")));

    const FolderRunSummary summary = run();

    EXPECT_FALSE(summary.allSaved());
    // a.jpg, loop.jpg and x.jpg; both failures count as not read.
    EXPECT_EQ(summary.total, 3);
    EXPECT_EQ(summary.saved, 1);
    EXPECT_EQ(summary.notRead, 2);
    EXPECT_EQ(host.texts(),
        QStringList({ QStringLiteral("Image file could not be read: \r%1\r"
                                     "Too many levels of symbolic links")
                          .arg(loop),
            QStringLiteral("Image file could not be read: \r%1\r"
                           "It is a named pipe, not a regular file.")
                .arg(pipe) }));
    EXPECT_EQ(host.subjects, QStringList({ loop, pipe }));
    EXPECT_EQ(outputs(), QStringList({ "a.jpg" }));
}

TEST_F(FolderRunTest, AThumbnailThatCannotBeWrittenIsCountedAndTheRunGoesOn)
{
    addImage(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(64, 48)));
    addImage(QStringLiteral("b.jpg"), encodeJpeg(gradientImage(64, 48)));
    addImage(QStringLiteral("c.jpg"), encodeJpeg(gradientImage(64, 48)));
    // A folder where b's thumbnail would go.
    QDir().mkpath(dir.filePath(QStringLiteral("index/b.jpg")));

    const FolderRunSummary summary = run();

    EXPECT_FALSE(summary.allSaved());
    EXPECT_EQ(summary.saved, 2);
    EXPECT_EQ(summary.notRead, 0);
    // b.jpg was read and only its saving failed, so it counts here and not under notRead.
    EXPECT_EQ(summary.notSaved, 1);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Failed to save to JPG"));
    // The message text names no file, so the subject is the one way to learn which image it was.
    EXPECT_EQ(host.subjects, QStringList({ settings.CurDir + "b.jpg" }));
}

TEST_F(FolderRunTest, MessagesArriveInListOrderWhateverTheWorkersDo)
{
    // Large enough to take a worker some time, while the broken ones fail at once: messages sent
    // as they arise would overtake the images before them.
    const QByteArray good = encodeJpeg(gradientImage(1200, 900));
    for (int i = 0; i < 12; ++i) {
        // Breaks 1, 4, 7 and 10 of the twelve, which leaves eight to be saved.
        const bool broken = i % 3 == 1;
        // Two digits, so that the order by name is the order by number; "p10" would otherwise come
        // before "p2".
        addImage(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
            broken ? QByteArray("broken") : good);
    }

    run(4);

    QStringList named;
    // The path is the second part of a message split at "\r", and the name is what follows the
    // last slash.
    for (const auto &m : host.messages)
        named << m.text.section(QLatin1Char('\r'), 1, 1).section(QLatin1Char('/'), -1);
    EXPECT_EQ(named, QStringList({ "p01.jpg", "p04.jpg", "p07.jpg", "p10.jpg" }));
    EXPECT_EQ(outputs().size(), 8);
}

TEST_F(FolderRunTest, AnOutputFolderThatCannotBeCreatedEndsTheRun)
{
    addImage(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(64, 48)));
    addImage(QStringLiteral("b.jpg"), encodeJpeg(gradientImage(64, 48)));
    writeFile(dir.filePath(QStringLiteral("index")), "a file in the way");
    // "index" is a plain file here, so no folder can be made below it.
    settings.OutDir = QStringLiteral("\\index\\small\\");

    const FolderRunSummary summary = run();

    EXPECT_TRUE(summary.failed);
    EXPECT_EQ(summary.saved, 0);
    // One message for two images: the run ends at the folder instead of failing again for each
    // image.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("An error has occured: 20\r")));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(FolderRunTest, OutputIntoTheImageFolderGivesTheOneByOneResult)
{
    // a.bmp's thumbnail is written as a.jpg, which the run then reads as the
    // next image: exactly what a one-by-one run does, however many workers,
    // also when the output folder reaches the image folder through a link or "..".
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("same"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Three spellings of the image folder itself: directly, through the link, and down into "sub"
    // and up again.
    for (const char *outDir : { "\\", "\\same\\", "\\sub\\..\\" }) {
        // Written again each time round, because the run before replaced a.jpg with a thumbnail.
        addImage(QStringLiteral("a.bmp"),
            encodeWithQt(quadrantImage(200, 100, Qt::red, Qt::red, Qt::red, Qt::red), "bmp"));
        addImage(QStringLiteral("a.jpg"),
            encodeJpeg(quadrantImage(400, 200, Qt::blue, Qt::blue, Qt::blue, Qt::blue)));
        settings.OutDir = QLatin1String(outDir);

        const FolderRunSummary summary = run(4);

        EXPECT_TRUE(summary.allSaved()) << outDir;
        const Result<Picture> result = LoadPictureFile(dir.filePath(QStringLiteral("a.jpg")));
        ASSERT_TRUE(result.ok());
        // Both sources would shrink to 120 × 60, so the size alone does not tell them apart; the
        // colour does. Red means that a.jpg was read after a.bmp's thumbnail had replaced it, and
        // blue would mean that a worker had read it too early.
        EXPECT_EQ(result->size(), QSize(120, 60)) << outDir;
        const PictureBuffer buffer = bufferWith(result->pixels());
        EXPECT_LE(channelDistance(Qt::red, ReadPixel(buffer, 60, 30)), 12) << outDir;
    }
}

TEST_F(FolderRunTest, AnExceptionOnAnyThreadBecomesAReportedFailedRun)
{
    // The host's Stop check is asked from the workers and from the saving
    // thread alike; here it fails on its third call, wherever that is.
    class FailingHost : public FolderHost
    {
    public:
        bool stopRequested() const override
        {
            // The increment is atomic, so exactly one call sees 3, whichever threads ask. The
            // others get false, so the run has to end because of the exception and not because of
            // a Stop.
            if (++m_calls == 3)
                throw std::runtime_error("the stop button broke");
            return false;
        }

    private:
        // Mutable because the overridden check is const.
        mutable std::atomic<int> m_calls = 0;
    };
    for (int i = 0; i < 6; ++i)
        addImage(QStringLiteral("p%1.jpg").arg(i), encodeJpeg(gradientImage(200, 150)));
    FailingHost failing;
    RunMemory memory;
    // Built by hand, since run() would pass the fixture's own host.
    JobContext job { settings, QString(), pictures, failing, memory, QString() };

    const FolderRunSummary summary = ProcessFolder(job, FolderRunOptions { 3 });

    EXPECT_TRUE(summary.failed);
    // How many were saved before the third call depends on the threads, so only the upper bound is
    // fixed.
    EXPECT_LT(summary.saved, 6);
    ASSERT_FALSE(failing.messages.isEmpty());
    EXPECT_EQ(failing.messages.last().text,
        QStringLiteral("An error has occured: \rthe stop button broke"));
    EXPECT_EQ(failing.messages.last().icon, MessageIcon::Critical);
}

TEST_F(FolderRunTest, AnEmptyOrMissingFolder)
{
    const FolderRunSummary empty = run();
    settings.CurDir = dir.filePath(QStringLiteral("gone/"));
    const FolderRunSummary missing = run();

    // An empty folder is a success with nothing to do, while a missing one is a failure. Both runs
    // share the host, so the single message below also shows that the empty folder gave none.
    EXPECT_TRUE(empty.allSaved());
    EXPECT_EQ(empty.total, 0);
    EXPECT_TRUE(missing.failed);
    EXPECT_EQ(host.texts(), QStringList(QStringLiteral("Folder not found: \r") + settings.CurDir));
}

TEST(SingleImageJob, AJobThatSavesAnImageItCannotLoadSaysSoOnceAndWritesNothing)
{
    QTemporaryDir dir;
    Settings settings = jobSettings(dir.path());
    WorkingPictures pictures;
    RecordingHost host;
    RunMemory run;
    JobContext job { settings, QStringLiteral("a.jpg"), pictures, host, run, QString() };

    // Loading comes first and fails, as the folder holds no a.jpg; the effects and the saving must
    // then not be tried.
    const SingleImageResult result = runSingleImage(job, SingleImageSteps::LoadEffectsAndSave);

    EXPECT_FALSE(result.made);
    EXPECT_FALSE(result.saved);
    // The load failure alone: no "No image loaded." after it.
    EXPECT_EQ(host.texts(),
        QStringList({ QStringLiteral("Image file not found: \r") + dir.path() + "/a.jpg" }));
    // The output folder is not created either when there is nothing to put into it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("index"))));
}

TEST(EffectChain, AnEffectRunsWheneverItsSwitchIsNotZero)
{
    // A hand-edited settings file may hold 2 or -1: the menus show such an
    // effect ticked, so it runs too.
    const QImage photo = gradientImage(64, 48);
    // Pointers to members let one loop set each switch in turn while the other settings stay as
    // jobSettings gave them.
    const struct
    {
        qint16 Settings::*useSwitch;
        const char *name;
    } effects[] = {
        { &Settings::UseSepia, "sepia" },
        { &Settings::UseButtonizer, "buttonizer" },
        { &Settings::UseBorder, "border" },
    };
    for (const auto &effect : effects) {
        for (const qint16 value : { qint16(0), qint16(1), qint16(2), qint16(-1) }) {
            QTemporaryDir dir;
            Settings settings = jobSettings(dir.path());
            // Strong enough to change the picture visibly, so that an unchanged one means the
            // effect did not run and not that it was too weak to see.
            settings.SepColorFade = 80;
            settings.BtnStrength = 80;
            settings.BtnDepth = 5;
            settings.BorderWidth = 4;
            settings.*effect.useSwitch = value;
            WorkingPictures pictures;
            // The chain works on Picture1 in place, so each value starts with a fresh set of
            // pictures holding the untouched photo.
            SetPicture(pictures.Picture1, Picture(photo));
            RecordingHost host;
            RunMemory run;
            JobContext job { settings, QStringLiteral("photo.jpg"), pictures, host, run,
                QString() };

            runEffectChain(job);

            // Images of different formats never compare equal, so the result is brought to the
            // photo's format first; otherwise a switch at 0 could look like a change.
            const bool changed
                = TakeImage(pictures.Picture1).pixels().convertToFormat(photo.format()) != photo;
            EXPECT_EQ(changed, value != 0) << effect.name << " " << value;
        }
    }
}

TEST(EffectChain, AnEffectPreviewSwitchesOffTheOthersOfEitherKindOfSwitch)
{
    // An effect's preview shows it alone, whether its switch is a line of
    // Orvella.ini or a key of the extra-settings file.
    const SwitchKey grey { "UseTestGrey" };
    // The step itself does nothing, as only its switch matters here and no chain is run.
    const ExtraEffectStepForTests added({ grey, [](JobContext &) {}, nullptr, {}, {}, false,
        { "Test Grey", "Add Test &Grey", "Apply Test Grey", "Greys." } });
    Settings settings;
    settings.UseSepia = settings.UseBorder = 1;
    // Starts at 2, so the 1 expected in greyAlone shows that the preview sets the switch and does
    // not just keep its value.
    setSwitch(settings, grey, 2);

    // Both previews start from the same settings, in which all three switches are on, so each has
    // two others to turn off.
    const Settings sepiaAlone = withOnlyEffect(settings, &Settings::UseSepia);
    const Settings greyAlone = withOnlyEffect(settings, grey);

    EXPECT_EQ(sepiaAlone.UseSepia, 1);
    EXPECT_EQ(sepiaAlone.UseBorder, 0);
    EXPECT_EQ(switchValue(sepiaAlone, grey), 0);
    EXPECT_EQ(greyAlone.UseSepia, 0);
    EXPECT_EQ(greyAlone.UseBorder, 0);
    EXPECT_EQ(switchValue(greyAlone, grey), 1);
    EXPECT_EQ(switchValue(Settings(), grey), 0); // a key not held is off
}

TEST(EffectChain, AMissingPatternIsToldBeforeTheRunWheneverThePatternIsOn)
{
    for (const qint16 value : { qint16(1), qint16(2) }) {
        Settings settings;
        settings.UsePattern = value;
        settings.PatFile = QStringLiteral("/nowhere/backgnd.bmp");
        RecordingHost host;
        RunMemory run;

        // No image is loaded and no chain runs, so the message can only come from the preparation.
        prepareEffectChain(settings, host, run);

        EXPECT_EQ(host.texts(),
            QStringList(QStringLiteral("Pattern file not found: \r/nowhere/backgnd.bmp")))
            << value;
    }
}
