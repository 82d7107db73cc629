// The real executable, run as a user would, in a program folder of its own.
#include "common/settingsfile.h"
#include "imaging/imageloader.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

struct ProcessRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(programFolder()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELLA_EXECUTABLE), executable()));
        QFile::setPermissions(executable(), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QDir().mkpath(photos()));
    }

    QString programFolder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString executable() const { return programFolder() + QStringLiteral("/orvella"); }
    QString photos() const { return m_dir.filePath(QStringLiteral("My Photos")); }

    void addPhoto(const QString &name, const QByteArray &data)
    {
        writeFile(photos() + QLatin1Char('/') + name, data);
    }

    ProcessRun run(
        const QStringList &arguments, const std::function<void(QProcessEnvironment &)> &adjust = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (adjust)
            adjust(environment);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        if (m_fileSizeLimit != RLIM_INFINITY) {
            // Writes beyond the limit fail as on a full disk; a program on a
            // full disk gets no signal for it, so neither does this one.
            process.setChildProcessModifier([limit = m_fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit small { limit, limit };
                setrlimit(RLIMIT_FSIZE, &small);
            });
        }
        process.start(executable(), arguments);
        process.closeWriteChannel(); // nothing may wait for input
        EXPECT_TRUE(process.waitForFinished(60000));
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError()) };
    }

    // Files the program writes may grow no larger than this (no limit: RLIM_INFINITY).
    rlim_t m_fileSizeLimit = RLIM_INFINITY;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CommandLineTest, AQuotedImagePathMakesItsThumbnailAndLeavesTheSettingsAlone)
{
    addPhoto(QStringLiteral("Holiday.JPG"), encodeJpeg(gradientImage(1600, 1200)));
    const QString image = photos() + QStringLiteral("/Holiday.JPG");

    const ProcessRun first = run({ QLatin1Char('"') + image + QLatin1Char('"') });

    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    const QString thumb = photos() + QStringLiteral("/index/Holiday.jpg");
    EXPECT_EQ(first.out.trimmed(), thumb);
    const Result<Picture> made = LoadPictureFile(thumb);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made->size(), QSize(120, 90));
    // The first start wrote the defaults; a run never rewrites them.
    const QByteArray defaults = readFile(settingsFilePath(programFolder()));
    EXPECT_TRUE(defaults.startsWith("80\r\n5\r\n120\r\n"));

    Settings custom;
    parseSettingsFileText(defaults, custom);
    custom.ThumbSize = 64;
    custom.OutDir = QStringLiteral("\\small\\");
    custom.OutPrefix = QStringLiteral("t-");
    const QByteArray customText = settingsFileText(custom) + "\r\n";
    writeFile(settingsFilePath(programFolder()), customText);

    const ProcessRun second = run({ image });

    ASSERT_EQ(second.exitCode, 0) << qPrintable(second.err);
    const Result<Picture> small
        = LoadPictureFile(photos() + QStringLiteral("/small/t-Holiday.jpg"));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small->size(), QSize(64, 48));
    EXPECT_EQ(readFile(settingsFilePath(programFolder())), customText);
}

TEST_F(CommandLineTest, AFolderWithoutItsTrailingSeparatorIsProcessedWhole)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    addPhoto(QStringLiteral("b.bmp"), encodeWithQt(gradientImage(200, 300), "bmp"));
    addPhoto(QStringLiteral("c.gif"), makeGif(50, 40, Qt::red, Qt::blue, false));

    const ProcessRun result = run({ photos() });

    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.err);
    EXPECT_EQ(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files, QDir::Name),
        QStringList({ "a.jpg", "b.jpg", "c.jpg" }));
    // Counted as people count, the last line saying all of them.
    EXPECT_EQ(result.err,
        QStringLiteral("1 of 3 Images processed...\n2 of 3 Images processed...\n"
                       "3 of 3 Images processed...\n"));
    EXPECT_EQ(result.out.trimmed(),
        QStringLiteral("3 of 3 thumbnails saved in ") + photos() + QStringLiteral("/index"));
}

TEST_F(CommandLineTest, FailuresAreReportedAndTheExitStatusSaysSo)
{
    addPhoto(QStringLiteral("good.jpg"), encodeJpeg(gradientImage(300, 200)));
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
    EXPECT_TRUE(missingImage.err.contains(QStringLiteral("No image loaded.")));
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_TRUE(missingFolder.err.contains(QStringLiteral("Folder not found: \n")));
    EXPECT_EQ(brokenImage.exitCode, 1);
}

