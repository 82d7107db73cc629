// The real executable, run as a user would: images, folders and several paths,
// each effect, help and version, the window, the album style.
#include "app/commandlinefixture.h"
#include "common/settingsfile.h"
#include "imaging/imageloader.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace Orvella;
using namespace Orvella::Testing;

// Two runs against one program folder: the first starts with no settings file, the second with an
// edited one. Both must leave the file's bytes as they found or first wrote them.
TEST_F(CommandLineTest, AQuotedImagePathMakesItsThumbnailAndLeavesTheSettingsAlone)
{
    addPhoto(QStringLiteral("Holiday.JPG"), encodeJpeg(gradientImage(1600, 1200)));
    const QString image = photos() + QStringLiteral("/Holiday.JPG");

    // The quotes are characters of the argument itself, so the program has to strip them before it
    // can find the file.
    const ProcessRun first = run({ QLatin1Char('"') + image + QLatin1Char('"') });

    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    // The source's upper-case .JPG comes out as .jpg, and the printed line must be exactly the
    // path of the saved file.
    const QString thumb = photos() + QStringLiteral("/index/Holiday.jpg");
    EXPECT_EQ(first.out.trimmed(), thumb);
    const Result<Picture> made = LoadPictureFile(thumb);
    ASSERT_TRUE(made.ok());
    // The longer side is brought to 120 and the other follows the proportions: 1200 * 120 / 1600 =
    // 90.
    EXPECT_EQ(made->size(), QSize(120, 90));
    // The first start wrote the defaults; a run never rewrites them.
    const QByteArray defaults = readFile(settingsFilePath(programFolder()));
    EXPECT_TRUE(defaults.startsWith("80\r\n5\r\n120\r\n"));

    // Starting from the text the program wrote keeps every other value at its default, so only the
    // three fields below can explain a different result.
    Settings custom;
    parseSettingsFileText(defaults, custom);
    custom.ThumbSize = 64;
    custom.OutDir = QStringLiteral("\\small\\");
    custom.OutPrefix = QStringLiteral("t-");
    // The extra line end goes beyond what settingsFileText returns. A run that parsed the file and
    // saved the same values back through that function would therefore still fail the byte
    // comparison at the end.
    const QByteArray customText = settingsFileText(custom) + "\r\n";
    writeFile(settingsFilePath(programFolder()), customText);

    const ProcessRun second = run({ image });

    ASSERT_EQ(second.exitCode, 0) << qPrintable(second.err);
    // The backslashes of OutDir have become a subfolder beside the photo, and OutPrefix goes in
    // front of the base name.
    const Result<Picture> small
        = LoadPictureFile(photos() + QStringLiteral("/small/t-Holiday.jpg"));
    ASSERT_TRUE(small.ok());
    // With ThumbSize 64 the height is 1200 * 64 / 1600 = 48, which shows that the edited file was
    // read.
    EXPECT_EQ(small->size(), QSize(64, 48));
    EXPECT_EQ(readFile(settingsFilePath(programFolder())), customText);
}

// Covers an opening quote with no closing one on an image, a folder and a missing file. Cutting a
// character from both ends would turn pic.jpg into pic.jp, so only the quote that is there may go.
TEST_F(CommandLineTest, AQuoteWithoutItsPartnerLosesNoLetterOfThePath)
{
    addPhoto(QStringLiteral("pic.jpg"), encodeJpeg(gradientImage(300, 200)));
    const QString image = photos() + QStringLiteral("/pic.jpg");
    const QString thumb = photos() + QStringLiteral("/index/pic.jpg");
    const struct
    {
        QString argument;
        int exitCode;
        QString out;
    } cases[] = {
        { QLatin1Char('"') + image, 0, thumb },
        { QLatin1Char('"') + photos(), 0,
            QStringLiteral("1 of 1 thumbnails saved in ") + photos() + QStringLiteral("/index") },
        // Where nothing is found, the message names the path as it was meant.
        { QLatin1Char('"') + photos() + QStringLiteral("/gone.jpg"), 1, QString() },
    };
    for (const auto &c : cases) {
        // The first two cases write the same thumbnail. Removing it makes each case prove its own
        // result, and lets the third one prove that nothing was written.
        QFile::remove(thumb);

        const ProcessRun result = run({ c.argument });

        EXPECT_EQ(result.exitCode, c.exitCode) << qPrintable(c.argument + '\n' + result.err);
        EXPECT_EQ(result.out.trimmed(), c.out) << qPrintable(c.argument);
        // The exit code doubles as the expectation here: 0 means the thumbnail must exist,
        // anything else that it must not.
        EXPECT_EQ(QFileInfo::exists(thumb), c.exitCode == 0) << qPrintable(c.argument);
        if (c.exitCode != 0) {
            // mid(1) drops the leading quote. The line end straight after the path is part of the
            // check, because it catches a lost last letter or a quote added at the end.
            EXPECT_TRUE(result.err.contains(c.argument.mid(1) + QLatin1Char('\n')))
                << qPrintable(result.err);
        }
    }
}

