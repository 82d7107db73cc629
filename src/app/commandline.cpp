/*
 * Turns the words after the program's name into a checked CommandLine or a UsageError, and builds
 * the help text. Parsing and help each set up a fresh parser through the same Options type, so an
 * option declared there is both accepted and listed. Parsing judges the words alone; applyTo later
 * lays the result over settings the caller has loaded. The last two functions work on raw words
 * without a parser, so they need no earlier parse.
 */
#include "app/commandline.h"

#include "jobs/formatnames.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <initializer_list>

namespace Orvella {

namespace {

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

// The options in the order the help lists them. Parsing and the help share
// this one set-up, so they cannot drift apart.
struct Options
{
    // The members are initialised in declaration order before the body runs, so help and version
    // are registered first and the option objects whose addresses the loop takes already exist.
    // Moving a member changes the first part of that order; the loop's list sets the rest.
    explicit Options(QCommandLineParser &parser)
        : help(parser.addHelpOption())
        , version(parser.addVersionOption())
    {
        for (const QCommandLineOption *option :
            { &album, &albumStyle, &recursive, &maxMegapixels, &allFormats, &window })
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("path"),
            QStringLiteral("An image file or a folder of images; several may be given (with "
                           "--window, one or none)."),
            QStringLiteral("path..."));
    }

    const QCommandLineOption help;
    const QCommandLineOption version;
    const QCommandLineOption album { QStringLiteral("album"),
        QStringLiteral("Make the HTML album (index.html) of each folder.") };
    const QCommandLineOption albumStyle { QStringLiteral("album-style"),
        QStringLiteral("With --album: the page as <style> for this run, \"classic\" (a table "
                       "of fixed width) or \"modern\" (the page for phones and tablets: a grid "
                       "that fits any screen and a photo viewer, with larger thumbnails and "
                       "browser-ready photos beside index/). Otherwise as chosen in the "
                       "window's album settings."),
        QStringLiteral("style") };
    const QCommandLineOption recursive { QStringLiteral("recursive"),
        QStringLiteral("With --album: publish the folder and every folder below it holding "
                       "photos as linked albums, with overview pages above them, doing again "
                       "only what changed since the last run.") };
    const QCommandLineOption maxMegapixels { QStringLiteral("max-megapixels"),
        QStringLiteral("Refuse images that declare more than <n> megapixels (default: the "
                       "MaxMegapixels line of Orvella-extra.ini, else %1).")
            .arg(DefaultMaxImagePixels / 1000000),
        QStringLiteral("n") };
    // Both texts go into one arg() call, so a percent sign inside the first is not taken for the
    // place of the second.
    const QCommandLineOption allFormats { QStringLiteral("all-formats"),
        QStringLiteral("%1 (and %2) for this run.")
            .arg(allFormatsSwitchText(), otherNamesReadOnRequest()) };
    const QCommandLineOption window { QStringLiteral("window"),
        QStringLiteral("Open the window on the folder or image given (or, without a path, on "
                       "the folder of the last session) and process nothing.") };
};

UsageError usageError(const QString &problem)
{
    return { problem };
}

} // namespace

// Overlays only what was given. The formats switch can turn allFormats on but never off: without
// it, a saved true stays true.
void CommandLine::applyTo(Settings &settings) const
{
    if (maxImagePixels)
        settings.maxImagePixels = *maxImagePixels;
    if (albumStyle)
        settings.albumStyle = *albumStyle;
    if (allFormats)
        settings.allFormats = true;
}

