// The program: started without an argument it opens the main window, with
// --window [PATH] it opens the window on a folder or image; with image or
// folder arguments, the command-line run makes their thumbnails with the
// saved settings and ends, showing no window.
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
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <optional>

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

QString commandLineDescription(const QString &programFolder)
{
    return QStringLiteral(
        "Makes JPEG thumbnails of photographs (BMP, JPEG, GIF).\n"
        "Started without arguments, opens the window; with --window, opens it on\n"
        "the folder or image given and processes nothing. Given an image, makes its\n"
        "thumbnail; given a folder, makes the thumbnail of every image in it; with\n"
        "--album, the folder's HTML album page too: the classic table, or with\n"
        "--album-style=modern a page for phones and tablets (a grid that fits any\n"
        "screen, a photo viewer). Several paths are processed one after the other,\n"
        "each as if it were given alone. No window is shown.\n"
        "Size, quality, effects, output folder and names come from Orvella.ini in\n"
        "the program folder. Messages and progress go to standard error, the path\n"
        "of what was written to standard output. The exit status is 0 only when\n"
        "every image of every path was saved; 2 means the command line itself\n"
        "was wrong.\n"
        "\n"
        "Program folder: %1")
        .arg(programFolder);
}

int usageError(const QString &problem, const QCommandLineParser &parser)
{
    std::fputs(
        qPrintable(QStringLiteral("orvella: %1\n\n").arg(problem) + parser.helpText()), stderr);
    return 2;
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

// Whether the command line asks for the window (--window before any "--"),
// which needs the widgets' application object from the start.
bool asksForWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--window")
            return true;
    }
    return false;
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

    const bool window = asksForWindow(argc, argv);
    neverLaunchASessionBus(!window);
    if (!window)
        choosePlatform();
    const std::unique_ptr<QGuiApplication> app(
        window ? new QApplication(argc, argv) : new QGuiApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));

    // The folder is named in --help, so it is found first; it is made ready
    // only for a run.
    const Orvella::ProgramFolderPlace place = Orvella::findProgramFolder();
    QCommandLineParser parser;
    parser.setApplicationDescription(commandLineDescription(place.folder));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption album(QStringLiteral("album"),
        QStringLiteral("Make the HTML album (index.html) of each folder."));
    parser.addOption(album);
    const QCommandLineOption albumStyle(QStringLiteral("album-style"),
        QStringLiteral("With --album: the page as <style> for this run, \"classic\" (a table "
                       "of fixed width) or \"modern\" (the page for phones and tablets: a grid "
                       "that fits any screen and a photo viewer, with thumbnails at twice the "
                       "size in index@2x/). Otherwise as chosen in the window's album settings."),
        QStringLiteral("style"));
    parser.addOption(albumStyle);
    const QCommandLineOption maxMegapixels(QStringLiteral("max-megapixels"),
        QStringLiteral("Refuse images that declare more than <n> megapixels (default: the "
                       "MaxMegapixels line of Orvella-extra.ini, else %1).")
            .arg(Orvella::DefaultMaxImagePixels / 1000000),
        QStringLiteral("n"));
    parser.addOption(maxMegapixels);
    const QCommandLineOption allFormats(QStringLiteral("all-formats"),
        QStringLiteral("Also read PNG, TIFF, WebP, HEIC and AVIF photos (and JPEGs named .jpeg, "
                       ".jpe, .jfif) for this run."));
    parser.addOption(allFormats);
    const QCommandLineOption windowOption(QStringLiteral("window"),
        QStringLiteral("Open the window on the folder or image given (or, without a path, on "
                       "the folder of the last session) and process nothing."));
    parser.addOption(windowOption);
    parser.addPositionalArgument(QStringLiteral("path"),
        QStringLiteral("An image file or a folder of images; several may be given (with --window, "
                       "one or none)."),
        QStringLiteral("path..."));
    // Usage errors end with status 2, as Linux tools do; QCommandLineParser's
    // own process() would end with 1.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText(), parser);
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs(
            qPrintable(QStringLiteral("orvella %1\n").arg(QCoreApplication::applicationVersion())),
            stdout);
        return 0;
    }

    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(windowOption)) {
        for (const QCommandLineOption &other : { album, albumStyle, maxMegapixels, allFormats }) {
            if (parser.isSet(other))
                return usageError(QStringLiteral("--window goes with no other option."), parser);
        }
        if (arguments.size() > 1)
            return usageError(QStringLiteral("--window opens one folder or image, not %1 paths.")
                                  .arg(arguments.size()),
                parser);
        const QString path
            = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).absoluteFilePath();
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            std::fputs(qPrintable(QStringLiteral("orvella: there is no folder or file at %1; "
                                                 "the window was not opened.\n")
                                      .arg(path)),
                stderr);
            return 1;
        }
        return runWindow(path);
    }
    if (arguments.isEmpty())
        return usageError(
            QStringLiteral("an image file or a folder is needed with options."), parser);
    std::optional<qint64> maxImagePixels; // the saved limit unless given
    if (parser.isSet(maxMegapixels)) {
        bool ok = false;
        const double megapixels = parser.value(maxMegapixels).toDouble(&ok);
        if (!ok || !(megapixels > 0) || megapixels > 1e6)
            return usageError(QStringLiteral("--max-megapixels wants a number above 0, not \"%1\".")
                                  .arg(parser.value(maxMegapixels)),
                parser);
        maxImagePixels = qint64(megapixels * 1e6);
    }
    std::optional<Orvella::AlbumStyle> style;
    if (parser.isSet(albumStyle)) {
        const QString name = parser.value(albumStyle).toLower();
        if (name == QLatin1String("classic"))
            style = Orvella::AlbumStyle::Classic;
        else if (name == QLatin1String("modern"))
            style = Orvella::AlbumStyle::Modern;
        else
            return usageError(
                QStringLiteral("--album-style wants \"classic\" or \"modern\", not \"%1\".")
                    .arg(parser.value(albumStyle)),
                parser);
        if (!parser.isSet(album))
            return usageError(QStringLiteral("--album-style goes with --album."), parser);
    }

    // Start-up: the program folder, the settings, then the runs. No run saves
    // the settings.
    prepareProgramFolder(place);
    const QString programFolder = place.folder;
    Orvella::StderrHost host;
    Orvella::FrameLibrary library;
    Orvella::Settings settings
        = Orvella::loadStartupSettings(programFolder, Orvella::userPicturesFolder(), library, host);
    if (maxImagePixels)
        settings.maxImagePixels = *maxImagePixels;
    if (style)
        settings.albumStyle = *style;
    if (parser.isSet(allFormats))
        settings.allFormats = true;

    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::clipboard()->setText(arguments.join(QLatin1Char(' ')));

    // A name that is no UTF-8 text cannot be carried by the program's paths:
    // it is named (escaped) and counted as failed, never taken for another.
    int status = 0;
    QStringList unusable;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (!Orvella::isTextualName(raw)) {
            std::fputs(qPrintable(QStringLiteral("orvella: the path %1 is not UTF-8 text and "
                                                 "cannot be processed; please rename it.\n")
                                      .arg(Orvella::escapedName(raw))),
                stderr);
            unusable << QFile::decodeName(raw);
            status = 1;
        }
    }

    // Each path as if it were the only one, each with the settings as loaded.
    for (const QString &argument : arguments) {
        if (unusable.contains(argument))
            continue;
        const int one = parser.isSet(album)
            ? Orvella::runAlbum(argument, settings, programFolder, host)
            : Orvella::runCommandLine(argument, settings, programFolder, host);
        if (one != 0)
            status = one;
    }
    return status;
}
