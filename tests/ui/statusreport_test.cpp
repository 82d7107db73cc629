// The status bar's second panel says what the last command did (a save, a
// folder run whole, stopped or with failures) and, while idle, the current
// image's facts; the first panel keeps its "Ready".
#include "album/album.h"
#include "jobs/folderprocessing.h"
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/statusreport.h"
#include "ui/windowhost.h"
#include "ui/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orvella;

// Checks the status texts twice over: first the functions that word them, fed with made-up
// results, then a real window after real commands. In the window tests photos are written to fresh
// folders, runJob starts a command and returns once its job has ended, and report reads what the
// panel says. Counts and paths in that text are compared with the files on disk, so a text that
// promises more than was done fails. The watch for message boxes is shared by all tests and keeps
// a box from holding up a run.
class StatusReportTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Writes p00.jpg, p01.jpg and so on, each three quarters as high as it is wide: 320 gives 320
    // × 240. The padded number keeps the order of names the order of numbers, so a p03.jpg added
    // later follows three good photos.
    void addPhotos(int count, int width = 320)
    {
        for (int i = 0; i < count; ++i) {
            Testing::writeFile(
                photoFolder() + QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                Testing::encodeJpeg(Testing::gradientImage(width, width * 3 / 4)));
        }
    }

    static QString report(MainWindow &window) { return window.statusReport()->fullText(); }

    static QString readFileText(const QString &path)
    {
        return QString::fromUtf8(Testing::readFile(path));
    }

    // Runs a command that starts a job and waits for its end.
    static void runJob(MainWindow &window, Command command)
    {
        // The spy must exist before the command runs, or a signal sent during run itself would be
        // missed. It is new for each call, so one signal is the right count even for the second
        // job of a window.
        QSignalSpy finished(&window, &MainWindow::jobFinished);
        window.run(command);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 1; }, 30000));
    }

    Testing::MessageBoxWatch m_boxes; // answers every message box the window opens

