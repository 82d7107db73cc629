// The frame package installer window on a package of many small entries,
// offscreen: how long the window stays up for the whole package, and how
// soon Cancel takes effect halfway through (the entries written after it).
// Usage: orvella_installer_bench [ENTRIES [FOLDERS]]   (20000 entries over
// 100 frame folders by default; FOLDERS 1 puts them all in one folder)
#include "common/settings.h"
#include "frames/framelibrary.h"
#include "support/fixtures.h"
#include "support/packagefixtures.h"
#include "ui/dialogs/extractdialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

using namespace Orvella;

namespace {

int filesUnder(const QString &folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();
         it.next())
        ++count;
    return count;
}

struct Run
{
    qint64 milliseconds = 0;
    int result = 0;
    int written = 0;
    int shownBeforeCancel = 0;
};

// Installs the package; with cancelAt > 0, Cancel is clicked when that many
// entry paths have been shown.
Run install(const QByteArray &package, int cancelAt)
{
    QTemporaryDir program;
    Testing::writeFile(program.filePath(QStringLiteral("many.cfp")), package);
    FrameLibrary library;
    Settings settings = defaultSettings(program.path(), program.path());
    frmExtract window(program.path(), library, settings);
    Run run;
    int shown = 0;
    QObject::connect(&window, &frmExtract::currentFileShown, [&](const QString &text) {
        if (!text.endsWith(QLatin1String(".bmp")))
            return;
        if (++shown == cancelAt) {
            run.shownBeforeCancel = shown;
            window.cancelButton()->click();
        }
    });
    QElapsedTimer clock;
    clock.start();
    run.result = window.exec();
    run.milliseconds = clock.elapsed();
    run.written = filesUnder(program.filePath(QStringLiteral("Frames")));
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 100;
    if (entries < 2 || folders < 1) {
        std::fprintf(stderr, "usage: orvella_installer_bench [ENTRIES >= 2 [FOLDERS >= 1]]\n");
        return 2;
    }
    const QByteArray package = Testing::manyEntryPackage(entries, folders);

    const Run whole = install(package, 0);
    std::printf("installer window, %d entries in %d folders: %.2f s (%s, %d files written)\n",
        entries, folders, whole.milliseconds / 1000.0,
        whole.result == QDialog::Accepted ? "accepted" : "rejected", whole.written);

    const Run cancelled = install(package, entries / 2);
    std::printf("Cancel when entry %d was shown: %d files written, window up %.2f s (%s)\n",
        cancelled.shownBeforeCancel, cancelled.written, cancelled.milliseconds / 1000.0,
        cancelled.result == QDialog::Rejected ? "rejected" : "accepted");
    const bool sound = whole.written == entries && whole.result == QDialog::Accepted
        && cancelled.written == entries / 2 - 1 && cancelled.result == QDialog::Rejected;
    return sound ? 0 : 1;
}
