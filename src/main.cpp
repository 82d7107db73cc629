// The program: started without an argument it opens the main window, with
// --window [PATH] it opens the window on a folder or image; with image or
// folder arguments, the command-line run makes their thumbnails with the
// saved settings and ends, showing no window.
#include "app/commandline.h"
#include "app/commandlinerun.h"
#include "app/stderrhost.h"
#include "common/programfolder.h"
#include "jobs/failuremessages.h"
#include "jobs/imagelist.h"
#include "jobs/startup.h"
#include "ui/desktopapplication.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Every image brings buffers of a few megabytes (the file's bytes, the
// encoded JPEG and the encoder's growing output). By default glibc maps each
// from the kernel and unmaps it again, so every image pays for faulting in
// fresh zeroed pages; kept in the heap they are reused. Picture-sized buffers
// are reused by the jobs' pixel pools.
void keepMidSizedBuffersInTheHeap()
{
#ifdef __GLIBC__
    constexpr int ThirtyTwoMegabytes = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, ThirtyTwoMegabytes);
    mallopt(M_TRIM_THRESHOLD, 2 * ThirtyTwoMegabytes);
#endif
}

// The command-line run needs no display. Where there is one, it is used (the
// run puts its argument on the clipboard); if it cannot be reached, Qt falls
// back to drawing off screen.
void choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", hasDisplay ? "xcb;offscreen" : "offscreen");
}

// Without a session bus, the D-Bus library starts one of its own
// (dbus-launch and a dbus-daemon) on first use, and it outlives the program.
// The command-line run needs no bus at all, and the window makes do without
// one rather than leave a daemon behind.
void neverLaunchASessionBus(bool commandLine)
{
    if (commandLine || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Qt's own notes about the environment ("QStandardPaths: XDG_RUNTIME_DIR not
// set...") mean nothing to someone making thumbnails; the program's own
// messages never go through Qt's log. Only Qt's critical and fatal errors are
// let through.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}

// Makes the program folder ready before the settings are read. A per-user
// folder that cannot be made or filled is said on standard error and
// returned, so the window can show it too; the program goes on regardless,
// and whatever it cannot read keeps its default.
QString prepareProgramFolder(const Orvella::ProgramFolderPlace &place)
{
    const Orvella::Result<void> filled = Orvella::fillProgramFolder(place);
    if (filled)
        return QString();
    const QString problem
        = QStringLiteral("The program folder %1 could not be made ready: %2\n"
                         "Orvella goes on with the default settings where it cannot read its "
                         "own, and may be unable to save them.")
              .arg(place.folder, failureText(filled.error()));
    std::fputs(qPrintable(QStringLiteral("orvella: ") + problem + QLatin1Char('\n')), stderr);
    return problem;
}

// The window, on the application already made (a QApplication), opened on
// `startPath` when one is given.
int runWindow(const QString &startPath)
{
    Orvella::setUpDesktopApplication(QStringLiteral(ORVELLA_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral(ORVELLA_APP_ID), QIcon(QStringLiteral(":/icons/orvella-256.png"))));
    const Orvella::ProgramFolderPlace place = Orvella::findProgramFolder();
    const QString problem = prepareProgramFolder(place);
    Orvella::MainWindow window(place.folder, Orvella::userPicturesFolder());
    window.startUp(startPath);
    if (!problem.isEmpty())
        QMessageBox::warning(&window, QStringLiteral("Orvella"), problem);
    return QApplication::exec();
}

// The command-line run: each path as if it were the only one, each with the
// settings as loaded and the options applied. No run saves the settings.
int runPaths(const Orvella::CommandLine &line, const Orvella::ProgramFolderPlace &place,
    const QList<QByteArray> &rawArguments)
{
    prepareProgramFolder(place);
    const QString programFolder = place.folder;
    Orvella::StderrHost host;
    Orvella::FrameLibrary library;
    Orvella::Settings settings
        = Orvella::loadStartupSettings(programFolder, Orvella::userPicturesFolder(), library, host);
    line.applyTo(settings);

    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::clipboard()->setText(line.paths.join(QLatin1Char(' ')));

    // A name that is no UTF-8 text cannot be carried by the program's paths:
    // it is named (escaped) and counted as failed, never taken for another.
    int status = 0;
    QStringList unusable;
    for (const QByteArray &raw : rawArguments) {
        if (!Orvella::isTextualName(raw)) {
            std::fputs(qPrintable(QStringLiteral("orvella: the path %1 is not UTF-8 text and "
                                                 "cannot be processed; please rename it.\n")
                                      .arg(Orvella::escapedName(raw))),
                stderr);
            unusable << QFile::decodeName(raw);
            status = 1;
        }
    }

    for (const QString &path : line.paths) {
        if (unusable.contains(path))
            continue;
        const int one = line.album
            ? Orvella::runAlbum(path, settings, programFolder, host, line.recursive)
            : Orvella::runCommandLine(path, settings, programFolder, host);
        if (one != 0)
            status = one;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    keepMidSizedBuffersInTheHeap();
    qInstallMessageHandler(quietQtMessages);
    if (argc == 1) {
        neverLaunchASessionBus(false);
        QApplication app(argc, argv);
        return runWindow(QString());
    }

    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const bool window = Orvella::asksForWindow(words);
    neverLaunchASessionBus(!window);
    if (!window)
        choosePlatform();
    const std::unique_ptr<QGuiApplication> app(
        window ? new QApplication(argc, argv) : new QGuiApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));

    // The folder is named in --help, so it is found first; it is made ready
    // only for a run. Qt has taken its own options out of the arguments by now.
    const Orvella::ProgramFolderPlace place = Orvella::findProgramFolder();
    const Orvella::Result<Orvella::CommandLine, Orvella::UsageError> parsed
        = Orvella::parseCommandLine(QCoreApplication::arguments().mid(1));
    // Usage errors end with status 2, as Linux tools do.
    if (!parsed) {
        std::fputs(qPrintable(Orvella::usageMessage(parsed.error(), place.folder)), stderr);
        return 2;
    }
    const Orvella::CommandLine &line = *parsed;
    switch (line.action) {
    case Orvella::CommandLine::Action::Help:
        std::fputs(qPrintable(Orvella::commandLineHelp(place.folder)), stdout);
        return 0;
    case Orvella::CommandLine::Action::Version:
        std::fputs(
            qPrintable(QStringLiteral("orvella %1\n").arg(QCoreApplication::applicationVersion())),
            stdout);
        return 0;
    case Orvella::CommandLine::Action::Window: {
        const QString path
            = line.paths.isEmpty() ? QString() : QFileInfo(line.paths.first()).absoluteFilePath();
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            std::fputs(qPrintable(QStringLiteral("orvella: there is no folder or file at %1; "
                                                 "the window was not opened.\n")
                                      .arg(path)),
                stderr);
            return 1;
        }
        return runWindow(path);
    }
    case Orvella::CommandLine::Action::Run:
        break;
    }
    QList<QByteArray> rawArguments; // without the options Qt took for itself
    for (int i = 1; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    return runPaths(line, place, rawArguments);
}
