// Closing the window while each kind of worker is mid-flight: nothing hangs,
// nothing is left behind, and a fixture that cannot be made fails its test.
#include "support/fixtures.h"
#include "support/messageboxwatch.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/backgroundwork.h"
#include "ui/commandtable.h"
#include "ui/dialogs/effectdialog.h"
#include "ui/framebrowserpane.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/windowhost.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace Orvella;

namespace {

// Runs `work` and ends the whole test program with a failure when it does not
// return within `seconds`: a hang must fail the test, not stall the suite.
void mustEndWithin(int seconds, const std::function<void()> &work)
{
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!done) {
            std::fputs("FAIL: the window did not close within its time: it hangs\n", stderr);
            std::_Exit(1);
        }
    });
    work();
    done = true;
    watchdog.join();
}

// Waits, without turning the event loop (which would answer what a worker
// asks), until `ready` holds; false when it did not within `seconds`.
bool waitWithoutEvents(int seconds, const std::function<bool()> &ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

class ClosingTest : public Testing::WindowTest
{
    Q_OBJECT

private:
    // A category that sorts first (so the frame browser shows it at start)
    // holding frames that cannot be drawn: each preview worker has a problem
    // to report.
    void addBrokenFrames()
    {
        for (const char *name : { "Broken", "Half", "Torn" }) {
            const QString folder = programFolder() + QStringLiteral("/Frames/Aaa/") + name;
            QDir().mkpath(folder);
            Testing::writeFile(folder + QStringLiteral("/S_L.bmp"), "not a bitmap");
        }
    }

private Q_SLOTS:
    void init() { renewFolders(); }

    void closingWhileBrokenFramePreviewsAreMadeEndsAtOnceAndFreesTheHost()
    {
        addBrokenFrames();
        auto window = std::make_unique<MainWindow>(programFolder(), photos());
        window->startUp();
        const QPointer<WindowHost> host = &window->host();

        mustEndWithin(20, [&] { window.reset(); });

        QVERIFY(host.isNull());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aFramesProblemIsToldByTheWindowOnce()
    {
        addBrokenFrames();
        auto window = std::make_unique<MainWindow>(programFolder(), photos());
        Testing::MessageBoxWatch boxes;
        window->startUp();

        QTRY_VERIFY(window->frameBrowser()->previewsReady());
        QTest::qWait(50);
        const QStringList shown = boxes.texts();

        // Each broken frame is told once, by name; browsing applies no frame,
        // so nothing says one was not applied.
        QCOMPARE(shown.size(), 3);
        for (const char *name : { "Broken", "Half", "Torn" }) {
            const QString named = QStringLiteral("frame \"%1\"").arg(QLatin1String(name));
            QCOMPARE(shown.filter(named).size(), 1);
        }
        for (const QString &text : std::as_const(shown)) {
            QVERIFY2(text.startsWith(QStringLiteral("Frame element missing:")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("not applied")), qPrintable(text));
        }
    }

    // The dialog's previews are the window's work, so closing the window
    // stops them with the rest; a dialog has no work of its own.
    void anEffectDialogsPreviewIsMadeByTheWindowsBackgroundWork()
    {
        Testing::writeFile(photoFolder() + QStringLiteral("a.jpg"),
            Testing::encodeJpeg(Testing::gradientImage(400, 300)));
        auto window = std::make_unique<MainWindow>(programFolder(), photos());
        window->startUp();
        QSignalSpy shown(window.get(), &MainWindow::pictureShown);
        Q_EMIT window->imageBrowser()->imageChosen(photoFolder(), QStringLiteral("a.jpg"));
        QTRY_COMPARE(shown.size(), 1);
        bool opened = false;
        bool windowsWork = false;
        bool previewShown = false;
        QTimer::singleShot(0, window.get(), [&] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<EffectDialog *>(modal);
            if (!dialog) {
                if (modal)
                    modal->close(); // never left waiting for a box nobody closes
                return;
            }
            opened = true;
            windowsWork = &dialog->previewWork() == &window->backgroundWork();
            previewShown = QTest::qWaitFor(
                [&] { return !dialog->previewLabel()->pixmap().isNull(); }, 10000);
            dialog->reject();
        });

        window->run(Command::ButtonizerSettings);

        QVERIFY(opened);
        QVERIFY(windowsWork);
        QVERIFY(previewShown);
    }

    void closingWhileAJobWaitsForAnAnswerLetsTheJobGo()
    {
        auto window = std::make_unique<MainWindow>(programFolder(), photos());
        window->startUp();
        // The image vanished: reloading it makes the job's worker wait on a
        // message box the window has not yet had the chance to open.
        Q_EMIT window->imageBrowser()->imageChosen(photoFolder(), QStringLiteral("vanished.jpg"));
        window->run(Command::ReloadCurrent);
        QVERIFY(window->jobRunning());
        const WindowHost &host = window->host();
        QVERIFY(waitWithoutEvents(20, [&] { return host.workersWaiting() == 1; }));

        mustEndWithin(20, [&] { window.reset(); });

        QApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aWorkerThatWaitsForTheUserIsLetGoWhenTheWindowCloses()
    {
        QWidget window;
        WindowHost host(&window);
        std::atomic<bool> answered = false;
        bool answer = true;
        std::thread worker([&] {
            answer = host.askYesNo(MessageIcon::Question, QStringLiteral("Go on?"));
            answered = true;
        });
        // Closing only once the worker waits: a question asked after it
        // takes the cancel answer without waiting at all.
        if (!waitWithoutEvents(20, [&] { return host.workersWaiting() == 1; })) {
            host.setClosing();
            worker.join();
            QFAIL("the worker never waited for its answer");
        }

        host.setClosing();
        mustEndWithin(10, [&] { worker.join(); });

        QVERIFY(answered);
        QVERIFY(!answer); // the cancel answer
        QVERIFY(host.stopRequested());
        QApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget()); // and no box opens later
    }

    void stoppedWorkDeliversNothingAndStartsNothing()
    {
        QObject receiver;
        BackgroundWork work;
        std::atomic<bool> release = false;
        std::atomic<bool> started = false;
        bool delivered = false;
        work.run<int>(
            &receiver,
            [&] {
                started = true;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return 1;
            },
            [&](std::optional<int>, const QString &) { delivered = true; });
        // The work is under way when the owner stops, and ends only after
        // the stop has begun: its value arrives too late to be delivered.
        if (!waitWithoutEvents(20, [&] { return started.load(); })) {
            release = true;
            QFAIL("the work never started");
        }

        std::thread releaser([&] {
            waitWithoutEvents(20, [&] { return work.cancelled(); });
            release = true;
        });
        work.stop();
        releaser.join();
        bool ranAfterStop = false;
        work.run<int>(
            &receiver, [&] { return ranAfterStop = true, 2; },
            [](std::optional<int>, const QString &) {});
        QTest::qWait(50);

        QVERIFY(!delivered);
        QVERIFY(!ranAfterStop);
        QCOMPARE(work.running(), 0);
    }

    // Closing stops a folder run as Escape does: before the next save, not
    // after the images already being made.
    void closingDuringAFolderRunStopsItBeforeTheNextSave()
    {
        for (int i = 0; i < 40; ++i) {
            Testing::writeFile(
                photos() + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                Testing::encodeJpeg(Testing::gradientImage(800, 600)));
        }
        auto window = startWindow();
        window->show();
        QSignalSpy finished(window.get(), &MainWindow::jobFinished);
        int savedWhenClosed = -1;
        Testing::whenRunReaches(*window, 1, [&] {
            savedWhenClosed
                = int(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files).size());
            window->close();
        });

        window->run(Command::ProcessFolder);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);

        const int saved
            = int(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files).size());
        QCOMPARE(savedWhenClosed, 2);
        QCOMPARE(saved, savedWhenClosed);
        QTRY_VERIFY(!window->isVisible());
    }

    void aFixtureThatCannotBeMadeFailsItsTest()
    {
        const QString impossible = path(QStringLiteral("no/such/folder/file.bin"));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Testing::writeFile(impossible, "x"));
    }
};

ORVELLA_WINDOW_TEST(ClosingTest)
#include "closing_test.moc"
