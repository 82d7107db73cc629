// A folder run with many bad files: each of its message boxes offers "Don't
// show again during this run"; what that left out is listed, file and
// reason, in one dialog at the end, and nothing outside a run offers it.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/commandtable.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/runproblems.h"
#include "ui/workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orvella;

// Checks how the problems of a folder run are collected and handed out, first on RunProblems
// alone, then through a real MainWindow. In the window tests a MessageBoxWatch answers the modal
// boxes and records them, so the run goes on without a user and the boxes can be examined
// afterwards. The tests start from renewed folders and write the broken files they need. What the
// final dialog lists is copied out while it is open, because the checks come after it is closed.
class RunProblemsTest : public Testing::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { renewFolders(); }

    void aSilencedKindIsKeptWithItsFileAndReason()
    {
        RunProblems problems;
        const QString unreadable
            = QStringLiteral("Image file could not be read: \r/p/b.jpg\rNot a JPEG file");

        // The whole message of one file is passed, yet x.jpg below counts as silenced too: only
        // the words before the first carriage return and the icon decide the kind. Silencing lists
        // nothing by itself, so b.jpg is absent from asText.
        problems.silence(MessageIcon::Critical, unreadable);
        // The reason stands after the second carriage return, so the last argument stays empty.
        // The path inside the message is dropped from the listed line, which already begins with
        // the file.
        problems.add(QStringLiteral("/p/c.jpg"),
            QStringLiteral("Image file could not be read: \r/p/c.jpg\rPremature end"), {});
        // Without carriage returns the whole message is kept, and the separate detail follows it
        // after a colon.
        problems.add(QStringLiteral("/p/d.jpg"), QStringLiteral("Failed to save to JPG"),
            QStringLiteral("/p/index/d.jpg: Is a directory"));

        QVERIFY(problems.isSilenced(MessageIcon::Critical,
            QStringLiteral("Image file could not be read: \r/p/x.jpg\rwhatever")));
        // Another kind, or the same words with another icon, still shows.
        QVERIFY(!problems.isSilenced(
            MessageIcon::Critical, QStringLiteral("Image file not found: \r/p/b.jpg")));
        QVERIFY(!problems.isSilenced(MessageIcon::Exclamation, unreadable));
        QCOMPARE(problems.asText(),
            QStringLiteral("/p/c.jpg\tImage file could not be read: Premature end\n"
                           "/p/d.jpg\tFailed to save to JPG: /p/index/d.jpg: Is a directory"));
    }

    void boxesSilencedDuringARunAreListedAtItsEnd()
    {
        const QByteArray good = Testing::encodeJpeg(Testing::gradientImage(200, 150));
        const QStringList broken = { "b1.jpg", "b2.jpg", "b3.jpg", "b4.jpg" };
        // The one readable picture gives the wait below something to show before the run begins.
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"), good);
        for (const QString &name : broken)
            Testing::writeFile(photoFolder() + name, "no picture");
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        QTRY_VERIFY(window.workSpace()->pictureGeometry().width() > 0);
        QString listed;
        QString heading;
        // The callbacks write to listed and heading by reference, so both are declared first and
        // outlive the watch.
        Testing::MessageBoxWatch boxes(
            [](QMessageBox &box) {
                // The first box of the run: not again, please.
                if (box.checkBox())
                    box.checkBox()->setChecked(true);
                // The click closes the box, so the tick has to be set before it.
                box.button(QMessageBox::Ok)->click();
            },
            [&](QWidget &modal) {
                if (auto *dialog = qobject_cast<RunProblemsDialog *>(&modal)) {
                    listed = dialog->list()->toPlainText();
                    heading = dialog->findChild<QLabel *>()->text();
                    // Copy is pressed while the dialog is still open; the clipboard is compared
                    // with the list at the end of the run.
                    dialog->findChild<QPushButton *>(QStringLiteral("Copy"))->click();
                    dialog->reject();
                }
            });
        QSignalSpy finished(&window, &MainWindow::jobFinished);

        window.run(Command::ProcessFolder);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        // Waited for separately, so it does not matter whether the dialog or the signal comes
        // first.
        QTRY_VERIFY(!listed.isEmpty());

        // Four files are broken, but only b1.jpg may open a box; the other three go to the list.
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("b1.jpg")),
            qPrintable(boxes.texts().first()));
        const QStringList lines = listed.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString file = photoFolder() + broken[i + 1];
            QVERIFY2(lines[i].startsWith(file + QStringLiteral("\tImage file could not be read")),
                qPrintable(lines[i]));
        }
        QCOMPARE(heading, QStringLiteral("3 problems were not shown during the run:"));
        QCOMPARE(QApplication::clipboard()->text(), listed);

        // The next run starts afresh: its first box shows again.
        boxes.boxes.clear();
        // With the old text left in place, the wait for the second list would succeed at once.
        listed.clear();
        window.run(Command::ProcessFolder);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
        QTRY_VERIFY(!listed.isEmpty());
        QCOMPARE(boxes.boxes.size(), 1);
    }

    void longReasonsWrapInsteadOfNeedingSidewaysScrolling()
    {
        RunProblems problems;
        // Sixty letters without a space give a line that cannot be broken between words alone.
        const QString file = photoFolder() + QStringLiteral("/") + QString(60, QLatin1Char('n'))
            + QStringLiteral(".jpg");
        const QString reason = QStringLiteral("The image declares 16120 × 16120 pixels; decoding "
                                              "it would take 3470 MB of memory, more than the "
                                              "limit of 1024 MB. ")
                                   .repeated(3);
        problems.add(file, QStringLiteral("Image file could not be read:"), reason);
        RunProblemsDialog dialog(problems);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto *list = dialog.findChild<QPlainTextEdit *>(QStringLiteral("ProblemList"));
        // A maximum of 0 means there is nothing to scroll to sideways. It is retried because the
        // layout may settle only after the window is exposed.
        QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(list->toPlainText(), problems.asText()); // wrapped on screen only
    }

    void aBoxOutsideARunOffersNoSilence()
    {
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"), "no picture");
        // Made before the window, so a box that opens as early as startUp is answered too.
        Testing::MessageBoxWatch boxes(Testing::MessageBoxWatch::pressing(QMessageBox::Ok));
        MainWindow window(programFolder(), photoFolder());
        window.startUp();
        window.imageBrowser()->chooseImage(QStringLiteral("a.jpg")); // its preview fails

        QTRY_COMPARE(boxes.boxes.size(), 1);
        QVERIFY(!boxes.boxes.first().offeredSilence);
    }
};

ORVELLA_WINDOW_TEST(RunProblemsTest)
#include "runproblems_test.moc"
