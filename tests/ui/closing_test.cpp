// Closing the window while each kind of worker is mid-flight: nothing hangs,
// nothing is left behind, and a fixture that cannot be made fails its test.
#include "support/fixtures.h"
#include "support/windowfolders.h"
#include "support/windowtests.h"
#include "ui/backgroundwork.h"
#include "ui/commandtable.h"
#include "ui/framebrowserpane.h"
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"
#include "ui/windowhost.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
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

} // namespace

class ClosingTest : public QObject
{
    Q_OBJECT

private:
    QString programFolder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString photos() const { return m_dir.filePath(QStringLiteral("photos")); }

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

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { Testing::renewFolders(m_dir, { programFolder(), photos() }); }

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
        QStringList shown;
        // Every box the window opens is read and closed.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->close();
            }
        });
        closer.start(10);
        window->startUp();

        QTRY_VERIFY(window->frameBrowser()->previewsReady());
        QTest::qWait(50);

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

    void closingWhileAJobWaitsForAnAnswerLetsTheJobGo()
    {
        auto window = std::make_unique<MainWindow>(programFolder(), photos());
        window->startUp();
        // The image vanished: reloading it makes the job's worker wait on a
        // message box the window has not yet had the chance to open.
        Q_EMIT window->imageBrowser()->imageChosen(
            photos() + QLatin1Char('/'), QStringLiteral("vanished.jpg"));
        window->run(Command::ReloadCurrent);
        QVERIFY(window->jobRunning());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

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
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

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
        bool delivered = false;
        work.run<int>(
            &receiver,
            [&] {
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return 1;
            },
            [&](std::optional<int>, const QString &) { delivered = true; });

        // Joined before the test ends: the work may never start (stop() skips
        // work still queued), and nothing may then write to this frame.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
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

    void aFixtureThatCannotBeMadeFailsItsTest()
    {
        const QString impossible = m_dir.filePath(QStringLiteral("no/such/folder/file.bin"));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Testing::writeFile(impossible, "x"));
    }
};

ORVELLA_WINDOW_TEST(ClosingTest)
#include "closing_test.moc"