TEST_F(CommandLineTest, EachEffectReachesTheSavedThumbnail)
{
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
        qint16 Settings::*useSwitch;
        QSize size;
        std::function<void(const PictureBuffer &)> check;
    } cases[] = {
        { "sepia", &Settings::UseSepia, { 120, 90 },
            [](const PictureBuffer &b) {
                const RgbColor centre = ReadPixel(b, 60, 45);
                EXPECT_GT(redOf(centre), greenOf(centre) + 30); // warm brown
                EXPECT_GT(greenOf(centre), blueOf(centre) + 30);
                EXPECT_LE(redOf(ReadPixel(b, 60, 0)), 12); // the developer's edge
            } },
        { "buttonizer", &Settings::UseButtonizer, { 120, 90 },
            [](const PictureBuffer &b) {
                EXPECT_GE(redOf(ReadPixel(b, 60, 0)), 240);
                EXPECT_LE(redOf(ReadPixel(b, 60, 89)), 55);
                EXPECT_NEAR(redOf(ReadPixel(b, 60, 45)), 128, 6);
            } },
        { "pattern", &Settings::UsePattern, { 120, 90 },
            [](const PictureBuffer &b) {
                EXPECT_LE(redOf(ReadPixel(b, 60, 0)), 12);
                EXPECT_NEAR(redOf(ReadPixel(b, 60, 45)), 128, 6);
            } },
        { "border", &Settings::UseBorder, { 128, 98 }, // four pixels wide, so JPEG keeps its colour
            [](const PictureBuffer &b) {
                EXPECT_LE(channelDistance(QColor(90, 27, 20), ReadPixel(b, 60, 1)), 12);
                EXPECT_NEAR(redOf(ReadPixel(b, 64, 49)), 128, 6);
            } },
    };

    for (const auto &c : cases) {
        Settings settings = defaultSettings(programFolder(), QString());
        settings.*c.useSwitch = 1;
        settings.PatFile = pattern;
        settings.BorderWidth = 4;
        settings.OutDir
            = QStringLiteral("\\") + QString::fromLatin1(c.effect) + QStringLiteral("\\");
        writeFile(settingsFilePath(programFolder()), settingsFileText(settings) + "\r\n");

        const ProcessRun result = run({ photos() + QStringLiteral("/grey.jpg") });

        ASSERT_EQ(result.exitCode, 0) << c.effect << ": " << qPrintable(result.err);
        const Result<Picture> made = LoadPictureFile(result.out.trimmed());
        ASSERT_TRUE(made.ok()) << c.effect;
        EXPECT_EQ(made->size(), c.size) << c.effect;
        c.check(bufferWith(made->pixels()));
    }
}

TEST_F(CommandLineTest, TheDefaultFrameSurroundsEveryThumbnailOfAFolder)
{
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
    EXPECT_EQ(a->size(), QSize(136, 106));
    EXPECT_EQ(b->size(), QSize(106, 136));
    EXPECT_LE(channelDistance(QColor(120, 80, 40), ReadPixel(bufferWith(a->pixels()), 60, 3)), 12);
}

TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutWorkingAndUsageErrorsExitWithTwo)
{
    const ProcessRun version = run({ QStringLiteral("--version") });
    const ProcessRun help = run({ QStringLiteral("--help") });

    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains(QStringLiteral("1.0.0")));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("path")));
    // A copy in a writable folder of its own keeps its program folder there.
    EXPECT_TRUE(help.out.contains(QStringLiteral("Program folder: ") + programFolder()))
        << qPrintable(help.out);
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
    EXPECT_FALSE(QFileInfo::exists(settingsFilePath(programFolder()))); // no start-up ran
}

TEST_F(CommandLineTest, WindowOpensOnAPathWithoutProcessingItAndRefusesAMissingOne)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(64, 48)));
    const QString missing = photos() + QStringLiteral("/nowhere");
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
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), photos());
    environment.remove(QStringLiteral("DISPLAY"));
    window.setProcessEnvironment(environment);
    window.start(executable(), { QStringLiteral("--window"), photos() + QStringLiteral("/a.jpg") });

    EXPECT_FALSE(window.waitForFinished(2000)) << qPrintable(window.readAllStandardError());
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index")));
    window.kill();
    window.waitForFinished();
}