// The stored size is limited to 1 to 500 instead of being refused, so even a bad value ends in
// exit code 0 and a readable thumbnail.
TEST_F(CommandLineTest, AThumbnailSizeBeyondItsRangeIsHeldToIt)
{
    addPhoto(QStringLiteral("wide.jpg"), encodeJpeg(gradientImage(1600, 1200)));
    const QString thumb = photos() + QStringLiteral("/index/wide.jpg");
    const struct
    {
        qint16 stored;
        // 1000 is held to 500, giving 1200 * 500 / 1600 = 375. Zero and negative values are held
        // to 1, where the shorter side would come to 0.75 but still has to be one whole pixel.
        QSize made;
    } cases[] = { { 1000, QSize(500, 375) }, { -40, QSize(1, 1) }, { 0, QSize(1, 1) } };
    for (const auto &c : cases) {
        Settings custom = defaultSettings(programFolder(), photos());
        custom.ThumbSize = c.stored;
        // Written before each run because every run is a new process that takes its settings from
        // this file.
        writeFile(settingsFilePath(programFolder()), settingsFileText(custom));

        const ProcessRun result = run({ photos() });

        ASSERT_EQ(result.exitCode, 0) << qPrintable(result.err);
        const Result<Picture> made = LoadPictureFile(thumb);
        ASSERT_TRUE(made.ok());
        EXPECT_EQ(made->size(), c.made) << c.stored;
    }
}

// The folder is passed without a final slash and holds three formats. All of them must be picked
// up, and every thumbnail is saved as .jpg whatever its source was.
TEST_F(CommandLineTest, AFolderWithoutItsTrailingSeparatorIsProcessedWhole)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    addPhoto(QStringLiteral("b.bmp"), encodeWithQt(gradientImage(200, 300), "bmp"));
    addPhoto(QStringLiteral("c.gif"), makeGif(50, 40, Qt::red, Qt::blue, false));

    const ProcessRun result = run({ photos() });

    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.err);
    // Comparing the whole sorted list also rules out stray files in the output folder, which
    // separate existence checks would miss.
    EXPECT_EQ(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files, QDir::Name),
        QStringList({ "a.jpg", "b.jpg", "c.jpg" }));
    // Counted as people count, the last line saying all of them.
    EXPECT_EQ(result.err,
        QStringLiteral("1 of 3 Images processed...\n2 of 3 Images processed...\n"
                       "3 of 3 Images processed...\n"));
    // Progress goes to standard error and the summary to standard output, so a caller can read the
    // result without filtering out the counting lines.
    EXPECT_EQ(result.out.trimmed(),
        QStringLiteral("3 of 3 thumbnails saved in ") + photos() + QStringLiteral("/index"));
}