private Q_SLOTS:
    // Fixes the decimal point and the number format, so that the expected texts do not depend on
    // the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() { renewFolders(); }

    void outcomesAreWordedForWhatHappened()
    {
        const auto summary = [](int total, int saved, int notRead, int notSaved, bool stopped) {
            FolderRunSummary s;
            // One output for each image. The published tree further down breaks this on purpose by
            // saving more pictures than there are photos.
            s.total = s.outputs = total;
            s.saved = saved;
            s.notRead = notRead;
            s.notSaved = notSaved;
            s.stopped = stopped;
            return s;
        };
        FolderRunSummary failed = summary(10, 4, 0, 0, false);
        failed.failed = true;
        FolderRunSummary untextual = summary(3, 3, 0, 0, false);
        // All three were saved, yet these two are reported as not read, so the numbers in the text
        // can add up to more than the total.
        untextual.untextual = 2;
        const struct
        {
            FolderRunSummary summary;
            const char *expected;
        } cases[] = {
            { summary(150, 150, 0, 0, false), "150 thumbnails saved in /p/index/" },
            { summary(1, 1, 0, 0, false), "1 thumbnail saved in /p/index/" },
            { summary(150, 50, 0, 0, true), "Stopped: 50 of 150 saved" },
            { summary(150, 148, 2, 0, false), "148 saved, 2 could not be read" },
            { summary(150, 147, 2, 1, false),
                "147 saved, 2 could not be read, 1 could not be saved" },
            { untextual, "3 saved, 2 could not be read" },
            { failed, "Ended by an error: 4 of 10 saved" },
            { summary(0, 0, 0, 0, false), "No images to process" },
        };

        // Only a run that saved everything names the folder; the other texts give counts instead,
        // and an empty run has a sentence of its own.
        for (const auto &c : cases)
            QCOMPARE(
                folderRunReport(c.summary, QStringLiteral("/p/index/")), QLatin1String(c.expected));
        QCOMPARE(
            savedReport(QStringLiteral("/p/index/x.jpg")), QStringLiteral("Saved /p/index/x.jpg"));
        // Sizes use decimal units: 2412345 bytes are 2.4 MB, where units of 1024 would give 2.3.
        QCOMPARE(imageReport(QStringLiteral("x.jpg"), QSize(4000, 3000), 2'412'345, QSize(120, 90)),
            QStringLiteral("x.jpg: 4000 × 3000 pixels, 2.4 MB; thumbnail 120 × 90"));
        AlbumResult album;
        album.written = true;
        album.pagePath = QStringLiteral("/p/index.html");
        album.thumbnailsMade = true;
        album.thumbnails = summary(5, 4, 1, 0, false);
        // With only thumbnails made, their report follows as a sentence of its own, with the same
        // counts a folder run would give.
        QCOMPARE(albumReport(album),
            QStringLiteral(
                "Album saved as /p/index.html. Thumbnails: 4 saved, 1 could not be read"));
        // A published tree counts photos, not the several pictures of each.
        album.published = true;
        album.tree.photosMade = true;
        // Five photos, 16 saved pictures and one photo not read: the text must say 5 - 1 = 4
        // photos made, not 16.
        album.tree.photos = summary(5, 16, 1, 0, false);
        // Photos already up to date are counted outside the total of 5, so they do not reduce the
        // 4 made.
        album.tree.photosKept = 7;
        album.tree.pagesWritten = 3;
        QCOMPARE(albumReport(album),
            QStringLiteral("Album saved as /p/index.html (3 pages written): 4 photos made, 7 up "
                           "to date, 1 could not be read"));
    }

    void idleShowsTheCurrentImageAndASaveSaysWhereItWent()
    {
        addPhotos(2);
        auto window = startWindow();
        // The encoded size is not known beforehand, so the expected text takes it from the file,
        // in the decimal units the report uses.
        const QString size = QLocale().formattedDataSize(
            QFileInfo(photoFolder() + QStringLiteral("p00.jpg")).size(), 1,
            QLocale::DataSizeSIFormat);

        // Retried, because the image's facts may arrive only some time after the window has
        // opened.
        QTRY_COMPARE(report(*window),
            QStringLiteral("p00.jpg: 320 × 240 pixels, %1; thumbnail 120 × 90").arg(size));

        runJob(*window, Command::Save);

        QCOMPARE(report(*window),
            QStringLiteral("Saved ") + photoFolder() + QStringLiteral("index/p00.jpg"));
        // The outcome goes to the second panel alone; the first must not change with it.
        QCOMPARE(window->statusText(), QStringLiteral("Ready"));
        QCOMPARE(window->statusReport()->toolTip(), report(*window));

        // Choosing another image: the save is no longer news.
        window->imageBrowser()->chooseImage(QStringLiteral("p01.jpg"));

        // Retried until the facts of the new image have replaced the report of the save. Only the
        // beginning is compared, which leaves out the file size.
        QTRY_VERIFY2(report(*window).startsWith(QStringLiteral("p01.jpg: 320 × 240 pixels")),
            qPrintable(report(*window)));
    }

    void aFolderRunSaysHowItEnded()
    {
        addPhotos(3);
        // Sorts after p00 to p02 and cannot be decoded, so the run has four files and one failure.
        // The box it raises is answered by m_boxes.
        Testing::writeFile(photoFolder() + QStringLiteral("p03.jpg"), "no picture");
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);

        runJob(*window, Command::ProcessFolder);

        QCOMPARE(report(*window), QStringLiteral("3 saved, 1 could not be read"));
        QCOMPARE(window->statusText(), QStringLiteral("Ready"));

        QFile::remove(photoFolder() + QStringLiteral("p03.jpg"));
        // Makes the browser notice that the file is gone; the next run must count three images,
        // not four.
        window->imageBrowser()->checkFolder();
        runJob(*window, Command::ProcessFolder);

        // The thumbnails of the first run are still there, yet all three count as saved again.
        QCOMPARE(report(*window),
            QStringLiteral("3 thumbnails saved in ") + photoFolder() + QStringLiteral("index/"));
    }

    void theFolderTreeAlbumPublishesEveryFolderBelowAndCountsPhotos()
    {
        addPhotos(2);
        // One photo in a folder below makes two folders and three photos in all, which are the 2
        // pages and 3 photos reported.
        QDir().mkpath(photoFolder() + QStringLiteral("summer"));
        Testing::writeFile(photoFolder() + QStringLiteral("summer/s.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(320, 240)));
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        const QString page = photoFolder() + QStringLiteral("index.html");

        runJob(*window, Command::AlbumTree);

        QVERIFY(QFileInfo(photoFolder() + QStringLiteral("summer/index.html")).isFile());
        // The page of the upper folder must also link to the one below it.
        QVERIFY(readFileText(page).contains(QStringLiteral("summer/index.html")));
        QCOMPARE(report(*window),
            QStringLiteral("Album saved as %1 (2 pages written): 3 photos made").arg(page));

        // Again with nothing changed: nothing is made, nothing written.
        runJob(*window, Command::AlbumTree);

        QCOMPARE(report(*window),
            QStringLiteral("Album saved as %1 (0 pages written): 0 photos made, 3 up to date")
                .arg(page));
        // The plain album command keeps to the folder itself.
        QFile::remove(photoFolder() + QStringLiteral("summer/index.html"));
        // The lower page was removed just before, so its absence afterwards proves that this
        // command did not go into the folder.
        runJob(*window, Command::Album);
        QVERIFY(!QFileInfo::exists(photoFolder() + QStringLiteral("summer/index.html")));
    }

    // A folder of folders (a library root, a year) makes no image current;
    // the folder commands still act on it, not on the last image's folder.
    void theFolderCommandsActOnTheFolderShownEvenWithoutAnImage()
    {
        // This photo becomes the current image first, so there is a wrong folder the commands
        // could fall back to.
        addPhotos(1);
        const QString library = path(QStringLiteral("library/"));
        QDir().mkpath(library + QStringLiteral("2020"));
        Testing::writeFile(library + QStringLiteral("2020/a.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(320, 240)));
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        // The library holds only the folder 2020 and no image of its own.
        QVERIFY(window->imageBrowser()->setFolder(library));

        runJob(*window, Command::AlbumTree);
        // Even with no image to process directly in the library, the job must end with its signal,
        // or runJob fails.
        runJob(*window, Command::ProcessFolder);

        QVERIFY(QFileInfo(library + QStringLiteral("index.html")).isFile());
        QVERIFY(QFileInfo(library + QStringLiteral("2020/index.html")).isFile());
        // Neither the album page nor the thumbnail folder may turn up beside the image that was
        // current before.
        QVERIFY(!QFileInfo::exists(photoFolder() + QStringLiteral("index.html")));
        QVERIFY(!QFileInfo::exists(photoFolder() + QStringLiteral("index")));
    }

    // The program folder holds frames and settings: no folder command and no
    // Save writes a page or a thumbnail there (it would become a frame).
    void nothingIsWrittenIntoTheProgramFolder()
    {
        const QString frames = programFolder() + QStringLiteral("/Frames/Modern/Lace/");
        Testing::makeFrameFolder(frames);
        auto window = startWindow();
        QVERIFY(window->imageBrowser()->setFolder(frames));

        for (Command command : { Command::AlbumTree, Command::Album, Command::ProcessFolder }) {
            // Cleared for each command, so that every one of the three has to open its own box.
            m_boxes.boxes.clear();
            // Called directly and not through runJob: the command is refused, so no job starts and
            // no end would be signalled.
            window->run(command);

            QTRY_COMPARE(m_boxes.boxes.size(), 1);
            QVERIFY2(m_boxes.texts()[0].contains(QStringLiteral("Orvella's own folder")),
                qPrintable(m_boxes.texts()[0]));
            QVERIFY(!window->jobRunning());
        }
        // Looked at after all three commands, when neither thumbnails nor a page may have been
        // left among the frames.
        QVERIFY(!QFileInfo::exists(frames + QStringLiteral("index")));
        QVERIFY(!QFileInfo::exists(frames + QStringLiteral("index.html")));
    }

    void aStoppedRunSaysHowFarItGot()
    {
        // Thirty photos of 800 × 600 give the run enough work for the stop to arrive before its
        // end.
        addPhotos(30, 800);
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        QAction *stop = window->buttonAction(QStringLiteral("DoStop"));
        // Has to be arranged before runJob, which returns only when the run is over.
        Testing::whenRunReaches(*window, 1, [stop] { stop->trigger(); });

        runJob(*window, Command::ProcessFolder);

        // How many are finished when the stop takes effect varies with timing, so the number is
        // read from the folder and only its limits are fixed. With 5 files there, the report must
        // say 5 of 30.
        const int saved
            = int(QDir(photoFolder() + QStringLiteral("index")).entryList(QDir::Files).size());
        QVERIFY(saved >= 2 && saved < 30);
        QCOMPARE(report(*window), QStringLiteral("Stopped: %1 of 30 saved").arg(saved));
    }
};

ORVELLA_WINDOW_TEST(StatusReportTest)
#include "statusreport_test.moc"