TEST_F(CommandLineTest, SeveralPathsAreEachProcessedAsIfGivenAlone)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    addPhoto(QStringLiteral("b.jpg"), encodeJpeg(gradientImage(200, 300)));
    const QString more = photos() + QStringLiteral("/more");
    ASSERT_TRUE(QDir().mkpath(more));
    writeFile(more + QStringLiteral("/c.jpg"), encodeJpeg(gradientImage(300, 200)));

    const ProcessRun both = run({ photos() + QStringLiteral("/a.jpg"), more });

    ASSERT_EQ(both.exitCode, 0) << qPrintable(both.err);
    EXPECT_EQ(both.out,
        photos() + QStringLiteral("/index/a.jpg\n1 of 1 thumbnails saved in ") + more
            + QStringLiteral("/index\n"));
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index/b.jpg")));

    // A failing path is reported, the paths after it still run, and the
    // status says that not everything was saved.
    QDir(more + QStringLiteral("/index")).removeRecursively();
    const ProcessRun failing = run({ photos() + QStringLiteral("/gone.jpg"), more });

    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_TRUE(failing.err.contains(QStringLiteral("Image file not found: \n")));
    EXPECT_TRUE(QFileInfo::exists(more + QStringLiteral("/index/c.jpg")));

    const ProcessRun albums = run({ QStringLiteral("--album"), photos(), more });

    ASSERT_EQ(albums.exitCode, 0) << qPrintable(albums.err);
    EXPECT_EQ(albums.out,
        photos() + QStringLiteral("/index.html\n") + more + QStringLiteral("/index.html\n"));
    EXPECT_TRUE(QFileInfo::exists(photos() + QStringLiteral("/index/b.jpg")));
}

TEST_F(CommandLineTest, TheAlbumStyleIsChosenForOneRunWithoutChangingTheSavedOne)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    const QString extra = programFolder() + QStringLiteral("/Orvella-extra.ini");
    writeFile(extra, "AlbumStyle=modern\n");
    const QString page = photos() + QStringLiteral("/index.html");

    const ProcessRun saved = run({ QStringLiteral("--album"), photos() });
    const QByteArray savedPage = readFile(page);
    const ProcessRun classic
        = run({ QStringLiteral("--album"), QStringLiteral("--album-style=classic"), photos() });
    const QByteArray classicPage = readFile(page);
    writeFile(extra, "AlbumStyle=classic\n");
    QDir(photos() + QStringLiteral("/index@2x")).removeRecursively();
    const ProcessRun modern
        = run({ QStringLiteral("--album"), QStringLiteral("--album-style=MODERN"), photos() });

    ASSERT_EQ(saved.exitCode, 0) << qPrintable(saved.err);
    EXPECT_TRUE(savedPage.startsWith("<!DOCTYPE html>\n"));
    ASSERT_EQ(classic.exitCode, 0) << qPrintable(classic.err);
    EXPECT_TRUE(classicPage.startsWith("<!DOCTYPE HTML PUBLIC"));
    ASSERT_EQ(modern.exitCode, 0) << qPrintable(modern.err);
    EXPECT_TRUE(readFile(page).contains("srcset=\"index/a.jpg 120w, index@2x/a.jpg 240w\""));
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
    QFile::setPermissions(runtime,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther);
    const ProcessRun result = run({ photos() }, [&](QProcessEnvironment &environment) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("TMPDIR"), programFolder());
    });

    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QStringLiteral("1 of 1 Images processed...\n"));
}

TEST_F(CommandLineTest, ADamagedSettingsFileNeverTurnsARunAgainstThePhotographs)
{
    // Whatever the file does not supply keeps its default: thumbnails go to
    // index/ at quality 90, and the photographs stay exactly as they were.
    QByteArray garbage;
    quint32 seed = 7;
    for (int line = 0; line < 74; ++line) {
        for (int i = 0; i < 24; ++i) {
            seed = seed * 1664525u + 1013904223u;
            char byte = char(seed >> 24);
            garbage += (byte == '\r' || byte == '\n') ? char(1) : byte;
        }
        garbage += "\r\n";
    }
    const struct
    {
        const char *what;
        QByteArray text;
    } damaged[] = {
        { "empty", QByteArray() },
        { "cut after line 3", "80\r\n5\r\n120\r\n" },
        { "74 lines of binary garbage", garbage },
    };
    const QByteArray a = encodeJpeg(gradientImage(400, 300));
    const QByteArray b = encodeJpeg(gradientImage(300, 400));
    for (const auto &d : damaged) {
        QDir(photos()).removeRecursively();
        QDir().mkpath(photos());
        addPhoto(QStringLiteral("a.jpg"), a);
        addPhoto(QStringLiteral("b.jpg"), b);
        writeFile(settingsFilePath(programFolder()), d.text);

        const ProcessRun result = run({ photos() });

        EXPECT_EQ(result.exitCode, 0) << d.what << qPrintable(result.err);
        EXPECT_EQ(readFile(photos() + QStringLiteral("/a.jpg")), a) << d.what;
        EXPECT_EQ(readFile(photos() + QStringLiteral("/b.jpg")), b) << d.what;
        const Result<Picture> thumb = LoadPictureFile(photos() + QStringLiteral("/index/a.jpg"));
        ASSERT_TRUE(thumb.ok()) << d.what;
        EXPECT_EQ(thumb->size(), QSize(120, 90)) << d.what;
        // Quality 90 and above keeps full colour resolution (no subsampling).
        EXPECT_GT(readFile(photos() + QStringLiteral("/index/a.jpg")).size(), 2000) << d.what;
        EXPECT_EQ(readFile(settingsFilePath(programFolder())), d.text) << d.what; // never rewritten
    }
}