// One unreadable photo must not stop the rest of its folder, yet the run as a whole still counts
// as failed. Missing images, missing folders and unreadable images each have a message of their
// own.
TEST_F(CommandLineTest, FailuresAreReportedAndTheExitStatusSaysSo)
{
    addPhoto(QStringLiteral("good.jpg"), encodeJpeg(gradientImage(300, 200)));
    // The name passes for a photo, so the failure can only come from reading the content.
    addPhoto(QStringLiteral("broken.jpg"), QByteArray("this is no photo"));

    const ProcessRun folder = run({ photos() });
    const ProcessRun missingImage = run({ photos() + QStringLiteral("/gone.jpg") });
    const ProcessRun missingFolder = run({ photos() + QStringLiteral("/gone") });
    const ProcessRun brokenImage = run({ photos() + QStringLiteral("/broken.jpg") });

    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.contains(QStringLiteral("Image file could not be read: \n") + photos()
        + QStringLiteral("/broken.jpg")));
    EXPECT_TRUE(QFileInfo::exists(photos() + QStringLiteral("/index/good.jpg")));
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index/broken.jpg")));
    EXPECT_EQ(missingImage.exitCode, 1);
    EXPECT_TRUE(missingImage.err.contains(QStringLiteral("Image file not found: \n")));
    // The specific message has to stand without this general one, both for a missing image and for
    // an unreadable one.
    EXPECT_FALSE(missingImage.err.contains(QStringLiteral("No image loaded.")));
    EXPECT_FALSE(brokenImage.err.contains(QStringLiteral("No image loaded.")));
    EXPECT_TRUE(brokenImage.err.contains(QStringLiteral("Image file could not be read: \n")));
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_TRUE(missingFolder.err.contains(QStringLiteral("Folder not found: \n")));
    EXPECT_EQ(brokenImage.exitCode, 1);
}

// Each row turns on one effect through the settings file, runs the program on the same photo and
// inspects the pixels of the saved file. A new effect needs a row with its switch, the expected
// size and a check.
TEST_F(CommandLineTest, EachEffectReachesTheSavedThumbnail)
{
    // A single even grey means that any tint, edge or shading found later was put there by the
    // effect. At 4:3 it shrinks to 120 by 90.
    QImage grey(1600, 1200, PixelFormat);
    grey.fill(QColor(128, 128, 128));
    addPhoto(QStringLiteral("grey.jpg"), encodeJpeg(grey));
    const QString pattern = photos() + QStringLiteral("/pattern/black.bmp");
    QDir().mkpath(photos() + QStringLiteral("/pattern"));
    QImage black(16, 16, PixelFormat);
    black.fill(Qt::black);
    writeFile(pattern, encodeWithQt(black, "bmp"));

    const struct
    {
        const char *effect;
        // A pointer to the member lets the loop below set a different switch for each row with the
        // same statement.
        qint16 Settings::*useSwitch;
        QSize size;
        // The checks use ranges and tolerances instead of exact values, since the thumbnail has
        // been through lossy JPEG compression.
        std::function<void(const PictureBuffer &)> check;
    } cases[] = {
        { "sepia", &Settings::UseSepia, { 120, 90 },
            [](const PictureBuffer &b) {
                // (60, 45) is the centre of a 120 by 90 picture. Two steps of more than 30 put red
                // over 60 above blue, far more than compression would do to plain grey.
                const RgbColor centre = ReadPixel(b, 60, 45);
                EXPECT_GT(redOf(centre), greenOf(centre) + 30); // warm brown
                EXPECT_GT(greenOf(centre), blueOf(centre) + 30);
                EXPECT_LE(redOf(ReadPixel(b, 60, 0)), 12); // the developer's edge
            } },
        { "buttonizer", &Settings::UseButtonizer, { 120, 90 },
            [](const PictureBuffer &b) {
                // Light along the top row and dark along the bottom one, row 89 being the last of
                // 90, while the centre keeps the grey of the photo.
                EXPECT_GE(redOf(ReadPixel(b, 60, 0)), 240);
                EXPECT_LE(redOf(ReadPixel(b, 60, 89)), 55);
                EXPECT_NEAR(redOf(ReadPixel(b, 60, 45)), 128, 6);
            } },
        { "pattern", &Settings::UsePattern, { 120, 90 },
            [](const PictureBuffer &b) {
                // The black of the pattern file must reach the top edge but leave the middle of
                // the photo alone.
                EXPECT_LE(redOf(ReadPixel(b, 60, 0)), 12);
                EXPECT_NEAR(redOf(ReadPixel(b, 60, 45)), 128, 6);
            } },
        { "border", &Settings::UseBorder, { 128, 98 }, // four pixels wide, so JPEG keeps its colour
            [](const PictureBuffer &b) {
                // A border of 4 on each side gives 120 + 8 by 90 + 8. Row 1 lies inside the
                // border, and the centre moves from (60, 45) to (64, 49).
                EXPECT_LE(channelDistance(QColor(90, 27, 20), ReadPixel(b, 60, 1)), 12);
                EXPECT_NEAR(redOf(ReadPixel(b, 64, 49)), 128, 6);
            } },
    };

    for (const auto &c : cases) {
        // Fresh settings for each row, so that a switch set for one effect does not stay on for
        // the next.
        Settings settings = defaultSettings(programFolder(), QString());
        settings.*c.useSwitch = 1;
        settings.PatFile = pattern;
        // Set for every row, though only the border row expects a larger picture: a width without
        // its switch must add nothing.
        settings.BorderWidth = 4;
        // Each effect saves to a folder named after it, such as \sepia\, so no row can read the
        // thumbnail of another.
        settings.OutDir
            = QStringLiteral("\\") + QString::fromLatin1(c.effect) + QStringLiteral("\\");
        writeFile(settingsFilePath(programFolder()), settingsFileText(settings) + "\r\n");

        const ProcessRun result = run({ photos() + QStringLiteral("/grey.jpg") });

        ASSERT_EQ(result.exitCode, 0) << c.effect << ": " << qPrintable(result.err);
        // The path is taken from the program's own output, which also checks that the printed name
        // can be opened.
        const Result<Picture> made = LoadPictureFile(result.out.trimmed());
        ASSERT_TRUE(made.ok()) << c.effect;
        EXPECT_EQ(made->size(), c.size) << c.effect;
        c.check(bufferWith(made->pixels()));
    }
}

