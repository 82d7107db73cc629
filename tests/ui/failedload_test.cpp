// An image that cannot be loaded leaves no picture behind that could be saved
// under its name.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/statusreport.h"
#include "ui/workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orvella;

// Both tests run a real main window on a photo folder with broken images. They differ in who chose
// the image: a choice made by the user is answered with a message box, one made by the window
// itself is not.
class FailedLoadTest : public Testing::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { renewFolders(); }

    void afterAFailedLoadNothingIsCurrentAndNothingIsSaved()
    {
        const QByteArray jpeg = Testing::encodeJpeg(Testing::gradientImage(400, 300));
        const struct
        {
            // Two ways to fail: the first file has no image data at all, while the second begins
            // as a proper JPEG and breaks off after a third of its bytes, so a decoder may get
            // well into it before failing.
            const char *name;
            QByteArray bytes;
        } broken[] = {
            { "text.jpg", "this is no picture" },
            { "cut.jpg", jpeg.left(jpeg.size() / 3) },
        };
        Testing::writeFile(photoFolder() + QStringLiteral("good.jpg"), jpeg);
        for (const auto &b : broken)
            Testing::writeFile(photoFolder() + QLatin1String(b.name), b.bytes);
        // Created before the window so that it is already watching during start-up and outlives
        // the window.
        Testing::MessageBoxWatch boxes;
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        QSignalSpy shown(&window, &MainWindow::pictureShown);

        for (const auto &b : broken) {
            // A good picture is loaded first in each round. Without it the checks for an empty
            // work space would hold from the start and would not show that the failed load cleared
            // anything.
            Q_EMIT window.imageBrowser()->imageChosen(photoFolder(), QStringLiteral("good.jpg"));
            QTRY_COMPARE(shown.size(), 1);
            QVERIFY(!window.workSpace()->pictureGeometry().isEmpty());
            shown.clear();
            // Start-up or the previous round may have left boxes; clearing them makes said[0] the
            // box of the load that follows.
            boxes.boxes.clear();

            Q_EMIT window.imageBrowser()->imageChosen(photoFolder(), QLatin1String(b.name));
            // pictureShown comes once for a failed load too, so it marks the end of the attempt,
            // not its success.
            QTRY_COMPARE(shown.size(), 1);
            QTRY_COMPARE(boxes.boxes.size(), 1);
            shown.clear();
            window.run(Command::Save);
            window.run(Command::CreateThumbnail);
            // One box from the load and one from each of the two commands make three, in that
            // order.
            QTRY_COMPARE(boxes.boxes.size(), 3);

            const QStringList said = boxes.texts();
            QVERIFY2(said[0].startsWith(QStringLiteral("Image file could not be read:")),
                qPrintable(said[0]));
            QCOMPARE(said[1], QStringLiteral("No image loaded."));
            QCOMPARE(said[2], QStringLiteral("No image loaded."));
            QVERIFY(window.currentFile().isEmpty());
            QVERIFY(window.workSpace()->pictureGeometry().isEmpty());
            QVERIFY(!window.jobRunning());
            QVERIFY(!QFileInfo::exists(photoFolder() + QStringLiteral("index")));
        }
    }

    // Opening a folder chooses its first image on the user's behalf: when that
    // one is broken, the status bar and the work space say so, no box pops
    // up. The same image picked by the user gets the message box.
    void aBrokenFirstImageTheWindowChoseIsSaidWithoutABox()
    {
        // The name sorts before b.jpg, which makes the broken image the one the window picks when
        // it opens the folder.
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"), "this is no picture");
        Testing::writeFile(photoFolder() + QStringLiteral("b.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(40, 30)));
        Testing::MessageBoxWatch boxes;
        MainWindow window(programFolder(), photoFolder());
        window.startUp();

        // The load finishes some time after startUp() has returned, so the note is polled for.
        QTRY_VERIFY(window.workSpace()->note().startsWith(
            QStringLiteral("Image file could not be read: ") + photoFolder()));
        QVERIFY(window.statusReport()->fullText().startsWith(
            QStringLiteral("Image file could not be read: ")));
        QVERIFY(window.currentFile().isEmpty());
        // Lets events that are still queued run, so that a box about to open would be seen by the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join('|')));

        // A good image in between clears the note and makes a.jpg a new choice again, this time
        // coming from the user.
        window.imageBrowser()->chooseImage(QStringLiteral("b.jpg"));
        QTRY_COMPARE(window.workSpace()->note(), QString());

        window.imageBrowser()->chooseImage(QStringLiteral("a.jpg"));
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts()[0].startsWith(QStringLiteral("Image file could not be read:")));
    }
};

ORVELLA_WINDOW_TEST(FailedLoadTest)
#include "failedload_test.moc"