Result<CommandLine, UsageError> parseCommandLine(const QStringList &words)
{
    QCommandLineParser parser;
    // Options must be registered before parse(), which refuses any name it does not know.
    const Options options(parser);
    // The parser skips the program's name.
    if (!parser.parse(QStringList(QStringLiteral("orvella")) + words))
        return usageError(parser.errorText());

    CommandLine line;
    // parse(), unlike process(), does not act on help or version itself, so both are looked at
    // here. The value checks come later: --help --max-megapixels=abc still gives Help, and help
    // wins when version is asked for too.
    if (parser.isSet(options.help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(options.version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    line.paths = parser.positionalArguments();

    if (parser.isSet(options.window)) {
        for (const QCommandLineOption *other : { &options.album, &options.albumStyle,
                 &options.recursive, &options.maxMegapixels, &options.allFormats }) {
            if (parser.isSet(*other))
                return usageError(QStringLiteral("--window goes with no other option."));
        }
        // No path at all is allowed here, which is why this branch returns before the check for an
        // empty list below.
        if (line.paths.size() > 1)
            return usageError(QStringLiteral("--window opens one folder or image, not %1 paths.")
                                  .arg(line.paths.size()));
        line.action = CommandLine::Action::Window;
        return line;
    }
    // An empty word list ends here as well, so a caller that opens the window without arguments
    // has to decide that before parsing.
    if (line.paths.isEmpty())
        return usageError(QStringLiteral("an image file or a folder is needed with options."));
    if (parser.isSet(options.maxMegapixels)) {
        bool ok = false;
        const QString given = parser.value(options.maxMegapixels);
        const double megapixels = given.toDouble(&ok);
        if (!ok || !(megapixels > 0) || megapixels > 1e6)
            return usageError(
                QStringLiteral("--max-megapixels wants a number above 0, not \"%1\".").arg(given));
        // 12.5 becomes 12500000 pixels; a fraction of a pixel is cut off.
        line.maxImagePixels = qint64(megapixels * 1e6);
    }
    line.album = parser.isSet(options.album);
    if (parser.isSet(options.albumStyle)) {
        const QString given = parser.value(options.albumStyle);
        // Lower-cased for the comparison only, so Modern and MODERN both work while the error
        // quotes the word as typed.
        const QString name = given.toLower();
        if (name == QLatin1String("classic"))
            line.albumStyle = AlbumStyle::Classic;
        else if (name == QLatin1String("modern"))
            line.albumStyle = AlbumStyle::Modern;
        else
            return usageError(
                QStringLiteral("--album-style wants \"classic\" or \"modern\", not \"%1\".")
                    .arg(given));
        // Checked after the name, so a misspelt style is reported first even when --album is
        // missing as well.
        if (!line.album)
            return usageError(QStringLiteral("--album-style goes with --album."));
    }
    line.recursive = parser.isSet(options.recursive);
    if (line.recursive && !line.album)
        return usageError(QStringLiteral("--recursive goes with --album."));
    line.allFormats = parser.isSet(options.allFormats);
    return line;
}

QString commandLineHelp(const QString &programFolder)
{
    QCommandLineParser parser;
    // Not read again, but needed: constructing it registers the options and the path argument that
    // helpText() lists.
    const Options options(parser);
    parser.setApplicationDescription(commandLineDescription(programFolder));
    return parser.helpText();
}

QString usageMessage(const UsageError &error, const QString &programFolder)
{
    // The help is appended after arg() has run, so a percent sign in the folder's name is left as
    // it is.
    return QStringLiteral("orvella: %1\n\n").arg(error.text) + commandLineHelp(programFolder);
}

// Only the exact word counts, so --window=x does not.
bool asksForWindow(const QStringList &words)
{
    for (const QString &word : words) {
        // Everything after "--" is a path, as it is for the parser: -- --window names a file
        // called --window.
        if (word == QLatin1String("--"))
            return false;
        if (word == QLatin1String("--window"))
            return true;
    }
    return false;
}

QString stripArgumentQuotes(const QString &argument)
{
    const QLatin1Char quote('"');
    // Takes off one pair at most. The size test keeps a lone quote from serving as both ends; it
    // falls through to the next test and gives an empty string, as a bare pair does here.
    if (argument.size() >= 2 && argument.startsWith(quote) && argument.endsWith(quote))
        return argument.mid(1, argument.size() - 2);
    // A quote without its partner is dropped alone: the path's last letter
    // is no closing quote.
    if (argument.startsWith(quote))
        return argument.mid(1);
    // A closing quote without an opening one stays part of the path.
    return argument;
}

} // namespace Orvella