// A frame adds its width around the finished thumbnail, for landscape and portrait alike, rather
// than taking it from the 120 pixels.
TEST_F(CommandLineTest, TheDefaultFrameSurroundsEveryThumbnailOfAFolder)
{
    // The settings below name no frame, so this folder has to be the one the default settings
    // point to. If that default changes, the path must change with it.
    makeFrameFolder(
        programFolder() + QStringLiteral("/Frames/Modern/Knit Roses"), FrameSpec { 8, 16 });
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(1600, 1200)));
    addPhoto(QStringLiteral("b.jpg"), encodeJpeg(gradientImage(600, 800)));
    Settings settings = defaultSettings(programFolder(), QString()); // the default frame
    settings.UseFrame = 1;
    writeFile(settingsFilePath(programFolder()), settingsFileText(settings) + "\r\n");

    const ProcessRun result = run({ photos() });

    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.err);
    const Result<Picture> a = LoadPictureFile(photos() + QStringLiteral("/index/a.jpg"));
    const Result<Picture> b = LoadPictureFile(photos() + QStringLiteral("/index/b.jpg"));
    ASSERT_TRUE(a.ok() && b.ok());
    // 8 pixels on each side: 120 + 16 by 90 + 16. The second photo shrinks to 90 by 120 first and
    // so ends as 106 by 136.
    EXPECT_EQ(a->size(), QSize(136, 106));
    EXPECT_EQ(b->size(), QSize(106, 136));
    // Row 3 falls within the 8 rows of the top edge, so this reads the frame and not the photo.
    EXPECT_LE(channelDistance(QColor(120, 80, 40), ReadPixel(bufferWith(a->pixels()), 60, 3)), 12);
}

TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutWorkingAndUsageErrorsExitWithTwo)
{
    const ProcessRun version = run({ QStringLiteral("--version") });
    const ProcessRun help = run({ QStringLiteral("--help") });

    EXPECT_EQ(version.exitCode, 0);
    // Has to be kept in step with the program's version number.
    EXPECT_TRUE(version.out.contains(QStringLiteral("1.0.0")));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("path")));
    // A copy in a writable folder of its own keeps its program folder there.
    EXPECT_TRUE(help.out.contains(QStringLiteral("Program folder: ") + programFolder()))
        << qPrintable(help.out);
    // Unknown options before and after the path, an album with no path, limits that are no number
    // or zero, an unknown style, and a style without an album. Each must print the usage text and
    // exit with 2, apart from the 1 of a failed run.
    const QList<QStringList> usageErrors = {
        { QStringLiteral("--bogus"), photos() }, { photos(), QStringLiteral("--bogus") },
        { QStringLiteral("--album") }, { QStringLiteral("--max-megapixels=none"), photos() },
        { QStringLiteral("--max-megapixels=0"), photos() },
        { QStringLiteral("--album"), QStringLiteral("--album-style=fancy"), photos() },
        { QStringLiteral("--album-style=modern"), photos() }, // without --album
    };
    for (const QStringList &arguments : usageErrors) {
        const ProcessRun wrong = run(arguments);
        EXPECT_EQ(wrong.exitCode, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(wrong.err.contains(QStringLiteral("Usage:"))) << qPrintable(wrong.err);
    }
    // An ordinary run writes the default settings when there are none, so the missing file shows
    // that every run above stopped earlier. A normal run added to this test would break the check.
    EXPECT_FALSE(QFileInfo::exists(settingsFilePath(programFolder()))); // no start-up ran
}

