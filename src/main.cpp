// The program: started without an argument it opens the main window; with an
// image or folder argument, the command-line run makes its thumbnails with the
// saved settings and ends, showing no window.
#include "app/commandlinerun.h"
#include "app/stderrhost.h"
#include "jobs/startup.h"
#include "ui/buttonicons.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

namespace {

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

// Qt's own notes about the environment ("QStandardPaths: XDG_RUNTIME_DIR not
// set...") mean nothing to someone making thumbnails; the program's own
// messages never go through Qt's log. Only Qt's critical and fatal errors are
// let through.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}

int usageError(const QString &problem, const QCommandLineParser &parser)
{
    std::fputs(
        qPrintable(QStringLiteral("orvella: %1\n\n").arg(problem) + parser.helpText()), stderr);
    return 2;
}

int runWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvella"));
    Orvella::prepareIconTheme();
    Orvella::MainWindow window(
        QCoreApplication::applicationDirPath(), Orvella::userPicturesFolder());
    window.startUp();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietQtMessages);
    if (argc == 1)
        return runWindow(argc, argv);

    choosePlatform();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes JPEG thumbnails of photographs (BMP, JPEG, GIF).\n"
                       "Started without arguments, opens the window. Given an image, makes its\n"
                       "thumbnail; given a folder, makes the thumbnail of every image in it; with\n"
                       "--album, the folder's HTML album page too. No window is shown then.\n"
                       "Size, quality, effects, output folder and names come from Orvella.ini\n"
                       "beside the program. Messages and progress go to standard error, the path\n"
                       "of what was written to standard output. The exit status is 0 only when\n"
                       "every image was saved; 2 means the command line itself was wrong."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption album(
        QStringLiteral("album"), QStringLiteral("Make the HTML album (index.html) of the folder."));
    parser.addOption(album);
    parser.addPositionalArgument(
        QStringLiteral("path"), QStringLiteral("An image file or a folder of images."));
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
    if (arguments.isEmpty())
        return usageError(
            QStringLiteral("an image file or a folder is needed with options."), parser);
    if (arguments.size() > 1)
        return usageError(QStringLiteral("only one image file or folder can be given."), parser);
    const QString argument = arguments.first();

    // Start-up: the settings, then the run. The run never saves the settings.
    const QString programFolder = QCoreApplication::applicationDirPath();
    Orvella::StderrHost host;
    Orvella::FrameLibrary library;
    const Orvella::Settings settings
        = Orvella::loadStartupSettings(programFolder, Orvella::userPicturesFolder(), library, host);

    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::clipboard()->setText(argument);

    if (parser.isSet(album))
        return Orvella::runAlbum(argument, settings, programFolder, host);
    return Orvella::runCommandLine(argument, settings, programFolder, host);
}