TEST_F(CommandLineTest, ABackslashInANameOnDiskIsAnOrdinaryCharacter)
{
    const QString folder = photos() + QStringLiteral("/x\\y");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/a\\b.jpg"), encodeJpeg(gradientImage(300, 200)));

    const ProcessRun image = run({ folder + QStringLiteral("/a\\b.jpg") });
    const ProcessRun whole = run({ folder });

    ASSERT_EQ(image.exitCode, 0) << qPrintable(image.err);
    EXPECT_EQ(image.out.trimmed(), folder + QStringLiteral("/index/a\\b.jpg"));
    ASSERT_EQ(whole.exitCode, 0) << qPrintable(whole.err);
    EXPECT_EQ(QDir(folder + QStringLiteral("/index")).entryList(QDir::Files),
        QStringList(QStringLiteral("a\\b.jpg")));
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/x")));
}

TEST_F(CommandLineTest, AFullDiskIsReportedAndEveryGoodFileStaysAsItWas)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(400, 300)));
    addPhoto(QStringLiteral("b.jpg"), encodeJpeg(gradientImage(300, 400)));
    const QString index = photos() + QStringLiteral("/index/");
    const QString settings = settingsFilePath(programFolder());

    // Room for nothing the program writes, from the very first start.
    m_fileSizeLimit = 256;
    const ProcessRun fresh = run({ photos() });
    EXPECT_EQ(fresh.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(settings)); // never an empty settings file
    EXPECT_TRUE(QDir(index).entryList(QDir::Files | QDir::Hidden).isEmpty());

    m_fileSizeLimit = RLIM_INFINITY;
    ASSERT_EQ(run({ QStringLiteral("--album"), photos() }).exitCode, 0);
    const QByteArray settingsText = readFile(settings);
    const QByteArray thumb = readFile(index + QStringLiteral("a.jpg"));
    const QByteArray page = readFile(photos() + QStringLiteral("/index.html"));
    m_fileSizeLimit = 512;
    ASSERT_GT(thumb.size(), qsizetype(m_fileSizeLimit));
    ASSERT_GT(page.size(), qsizetype(m_fileSizeLimit));

    addPhoto(QStringLiteral("c.jpg"), encodeJpeg(gradientImage(400, 300)));
    const ProcessRun folder = run({ photos() });
    const ProcessRun album = run({ QStringLiteral("--album"), photos() });

    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.out.trimmed(),
        QStringLiteral("0 of 3 thumbnails saved in ") + photos() + QStringLiteral("/index"));
    EXPECT_TRUE(folder.err.contains(QStringLiteral("Failed to save to JPG\nCould not write \"")
        + index + QStringLiteral("c.jpg\": File too large.\n")))
        << qPrintable(folder.err);
    EXPECT_EQ(album.exitCode, 1);
    EXPECT_TRUE(album.err.contains(QStringLiteral("The album could not be written")))
        << qPrintable(album.err);
    EXPECT_EQ(readFile(index + QStringLiteral("a.jpg")), thumb);
    EXPECT_EQ(readFile(photos() + QStringLiteral("/index.html")), page);
    EXPECT_EQ(readFile(settings), settingsText);
    EXPECT_EQ(QDir(index).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({ "a.jpg", "b.jpg" }));
}

TEST_F(CommandLineTest, AnImageBeyondTheSizeLimitIsRefusedAndTheOthersAreMade)
{
    addPhoto(QStringLiteral("small.jpg"), encodeJpeg(gradientImage(300, 200)));
    addPhoto(QStringLiteral("large.bmp"), encodeWithQt(gradientImage(1200, 900), "bmp"));

    const ProcessRun result = run({ QStringLiteral("--max-megapixels=0.5"), photos() });

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Image file could not be read: \n") + photos()
        + QStringLiteral("/large.bmp\nThe image declares 1200 × 900 pixels (1.1 megapixels), "
                         "more than the limit of 0.5 megapixels.\n")))
        << qPrintable(result.err);
    EXPECT_EQ(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files),
        QStringList({ "small.jpg" }));
    EXPECT_EQ(run({ photos() }).exitCode, 0); // the limit was for that run only
}