TEST_F(CommandLineTest, WindowOpensOnAPathWithoutProcessingItAndRefusesAMissingOne)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(64, 48)));
    const QString missing = photos() + QStringLiteral("/nowhere");
    // A path that does not exist is a failure, with status 1; wrong combinations of arguments are
    // usage errors, with status 2.
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString message;
    } refused[] = {
        { { "--window", missing }, 1,
            "orvella: there is no folder or file at " + missing + "; the window was not opened." },
        { { "--window", photos(), photos() }, 2,
            "--window opens one folder or image, not 2 paths." },
        { { "--window", "--album", photos() }, 2, "--window goes with no other option." },
    };
    for (const auto &c : refused) {
        const ProcessRun wrong = run(c.arguments);

        EXPECT_EQ(wrong.exitCode, c.exitCode) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(wrong.err.contains(c.message)) << qPrintable(wrong.err);
    }

    // On a path that exists the window opens and waits for its user; the
    // image is not processed.
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets Qt create windows on a machine without a display, and with
    // DISPLAY removed below nothing can appear on the screen of whoever runs the tests.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), photos());
    environment.remove(QStringLiteral("DISPLAY"));
    window.setProcessEnvironment(environment);
    // Started directly rather than through run(), because this process is not expected to end by
    // itself.
    window.start(executable(), { QStringLiteral("--window"), photos() + QStringLiteral("/a.jpg") });

    // False means that two seconds went by with the process still going. If it did quit early, its
    // error output becomes the failure message.
    EXPECT_FALSE(window.waitForFinished(2000)) << qPrintable(window.readAllStandardError());
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index")));
    window.kill();
    // Waits for the killed process to be gone, so that the QProcess is not destroyed while its
    // child still runs.
    window.waitForFinished();
}

TEST_F(CommandLineTest, SeveralPathsAreEachProcessedAsIfGivenAlone)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    addPhoto(QStringLiteral("b.jpg"), encodeJpeg(gradientImage(200, 300)));
    const QString more = photos() + QStringLiteral("/more");
    ASSERT_TRUE(QDir().mkpath(more));
    writeFile(more + QStringLiteral("/c.jpg"), encodeJpeg(gradientImage(300, 200)));

    // An image and a folder in one call: each keeps its own kind of output, a path for the image
    // and a count for the folder, in the order given.
    const ProcessRun both = run({ photos() + QStringLiteral("/a.jpg"), more });

    ASSERT_EQ(both.exitCode, 0) << qPrintable(both.err);
    EXPECT_EQ(both.out,
        photos() + QStringLiteral("/index/a.jpg\n1 of 1 thumbnails saved in ") + more
            + QStringLiteral("/index\n"));
    // b.jpg lies beside a.jpg but was not named, so naming one image must not pull in its folder.
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index/b.jpg")));

    // A failing path is reported, the paths after it still run, and the
    // status says that not everything was saved.
    QDir(more + QStringLiteral("/index")).removeRecursively();
    const ProcessRun failing = run({ photos() + QStringLiteral("/gone.jpg"), more });

    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_TRUE(failing.err.contains(QStringLiteral("Image file not found: \n")));
    EXPECT_TRUE(QFileInfo::exists(more + QStringLiteral("/index/c.jpg")));

    // The option applies to every path after it, giving one page for each folder instead of a
    // joint one.
    const ProcessRun albums = run({ QStringLiteral("--album"), photos(), more });

    ASSERT_EQ(albums.exitCode, 0) << qPrintable(albums.err);
    EXPECT_EQ(albums.out,
        photos() + QStringLiteral("/index.html\n") + more + QStringLiteral("/index.html\n"));
    // This thumbnail was absent after the first run, so it comes from the album made of the whole
    // folder.
    EXPECT_TRUE(QFileInfo::exists(photos() + QStringLiteral("/index/b.jpg")));
}

