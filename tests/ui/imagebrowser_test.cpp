// The image browser through the window, offscreen: whatever selects an entry
// of the file list makes that image current; folders that Save makes, or that
// come and go, are listed; a place that cannot be opened is named as it is.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/folderlist.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

using namespace Orvella;

// Each test writes its photos first, then starts a window on them and waits for the first preview
// before it acts. What follows at once, such as the selection or the current file, is compared
// directly, while previews, jobs and message boxes are polled because they arrive through the
// event loop.
class ImageBrowserTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // Each photo has a shape of its own, so the preview tells which was loaded.
    void addPhoto(const QString &name, int width, int height)
    {
        Testing::writeFile(photos() + QLatin1Char('/') + name,
            Testing::encodeJpeg(Testing::gradientImage(width, height)));
    }

    // The list is found by its object name; findChild() gives null when no child has it.
    static QListWidget *fileList(MainWindow &window)
    {
        return window.findChild<QListWidget *>(QStringLiteral("File1"));
    }

    static QStringList folderEntries(MainWindow &window)
    {
        QStringList names;
        auto *list = window.findChild<QTreeWidget *>(QStringLiteral("Dir1"));
        // The iterator walks the whole tree, parents as well as subfolders, so the tests ask only
        // whether a name is contained.
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            names << (*it)->text(0);
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The place list starts at the home folder: one of the test's own.
        qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    }

    // HOME stays as initTestCase() set it, so the folder it names is asked for again before each
    // test.
    void init() { renewFolders({ QStringLiteral("home") }); }

    void keysAndTypingSelectAnImageAndMakeItCurrent()
    {
        // The longer side becomes 120 and the other keeps the ratio: 240 * 120 / 320 = 90. The
        // four shapes give four different previews.
        addPhoto(QStringLiteral("apple.jpg"), 320, 240); // thumbnail 120 x 90
        addPhoto(QStringLiteral("berry.jpg"), 240, 320); // 90 x 120
        addPhoto(QStringLiteral("cherry.jpg"), 300, 300); // 120 x 120
        addPhoto(QStringLiteral("date.jpg"), 400, 100); // 120 x 30
        auto window = startWindow();
        // The first image must have arrived before a key is pressed, or its preview could be taken
        // for the result of the key.
        QTRY_COMPARE(window->workSpace()->pictureGeometry().size(), QSize(120, 90));
        QListWidget *files = fileList(*window);
        auto *currentBox = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // The order matters, since each case starts from the selection the last one left: Down
        // goes from apple to berry, End to date, Home back to apple, and "ch" to cherry.
        const struct
        {
            const char *what;
            std::function<void()> press;
            QString file;
            QSize preview;
        } cases[] = {
            { "Down", [&] { QTest::keyClick(files, Qt::Key_Down); }, "berry.jpg", { 90, 120 } },
            { "End", [&] { QTest::keyClick(files, Qt::Key_End); }, "date.jpg", { 120, 30 } },
            { "Home", [&] { QTest::keyClick(files, Qt::Key_Home); }, "apple.jpg", { 120, 90 } },
            { "typing", [&] { QTest::keyClicks(files, QStringLiteral("ch")); }, "cherry.jpg",
                { 120, 120 } },
        };
        for (const auto &c : cases) {
            c.press();

            QVERIFY2(files->currentItem()->text() == c.file, c.what);
            QCOMPARE(window->currentFile(), c.file);
            QCOMPARE(currentBox->text(), c.file);
            // Loading ends later than the selection, so only the preview is waited for.
            QTRY_COMPARE(window->workSpace()->pictureGeometry().size(), c.preview);
        }

        // The commands work on the image the list shows selected.
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        // Cherry is the image selected last, so it must be the only file that Save makes.
        window->menuAction(Command::Save)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files),
            QStringList { QStringLiteral("cherry.jpg") });
    }

    void aClickSelectsOnceAndAClickOnTheSelectedImageLoadsItAgain()
    {
        addPhoto(QStringLiteral("a.jpg"), 320, 240);
        addPhoto(QStringLiteral("b.jpg"), 240, 320);
        auto window = startWindow();
        QTRY_COMPARE(window->workSpace()->pictureGeometry().size(), QSize(120, 90));
        QListWidget *files = fileList(*window);
        // Created after the first preview, so it counts only the loads that the clicks cause.
        QSignalSpy shown(window.get(), &MainWindow::pictureShown);
        const auto click = [&](int row) {
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                files->visualItemRect(files->item(row)).center());
        };

        click(1);
        QTRY_COMPARE(window->workSpace()->pictureGeometry().size(), QSize(90, 120));
        QTest::qWait(100); // a second load would have ended by now
        QCOMPARE(shown.size(), 1);
        QCOMPARE(window->currentFile(), QStringLiteral("b.jpg"));

        // The row is selected already and the selection does not change, so a second picture can
        // come only from the click itself.
        click(1);
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(window->currentFile(), QStringLiteral("b.jpg"));
    }

    void aFolderMadeBySaveIsListedAndTheWatchSeesFoldersComeAndGo()
    {
        addPhoto(QStringLiteral("a.jpg"), 320, 240);
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        QVERIFY(!folderEntries(*window).contains(QStringLiteral("index")));

        window->menuAction(Command::Save)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);

        // checkFolder() has not been called yet: the new folder must be listed by the time the job
        // reports its end.
        QVERIFY(folderEntries(*window).contains(QStringLiteral("index")));

        ImageBrowser *browser = window->imageBrowser();
        QVERIFY(QDir(photos()).mkdir(QStringLiteral("Later")));
        // checkFolder() tells whether the listing changed. It is called directly, so the test does
        // not depend on when the watch looks next.
        QVERIFY(browser->checkFolder());
        QVERIFY(folderEntries(*window).contains(QStringLiteral("Later")));
        QVERIFY(QDir(photos()).rmdir(QStringLiteral("Later")));
        QVERIFY(browser->checkFolder());
        QVERIFY(!folderEntries(*window).contains(QStringLiteral("Later")));
        QVERIFY(!browser->checkFolder()); // nothing changed since
        QCOMPARE(window->currentFile(), QStringLiteral("a.jpg"));
    }

    void aShownFolderThatCanNoLongerBeReadIsToldOnce()
    {
        addPhoto(QStringLiteral("a.jpg"), 320, 240);
        auto window = startWindow();
        QTRY_VERIFY(window->workSpace()->pictureGeometry().width() > 0);
        ImageBrowser *browser = window->imageBrowser();
        // The watch presses OK in each box; an unanswered modal box would hold up the test.
        Testing::MessageBoxWatch boxes(Testing::MessageBoxWatch::pressing(QMessageBox::Ok));
        const QString shown = browser->folder();
        const QString away = path(QStringLiteral("away"));

        // Renamed and not deleted, so the same folder with its photo can come back later.
        QVERIFY(QDir().rename(photos(), away));
        // Three looks at the missing folder must give one box, not three, and none of them counts
        // as a change.
        for (int turn = 0; turn < 3; ++turn)
            QVERIFY(!browser->checkFolder());
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.texts().first(),
            QStringLiteral("The folder can no longer be read:\n%1\nNo such file or directory")
                .arg(shown));
        // The names read last stay listed while the folder is away.
        QCOMPARE(browser->imageNames(), QStringList { QStringLiteral("a.jpg") });

        // Readable again: the watch goes on, and a later loss is told again.
        QVERIFY(QDir().rename(away, photos()));
        // This look between the two renames is needed: it finds the folder readable again, so the
        // next loss is a new one. The content is the same as before, hence false.
        QVERIFY(!browser->checkFolder());
        QVERIFY(QDir().rename(photos(), away));
        QVERIFY(!browser->checkFolder());
        QTRY_COMPARE(boxes.boxes.size(), 2);
    }

    void anUnreachablePlaceIsNamedAsItIsWithTheSystemsReason()
    {
        auto window = startWindow();
        auto *places = window->findChild<PlacesBox *>(QStringLiteral("Drive1"));
        const QString gone = path(QStringLiteral("Media/Disk"));
        Testing::MessageBoxWatch boxes(Testing::MessageBoxWatch::pressing(QMessageBox::Ok));

        // Emitted as if a place had been chosen. The path serves as both arguments, so the message
        // can be compared with it whichever of them it shows.
        Q_EMIT places->placeRequested(gone, gone);

        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.texts().first(),
            QStringLiteral("Error accessing %1 drive:\nNo such file or directory").arg(gone));
        // After the failed request the browser stands at the folder HOME names, given with its
        // closing slash.
        QCOMPARE(window->imageBrowser()->folder(), path(QStringLiteral("home/")));
    }
};

ORVELLA_WINDOW_TEST(ImageBrowserTest)
#include "imagebrowser_test.moc"
