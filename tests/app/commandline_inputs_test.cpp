// The real executable with what goes wrong around it: a damaged settings
// file, names that are odd or collide, a full disk, an image beyond the size
// limit, and the other image formats.
#include "app/commandlinefixture.h"
#include "common/settingsfile.h"
#include "imaging/imageloader.h"
#include "support/formatfixtures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvella;
using namespace Orvella::Testing;

// Starts the built program as a child process on folders where something is amiss, then judges it
// by its exit status, its two output streams and the files left on disk. A test lays out
// photographs and, where it matters, a settings file, calls run() with the arguments and compares.
// Runs within one test share the same folders, so what an earlier run wrote is there for the next,
// and their order is part of the test. Status 0 means that nothing failed, 1 that an image, path
// or file could not be dealt with. Results go to standard output, messages to standard error.
TEST_F(CommandLineTest, ADamagedSettingsFileNeverTurnsARunAgainstThePhotographs)
{
    // Whatever the file does not supply keeps its default: thumbnails go to
    // index/ at quality 90, and the photographs stay exactly as they were.
    QByteArray garbage;
    // A fixed seed gives the same bytes on each run of the test, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition: the first step gives 1025555898, whose
    // top byte is 61, the character '='.
    quint32 seed = 7;
    for (int line = 0; line < 74; ++line) {
        for (int i = 0; i < 24; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after very
            // short periods.
            char byte = char(seed >> 24);
            // A line break among the random bytes would split a row, so it becomes byte 1. The
            // text then has exactly 74 line ends, the ones appended below, and 74 × 26 = 1924
            // bytes.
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
        // Both folders of the case before go, photographs and index/ alike. An index/a.jpg left
        // over would satisfy the checks below even if this run made nothing.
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

// A backslash is a legal character in a Unix file name, while the program's settings use it as a
// separator. The names here are x\y and a\b.jpg; the doubling belongs to the C++ literals.
TEST_F(CommandLineTest, ABackslashInANameOnDiskIsAnOrdinaryCharacter)
{
    const QString folder = photos() + QStringLiteral("/x\\y");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/a\\b.jpg"), encodeJpeg(gradientImage(300, 200)));

    // The same image is reached by two routes, named directly and found by listing its folder, as
    // a name could be converted on one of them and not on the other.
    const ProcessRun image = run({ folder + QStringLiteral("/a\\b.jpg") });
    const ProcessRun whole = run({ folder });

    ASSERT_EQ(image.exitCode, 0) << qPrintable(image.err);
    EXPECT_EQ(image.out.trimmed(), folder + QStringLiteral("/index/a\\b.jpg"));
    ASSERT_EQ(whole.exitCode, 0) << qPrintable(whole.err);
    // A single entry after two runs shows that both routes arrived at the same thumbnail name.
    EXPECT_EQ(QDir(folder + QStringLiteral("/index")).entryList(QDir::Files),
        QStringList(QStringLiteral("a\\b.jpg")));
    // Had the backslash been read as a separator when the output folder was created, a folder x
    // with y inside it would have appeared here.
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/x")));
}

// A full disk is imitated by a limit on the size of a file, held in m_fileSizeLimit and set before
// the runs it is meant for. Writing past it fails with the system's "File too large", which is why
// that text is expected below.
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
    // Hidden files are listed too, so a temporary file left by a failed write would show. A folder
    // that does not exist gives an empty list, so the check holds whether or not index/ was
    // created.
    EXPECT_TRUE(QDir(index).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The limit is lifted to make a good set of files, whose bytes are kept for comparison after
    // the failing runs.
    m_fileSizeLimit = RLIM_INFINITY;
    ASSERT_EQ(run({ QStringLiteral("--album"), photos() }).exitCode, 0);
    const QByteArray settingsText = readFile(settings);
    const QByteArray thumb = readFile(index + QStringLiteral("a.jpg"));
    const QByteArray page = readFile(photos() + QStringLiteral("/index.html"));
    m_fileSizeLimit = 512;
    // These two guard the premise: a thumbnail or page of 512 bytes or less could be written
    // despite the limit, and the test would then prove nothing.
    ASSERT_GT(thumb.size(), qsizetype(m_fileSizeLimit));
    ASSERT_GT(page.size(), qsizetype(m_fileSizeLimit));

    addPhoto(QStringLiteral("c.jpg"), encodeJpeg(gradientImage(400, 300)));
    const ProcessRun folder = run({ photos() });
    const ProcessRun album = run({ QStringLiteral("--album"), photos() });

    EXPECT_EQ(folder.exitCode, 1);
    // The thumbnails of a.jpg and b.jpg exist already, but writing them anew fails as well, so
    // they count as not saved, like c.jpg.
    EXPECT_EQ(folder.out.trimmed(),
        QStringLiteral("0 of 3 thumbnails saved in ") + photos() + QStringLiteral("/index"));
    EXPECT_TRUE(folder.err.contains(QStringLiteral("Failed to save to JPG\nCould not write \"")
        + index + QStringLiteral("c.jpg\": File too large.\n")))
        << qPrintable(folder.err);
    EXPECT_EQ(album.exitCode, 1);
    EXPECT_TRUE(album.err.contains(QStringLiteral("The album could not be written")))
        << qPrintable(album.err);
    // The old bytes must survive the failed attempt. A writer that emptied its target before
    // filling it would lose them here.
    EXPECT_EQ(readFile(index + QStringLiteral("a.jpg")), thumb);
    EXPECT_EQ(readFile(photos() + QStringLiteral("/index.html")), page);
    EXPECT_EQ(readFile(settings), settingsText);
    EXPECT_EQ(QDir(index).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({ "a.jpg", "b.jpg" }));
}

// 1200 × 900 is 1,080,000 pixels, shown as 1.1 megapixels and over the limit of 0.5; 300 × 200 is
// 0.06 megapixels and passes.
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

// A thumbnail's name is the image's name with its extension replaced by .jpg, so three of these
// four images aim at index/good.jpg.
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
    // Four images but two file names: the totals count thumbnails, not the images that share them.
    EXPECT_EQ(shared.out.trimmed(), QStringLiteral("2 of 2 thumbnails saved in ") + index);
    EXPECT_EQ(
        QDir(index).entryList(QDir::Files, QDir::Name), QStringList({ "good.jpg", "other.jpg" }));
    // A folder without images is no failure. The status stays 0, and the note goes to standard
    // error so that standard output stays empty.
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty()) << qPrintable(none.out);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No images"))) << qPrintable(none.err);
}

TEST_F(CommandLineTest, AnImageOfASharedNameThatFailsIsCountedAndItsFileTrulyTold)
{
    const QByteArray jpeg = encodeJpeg(gradientImage(300, 200));
    addPhoto(QStringLiteral("same.bmp"), encodeWithQt(gradientImage(200, 300), "bmp"));
    // Half of the file still begins like a JPEG but lacks the rest of its data, so the failure
    // comes from reading it, not from its name or kind.
    addPhoto(QStringLiteral("same.jpg"), jpeg.left(jpeg.size() / 2));

    const ProcessRun result = run({ photos() });

    const QString index = photos() + QStringLiteral("/index");
    EXPECT_EQ(result.exitCode, 1);
    // The shared file was made from same.bmp, hence 1 of 1. The failed same.jpg is counted apart,
    // and it alone turns the status to 1.
    EXPECT_EQ(result.out.trimmed(),
        QStringLiteral("1 of 1 thumbnails saved in %1; 1 image could not be made").arg(index));
    EXPECT_TRUE(result.err.contains(QStringLiteral("Image file could not be read: \n") + photos()
        + QStringLiteral("/same.jpg")))
        << qPrintable(result.err);
    // The file holds what the messages say it holds.
    EXPECT_TRUE(result.err.contains(
        index + QStringLiteral("/same.jpg keeps the thumbnail of \"same.bmp\".\n")))
        << qPrintable(result.err);
    const Result<Picture> made = LoadPictureFile(index + QStringLiteral("/same.jpg"));
    ASSERT_TRUE(made.ok());
    // The size tells which image the file came from: 200 × 300 gives 80 × 120, whereas same.jpg at
    // 300 × 200 would have given 120 × 80.
    EXPECT_EQ(made->size(), QSize(80, 120));
}

// Opening a pipe for reading normally blocks until someone writes to it, so the kind of file has
// to be known before it is opened, or the run would hang.
TEST_F(CommandLineTest, APipeOrALinkLoopNamedLikeAnImageIsToldAndCounted)
{
    addPhoto(QStringLiteral("a.jpg"), encodeJpeg(gradientImage(300, 200)));
    const QString pipe = photos() + QStringLiteral("/x.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString loop = photos() + QStringLiteral("/loop.jpg");
    // The link points to its own name, so following it cannot end, and the system gives up with
    // the error whose text is expected below.
    ASSERT_TRUE(QFile::link(QStringLiteral("loop.jpg"), loop));

    const ProcessRun folder = run({ photos() });
    const ProcessRun one = run({ pipe, loop });

    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.out.trimmed(),
        QStringLiteral("1 of 3 thumbnails saved in ") + photos() + QStringLiteral("/index"));
    for (const ProcessRun &r : { folder, one }) {
        EXPECT_TRUE(r.err.contains(QStringLiteral("Image file could not be read: \n") + pipe
            + QStringLiteral("\nIt is a named pipe, not a regular file.\n")))
            << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Image file could not be read: \n") + loop
            + QStringLiteral("\nToo many levels of symbolic links\n")))
            << qPrintable(r.err);
    }
    EXPECT_EQ(one.exitCode, 1);
}

TEST_F(CommandLineTest, ANameThatIsNoTextIsNamedAndCountedNeverSkippedInSilence)
{
    addPhoto(QStringLiteral("good.jpg"), encodeJpeg(gradientImage(300, 200)));
    // "café.jpg" as Latin-1 bytes, as old disks and archives hold it.
    const QByteArray latin1 = QFile::encodeName(photos()) + "/caf\xe9.jpg";
    const QByteArray jpeg = encodeJpeg(gradientImage(300, 200));
    // The system call takes the bytes as they are. A QString would be encoded anew, and the lone
    // byte 0xE9 before a full stop is not valid UTF-8.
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
    // In the script $0 is the program and $1 the folder. printf turns octal 351 into the byte
    // 0xE9, and exec puts the program in the shell's place, so the exit code read below is the
    // program's own.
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
    // None of the three matches the default patterns, not even camera.jpeg, which is a JPEG but
    // does not end in .jpg. The first run therefore finds nothing.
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
    // Equal messages before and after show that the run between them stored no wider choice of
    // formats.
    EXPECT_EQ(offAgain.err, off.err); // the switch was for that run only
}