// Three runs write the same page: with the saved style, with classic over a saved modern, and with
// modern over a saved classic. The option has to win in both directions.
TEST_F(CommandLineTest, TheAlbumStyleIsChosenForOneRunWithoutChangingTheSavedOne)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    const QString extra = programFolder() + QStringLiteral("/Orvella-extra.ini");
    writeFile(extra, "AlbumStyle=modern\n");
    const QString page = photos() + QStringLiteral("/index.html");

    const ProcessRun saved = run({ QStringLiteral("--album"), photos() });
    // Read at once, because the next run replaces the page.
    const QByteArray savedPage = readFile(page);
    const ProcessRun classic
        = run({ QStringLiteral("--album"), QStringLiteral("--album-style=classic"), photos() });
    const QByteArray classicPage = readFile(page);
    writeFile(extra, "AlbumStyle=classic\n");
    // The first, modern run may have left this folder behind. With it gone, the check for
    // index@2x/a.jpg speaks for the last run alone.
    QDir(photos() + QStringLiteral("/index@2x")).removeRecursively();
    // Capitals on purpose: the name of a style is accepted in any case.
    const ProcessRun modern
        = run({ QStringLiteral("--album"), QStringLiteral("--album-style=MODERN"), photos() });

    ASSERT_EQ(saved.exitCode, 0) << qPrintable(saved.err);
    // The document type on the first line tells the two styles apart: the short form is modern,
    // the one with PUBLIC is classic.
    EXPECT_TRUE(savedPage.startsWith("<!DOCTYPE html>\n"));
    ASSERT_EQ(classic.exitCode, 0) << qPrintable(classic.err);
    EXPECT_TRUE(classicPage.startsWith("<!DOCTYPE HTML PUBLIC"));
    ASSERT_EQ(modern.exitCode, 0) << qPrintable(modern.err);
    // The widths are 120 for the thumbnail, twice that for index@2x, and 300 for the web picture,
    // which is the photo's own width and so not enlarged.
    EXPECT_TRUE(readFile(page).contains(
        "srcset=\"index/a.jpg 120w, index@2x/a.jpg 240w, index@web/a.jpg 300w\""));
    EXPECT_TRUE(QFileInfo::exists(photos() + QStringLiteral("/index@2x/a.jpg")));
    EXPECT_EQ(modern.out, page + QLatin1Char('\n'));
    EXPECT_EQ(readFile(extra), "AlbumStyle=classic\n"); // a run saves no settings
}

TEST_F(CommandLineTest, QtsOwnStartUpNotesNeverReachTheTerminal)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));

    // A runtime folder that others may read: Qt would complain about it, and
    // fall back to one in the temporary folder, kept inside the test's too.
    const QString runtime = programFolder() + QStringLiteral("/runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Qt expects a runtime folder open to its owner alone and warns about other permissions. Read
    // and enter rights for others are enough to set that off.
    QFile::setPermissions(runtime,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther);
    const ProcessRun result = run({ photos() }, [&](QProcessEnvironment &environment) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("TMPDIR"), programFolder());
    });

    ASSERT_EQ(result.exitCode, 0);
    // An exact comparison, so a single extra line from Qt would fail it; the one progress line is
    // all that may appear.
    EXPECT_EQ(result.err, QStringLiteral("1 of 1 Images processed...\n"));
}