TEST_F(CommandLineTest, ImagesThatShareAThumbnailNameAreToldAndCountedOnce)
{
    addPhoto(QStringLiteral("good.jpg"), encodeJpeg(gradientImage(300, 200)));
    addPhoto(QStringLiteral("good.bmp"), encodeWithQt(gradientImage(200, 300), "bmp"));
    addPhoto(QStringLiteral("good.gif"), makeGif(50, 40, Qt::red, Qt::blue, false));
    addPhoto(QStringLiteral("other.jpg"), encodeJpeg(gradientImage(300, 200)));
    const QString empty = photos() + QStringLiteral("/empty");
    ASSERT_TRUE(QDir().mkpath(empty));

    const ProcessRun shared = run({ photos() });
    const ProcessRun none = run({ empty });

    EXPECT_EQ(shared.exitCode, 0) << qPrintable(shared.err);
    const QString index = photos() + QStringLiteral("/index");
    EXPECT_TRUE(shared.err.contains(QStringLiteral("\"good.bmp\", \"good.gif\" and \"good.jpg\" "
                                                   "become ")
        + index + QStringLiteral("/good.jpg")))
        << qPrintable(shared.err);
    EXPECT_EQ(shared.err.count(QStringLiteral("become ")), 1);
    EXPECT_EQ(shared.out.trimmed(), QStringLiteral("2 of 2 thumbnails saved in ") + index);
    EXPECT_EQ(
        QDir(index).entryList(QDir::Files, QDir::Name), QStringList({ "good.jpg", "other.jpg" }));
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty()) << qPrintable(none.out);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No images"))) << qPrintable(none.err);
}

TEST_F(CommandLineTest, ANameThatIsNoTextIsNamedAndCountedNeverSkippedInSilence)
{
    addPhoto(QStringLiteral("good.jpg"), encodeJpeg(gradientImage(300, 200)));
    // "café.jpg" as Latin-1 bytes, as old disks and archives hold it.
    const QByteArray latin1 = QFile::encodeName(photos()) + "/caf\xe9.jpg";
    const QByteArray jpeg = encodeJpeg(gradientImage(300, 200));
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, jpeg.constData(), size_t(jpeg.size())), jpeg.size());
    ::close(fd);

    const ProcessRun folder = run({ photos() });
    // The name itself as an argument: only a shell can hand over its bytes.
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"),
            QStringLiteral("exec \"$0\" \"$(printf '%s/caf\\351.jpg' \"$1\")\""), executable(),
            photos() });
    ASSERT_TRUE(shell.waitForFinished(60000));
    const QString directErr = QString::fromLocal8Bit(shell.readAllStandardError());

    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.contains(QStringLiteral("caf\\xE9.jpg"))) << qPrintable(folder.err);
    EXPECT_TRUE(QFileInfo::exists(photos() + QStringLiteral("/index/good.jpg")));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(directErr.contains(QStringLiteral("caf\\xE9.jpg"))) << qPrintable(directErr);
    EXPECT_FALSE(directErr.contains(QStringLiteral("not found"))) << qPrintable(directErr);
}

TEST_F(CommandLineTest, AllFormatsTakesTheOtherKindsForOneRunAndNamesTheirThumbnailsJpg)
{
    addPhoto(QStringLiteral("scan.PNG"), encodeWithQt(gradientImage(300, 200), "png"));
    addPhoto(QStringLiteral("phone.heic"), encodeHeif(gradientImage(160, 120), HeifKind::Heic));
    addPhoto(QStringLiteral("camera.jpeg"), encodeJpeg(gradientImage(300, 200)));
    const QString index = photos() + QStringLiteral("/index");

    const ProcessRun off = run({ photos() });
    const ProcessRun on = run({ QStringLiteral("--all-formats"), photos() });
    const ProcessRun offAgain = run({ photos() });

    EXPECT_EQ(off.exitCode, 0);
    EXPECT_TRUE(
        off.err.contains(QStringLiteral("No images (*.jpg, *.bmp, *.gif) in %1\n").arg(photos())))
        << qPrintable(off.err);
    EXPECT_EQ(on.exitCode, 0) << qPrintable(on.err);
    EXPECT_EQ(QDir(index).entryList(QDir::Files, QDir::Name),
        QStringList({ "camera.jpg", "phone.jpg", "scan.jpg" }));
    EXPECT_EQ(offAgain.err, off.err); // the switch was for that run only
}
