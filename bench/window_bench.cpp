// The window's responsiveness, measured on a real folder of large photographs
// (bench/window_bench.sh makes one):
//  - preview: from a click on an image to its thumbnail on screen;
//  - stall: the longest gap between two turns of the user-interface thread's
//    event loop during a folder run;
//  - stop: how many thumbnails are saved after Stop was pressed.
// Usage: orvella_window_bench FOLDER PROGRAM_FOLDER
#include "ui/imagebrowser.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Orvella;

namespace {

void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int thumbnailsIn(const QString &folder)
{
    return int(QDir(folder + QStringLiteral("/index")).entryList(QDir::Files).size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvella_window_bench FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    MainWindow window(QString::fromLocal8Bit(argv[2]), folder);
    window.startUp();
    ImageBrowser *browser = window.imageBrowser();
    if (!browser->setFolder(folder) || browser->imageNames().size() < 3) {
        std::fprintf(stderr, "the folder needs three images at least\n");
        return 1;
    }
    bool shown = false;
    QObject::connect(&window, &MainWindow::pictureShown, [&] { shown = true; });
    waitFor([&] { return shown; }); // the first preview, made on opening the folder

    // Preview: the median of clicks through the folder.
    QList<qint64> previews;
    const QStringList names = browser->imageNames();
    for (int i = 1; i < std::min<qsizetype>(names.size(), 12); ++i) {
        shown = false;
        QElapsedTimer clock;
        clock.start();
        browser->chooseImage(names[i]);
        waitFor([&] { return shown; });
        previews << clock.nsecsElapsed() / 1000;
    }
    std::sort(previews.begin(), previews.end());
    std::printf("preview of a %d-image folder's images: median %.1f ms, worst %.1f ms\n",
        int(names.size()), previews[previews.size() / 2] / 1000.0, previews.last() / 1000.0);

    // Stall: a zero-interval timer ticks on every turn of the event loop.
    QDir(folder + QStringLiteral("/index")).removeRecursively();
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    bool finished = false;
    QObject::connect(&window, &MainWindow::jobFinished, [&] { finished = true; });
    QElapsedTimer runClock;
    runClock.start();
    window.run(Command::ProcessFolder);
    sinceTick.start();
    ticker.start(0);
    waitFor([&] { return finished; });
    ticker.stop();
    std::printf("folder run of %d images: %.2f s; longest event-loop gap %.1f ms\n",
        thumbnailsIn(folder), runClock.nsecsElapsed() / 1e9, longestGap / 1e6);

    // Stop: pressed a quarter of the way through.
    QDir(folder + QStringLiteral("/index")).removeRecursively();
    finished = false;
    int atStop = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (atStop < 0 && thumbnailsIn(folder) >= names.size() / 4) {
            window.buttonAction(QStringLiteral("DoStop"))->trigger();
            atStop = thumbnailsIn(folder);
        }
    });
    watch.start(1);
    window.run(Command::ProcessFolder);
    waitFor([&] { return finished; });
    std::printf("stop pressed with %d saved; %d saved in the end\n", atStop, thumbnailsIn(folder));
    return 0;
}