// The first run publishes three levels with one broken photo among them; the second finds
// everything up to date and must do no picture work.
TEST_F(CommandLineTest, ARecursiveAlbumPublishesTheTreeAndARerunDoesOnlyWhatChanged)
{
    addPhoto(QStringLiteral("top.jpg"), encodeJpeg(gradientImage(400, 300)));
    // 2024 holds no photo of its own, only the folder beach, and still needs a page to link the
    // levels together.
    QDir().mkpath(photos() + QStringLiteral("/2024/beach"));
    addPhoto(QStringLiteral("2024/beach/sea.jpg"), encodeJpeg(gradientImage(300, 400)));
    writeFile(photos() + QStringLiteral("/2024/beach/broken.jpg"), "not a photo");

    const ProcessRun first
        = run({ QStringLiteral("--album"), QStringLiteral("--recursive"), photos() });

    EXPECT_EQ(first.exitCode, 1) << qPrintable(first.err); // the broken one
    EXPECT_EQ(first.out.trimmed(), photos() + QStringLiteral("/index.html"));
    for (const char *page : { "/index.html", "/2024/index.html", "/2024/beach/index.html" })
        EXPECT_TRUE(QFileInfo(photos() + QLatin1String(page)).isFile()) << page;
    // Named exactly once, even though an album makes more than one picture from each photo.
    EXPECT_EQ(first.err.count(QStringLiteral("broken.jpg")), 1) << qPrintable(first.err);

    // With the broken photo gone, the second run has nothing left to fail on and can be expected
    // to exit with 0.
    QFile::remove(photos() + QStringLiteral("/2024/beach/broken.jpg"));
    // Taken before the second run; the same time afterwards shows that the web picture was kept
    // and not written again.
    const QDateTime written
        = QFileInfo(photos() + QStringLiteral("/2024/beach/index@web/sea.jpg")).lastModified();
    const ProcessRun again
        = run({ QStringLiteral("--album"), QStringLiteral("--recursive"), photos() });

    EXPECT_EQ(again.exitCode, 0) << qPrintable(again.err);
    // Progress is printed for pictures being processed, so its absence means that none were.
    EXPECT_FALSE(again.err.contains(QStringLiteral("Images processed"))) << qPrintable(again.err);
    EXPECT_EQ(QFileInfo(photos() + QStringLiteral("/2024/beach/index@web/sea.jpg")).lastModified(),
        written);

    // Without --album it is a usage error.
    EXPECT_EQ(run({ QStringLiteral("--recursive"), photos() }).exitCode, 2);
}

// What an ordinary user may not write or read is named with the reason and
// the run fails; every other album is published.
TEST_F(CommandLineTest, APublishedTreeNamesTheFoldersItMayNotWriteOrReadAndPublishesTheRest)
{
    // Folders and photos are made while everything is still writable; the modes that block access
    // come later.
    for (const char *name : { "Open/a.jpg", "Locked/b.jpg", "Unlistable/c.jpg", "Closed/d.jpg" }) {
        QDir().mkpath(QFileInfo(photos() + QLatin1Char('/') + QLatin1String(name)).path());
        addPhoto(QLatin1String(name), encodeJpeg(gradientImage(64, 48)));
    }
    // The superuser is not held back by permission bits, so as root the locked folders would be
    // published and the test would show nothing.
    if (!runAsOrdinaryUser())
        GTEST_SKIP() << "no ordinary user to run the program as";
    const struct
    {
        const char *folder;
        mode_t mode;
    } modes[] = { { "Locked", 0555 }, { "Unlistable", 0311 }, { "Closed", 0 } };
    for (const auto &m : modes)
        ASSERT_EQ(::chmod(QFile::encodeName(photos() + QLatin1Char('/') + QLatin1String(m.folder)),
                      m.mode),
            0);

    const ProcessRun result
        = run({ QStringLiteral("--album"), QStringLiteral("--recursive"), photos() });

    // Access is given back before anything is checked, so that the file checks can look inside the
    // folders and the tree can be deleted even when an expectation fails.
    for (const auto &m : modes)
        ::chmod(QFile::encodeName(photos() + QLatin1Char('/') + QLatin1String(m.folder)), 0755);
    EXPECT_EQ(result.exitCode, 1) << qPrintable(result.err);
    EXPECT_TRUE(QFileInfo(photos() + QStringLiteral("/Open/index/a.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(photos() + QStringLiteral("/Open/index.html")).isFile());
    EXPECT_TRUE(QFileInfo(photos() + QStringLiteral("/index.html")).isFile());
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/Locked/index.html")));
    // The reason is fetched from the system for the same error code, so the comparison does not
    // depend on one fixed wording.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    for (const char *folder : { "Locked", "Unlistable", "Closed" }) {
        const QString path = photos() + QLatin1Char('/') + QLatin1String(folder);
        // Which path is named depends on the step that was refused: the folder with or without its
        // final slash, or the index folder inside it. Any of the three will do, as long as the
        // reason follows.
        EXPECT_TRUE(result.err.contains(path + QStringLiteral("/\": ") + denied)
            || result.err.contains(path + QStringLiteral("\": ") + denied)
            || result.err.contains(path + QStringLiteral("/index\": ") + denied))
            << folder << ": " << qPrintable(result.err);
    }
}
