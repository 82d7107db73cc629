// The program: with an image or folder argument, the command-line run makes
// its thumbnails with the saved settings and ends, showing no window.
#include "app/commandlinerun.h"
#include "app/startup.h"
#include "app/stderrhost.h"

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

} // namespace

int main(int argc, char **argv)
{
    choosePlatform();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes JPEG thumbnails of photographs (BMP, JPEG, GIF).\n"
        "Given an image, makes its thumbnail; given a folder, makes the thumbnail\n"
        "of every image in it; with --album, the folder's HTML album page too.\n"
        "Size, quality, effects, output folder and names come from Orvella.ini\n"
        "beside the program. Messages and progress go to standard error, the path\n"
        "of what was written to standard output. The exit status is 0 only when\n"
        "every image was saved."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption album(QStringLiteral("album"),
                                   QStringLiteral("Make the HTML album (index.html) of the folder."));
    parser.addOption(album);
    parser.addPositionalArgument(QStringLiteral("path"),
                                 QStringLiteral("An image file or a folder of images."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    const QString argument = arguments.first();

    // Start-up: the settings, then the run. The run never saves the settings.
    const QString programFolder = QCoreApplication::applicationDirPath();
    Orvella::StderrHost host;
    Orvella::FrameLibrary library;
    const Orvella::Settings settings = Orvella::LoadStartupSettings(
        programFolder, Orvella::userPicturesFolder(), library, host);

    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::clipboard()->setText(argument);

    if (parser.isSet(album))
        return Orvella::RunAlbum(argument, settings, programFolder, host);
    return Orvella::RunCommandLine(argument, settings, programFolder, host);
}
