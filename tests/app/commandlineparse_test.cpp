// The command line read as a value: every option, every usage error, and how
// quotes, "--" and options among the paths are taken. Nothing here runs.
#include "app/commandline.h"

#include <gtest/gtest.h>

using namespace Orvella;

namespace {

using Action = CommandLine::Action;

// Turns the fields into one line of text, so that a failed comparison shows which of them differ.
// Flags and optional values appear just when set: for --album /photos the text ends in "paths
// [/photos], album". A new field in CommandLine needs a part here, or a mismatch in it is reported
// without being shown.
std::string described(const CommandLine &line)
{
    QStringList parts;
    parts << QStringLiteral("action %1").arg(int(line.action))
          << QStringLiteral("paths [%1]").arg(line.paths.join(QStringLiteral("|")));
    if (line.album)
        parts << QStringLiteral("album");
    if (line.recursive)
        parts << QStringLiteral("recursive");
    if (line.allFormats)
        parts << QStringLiteral("all formats");
    if (line.maxImagePixels)
        parts << QStringLiteral("max %1 pixels").arg(*line.maxImagePixels);
    if (line.albumStyle)
        parts << QStringLiteral("style %1").arg(int(*line.albumStyle));
    return parts.join(QStringLiteral(", ")).toStdString();
}

CommandLine runOf(const QStringList &paths)
{
    CommandLine line;
    line.paths = paths;
    return line;
}

} // namespace

TEST(CommandLineParsing, EveryOptionAndItsValueReachTheValue)
{
    const QString photo = QStringLiteral("/photos/a.jpg");
    const QString folder = QStringLiteral("/photos");
    // Builds an expected value in one expression: a plain run over the paths, then the changes
    // made by set. The help and version rows pass no paths, because the parser drops those it was
    // given: --window with two paths and --help gives the help action and an empty list.
    const auto with = [&](const QStringList &paths, const std::function<void(CommandLine &)> &set) {
        CommandLine line = runOf(paths);
        set(line);
        return line;
    };
    // Megapixels become pixels by a factor of a million, fractions included: 12.5 gives
    // 12'500'000. The row with 1000000 gives 10^12 pixels, which needs a 64-bit field, and is the
    // upper end of the range: 1000001 is refused in the error test. In the last row help wins over
    // a version option that follows it.
    const struct
    {
        QStringList words;
        CommandLine expected;
    } cases[] = {
        { { photo }, runOf({ photo }) },
        { { photo, folder }, runOf({ photo, folder }) },
        { { QStringLiteral("--album"), folder },
            with({ folder }, [](CommandLine &l) { l.album = true; }) },
        { { QStringLiteral("--album"), QStringLiteral("--album-style=modern"), folder },
            with({ folder },
                [](CommandLine &l) {
                    // Both fields are expected, since a style is accepted just together with
                    // --album; on its own it is a usage error.
                    l.album = true;
                    l.albumStyle = AlbumStyle::Modern;
                }) },
        // The style's name in any letter case, its value as the next word.
        { { QStringLiteral("--album-style"), QStringLiteral("CLASSIC"), QStringLiteral("--album"),
              folder },
            with({ folder },
                [](CommandLine &l) {
                    l.album = true;
                    l.albumStyle = AlbumStyle::Classic;
                }) },
        { { QStringLiteral("--album"), QStringLiteral("--recursive"), folder },
            with({ folder },
                [](CommandLine &l) {
                    l.album = true;
                    l.recursive = true;
                }) },
        { { QStringLiteral("--max-megapixels=12.5"), folder },
            with({ folder }, [](CommandLine &l) { l.maxImagePixels = 12'500'000; }) },
        { { QStringLiteral("--max-megapixels"), QStringLiteral("1000000"), folder },
            with({ folder }, [](CommandLine &l) { l.maxImagePixels = 1'000'000'000'000; }) },
        { { QStringLiteral("--all-formats"), folder },
            with({ folder }, [](CommandLine &l) { l.allFormats = true; }) },
        // Options may follow the paths.
        { { folder, QStringLiteral("--all-formats"), photo },
            with({ folder, photo }, [](CommandLine &l) { l.allFormats = true; }) },
        { { QStringLiteral("--window") },
            with({}, [](CommandLine &l) { l.action = Action::Window; }) },
        { { QStringLiteral("--window"), photo },
            with({ photo }, [](CommandLine &l) { l.action = Action::Window; }) },
        // Help and version answer whatever else the line asks for.
        { { QStringLiteral("--help") }, with({}, [](CommandLine &l) { l.action = Action::Help; }) },
        { { QStringLiteral("-h") }, with({}, [](CommandLine &l) { l.action = Action::Help; }) },
        { { QStringLiteral("--window"), photo, folder, QStringLiteral("--help") },
            with({}, [](CommandLine &l) { l.action = Action::Help; }) },
        { { QStringLiteral("--recursive"), QStringLiteral("--help") },
            with({}, [](CommandLine &l) { l.action = Action::Help; }) },
        { { QStringLiteral("--version") },
            with({}, [](CommandLine &l) { l.action = Action::Version; }) },
        { { QStringLiteral("-v"), QStringLiteral("--album") },
            with({}, [](CommandLine &l) { l.action = Action::Version; }) },
        { { QStringLiteral("--help"), QStringLiteral("--version") },
            with({}, [](CommandLine &l) { l.action = Action::Help; }) },
    };

    for (const auto &c : cases) {
        const Result<CommandLine, UsageError> parsed = parseCommandLine(c.words);

        // A failed row ends the test here, because the lines below dereference the result. The
        // message calls error() just when the assertion fails, which is when there is an error to
        // read.
        ASSERT_TRUE(parsed.ok()) << qPrintable(c.words.join(' ')) << ": "
                                 << qPrintable(parsed.error().text);
        // The texts are compared first for a readable message; the == below also catches a field
        // that described() leaves out.
        EXPECT_EQ(described(*parsed), described(c.expected)) << qPrintable(c.words.join(' '));
        EXPECT_TRUE(*parsed == c.expected) << qPrintable(c.words.join(' '));
    }
}

// One line can break several rules, and the rows fix which one is reported. An unknown option is
// named even beside --help; --window with --recursive and no --album gets the --window message,
// not the one that asks for --album. A change in the order of the parser's checks shows up here as
// a different text.
TEST(CommandLineParsing, EveryUsageErrorSaysWhatIsWrong)
{
    const QString folder = QStringLiteral("/photos");
    const struct
    {
        // The limit is probed with text, 0, a negative number and 1000001, one above the largest
        // value taken. The nan row matters on its own: ordered comparisons with NaN are false, so
        // a check written as "refuse if value <= 0" would let it through.
        QStringList words;
        // The whole message as parsing returns it, without the program name in front, which
        // usageMessage adds. Refused values are quoted as typed.
        QString problem;
    } cases[] = {
        // Qt's own words for what is no option of ours, or lacks its value.
        { { QStringLiteral("--bogus"), folder }, QStringLiteral("Unknown option 'bogus'.") },
        { { folder, QStringLiteral("--bogus") }, QStringLiteral("Unknown option 'bogus'.") },
        { { QStringLiteral("--help"), QStringLiteral("--bogus") },
            QStringLiteral("Unknown option 'bogus'.") },
        { { QStringLiteral("--album=yes"), folder },
            QStringLiteral("Unexpected value after '--album'.") },
        { { QStringLiteral("--album"), QStringLiteral("--album-style") },
            QStringLiteral("Missing value after '--album-style'.") },
        { { QStringLiteral("--album") },
            QStringLiteral("an image file or a folder is needed with options.") },
        { { QStringLiteral("--all-formats") },
            QStringLiteral("an image file or a folder is needed with options.") },
        { { QStringLiteral("--max-megapixels=none"), folder },
            QStringLiteral("--max-megapixels wants a number above 0, not \"none\".") },
        { { QStringLiteral("--max-megapixels=0"), folder },
            QStringLiteral("--max-megapixels wants a number above 0, not \"0\".") },
        { { QStringLiteral("--max-megapixels=-3"), folder },
            QStringLiteral("--max-megapixels wants a number above 0, not \"-3\".") },
        { { QStringLiteral("--max-megapixels=nan"), folder },
            QStringLiteral("--max-megapixels wants a number above 0, not \"nan\".") },
        { { QStringLiteral("--max-megapixels=1000001"), folder },
            QStringLiteral("--max-megapixels wants a number above 0, not \"1000001\".") },
        { { QStringLiteral("--album"), QStringLiteral("--album-style=Fancy"), folder },
            QStringLiteral("--album-style wants \"classic\" or \"modern\", not \"Fancy\".") },
        { { QStringLiteral("--album-style=modern"), folder },
            QStringLiteral("--album-style goes with --album.") },
        { { QStringLiteral("--recursive"), folder },
            QStringLiteral("--recursive goes with --album.") },
        { { QStringLiteral("--recursive"), QStringLiteral("--all-formats"), folder },
            QStringLiteral("--recursive goes with --album.") },
        { { QStringLiteral("--window"), QStringLiteral("--recursive") },
            QStringLiteral("--window goes with no other option.") },
        { { QStringLiteral("--window"), QStringLiteral("--album"), QStringLiteral("--recursive"),
              folder },
            QStringLiteral("--window goes with no other option.") },
        { { QStringLiteral("--window"), QStringLiteral("--album"), folder },
            QStringLiteral("--window goes with no other option.") },
        { { QStringLiteral("--window"), QStringLiteral("--album-style=modern") },
            QStringLiteral("--window goes with no other option.") },
        { { QStringLiteral("--window"), QStringLiteral("--max-megapixels=5") },
            QStringLiteral("--window goes with no other option.") },
        { { QStringLiteral("--window"), QStringLiteral("--all-formats") },
            QStringLiteral("--window goes with no other option.") },
        { { QStringLiteral("--window"), folder, folder },
            QStringLiteral("--window opens one folder or image, not 2 paths.") },
    };

    for (const auto &c : cases) {
        const Result<CommandLine, UsageError> parsed = parseCommandLine(c.words);

        ASSERT_FALSE(parsed.ok()) << qPrintable(c.words.join(' ')) << " was taken as "
                                  << described(*parsed);
        EXPECT_EQ(parsed.error().text, c.problem) << qPrintable(c.words.join(' '));
    }
}

// Parsing and unquoting are two steps, and the table holds the outcome of both. The parser leaves
// quote characters in the paths; stripArgumentQuotes removes them later. This order is what makes
// "--album" in quotes a path: its first character is a quote, not a dash, so the parser passes it
// on, and afterwards it becomes the plain path --album.
TEST(CommandLineParsing, QuotesAndTheEndOfOptionsMakePathsOfWhatLooksLikeAnOption)
{
    const struct
    {
        QStringList words;
        QStringList paths; // as given
        // A leading quote goes, and a closing one goes only with it: three quotes leave the middle
        // one, two leave nothing, and /photos with just a closing quote stays unchanged. Quotes
        // inside a path are kept.
        QStringList runPaths; // as a run takes them
    } cases[] = {
        { { QStringLiteral("\"/my photos/a.jpg\"") }, { QStringLiteral("\"/my photos/a.jpg\"") },
            { QStringLiteral("/my photos/a.jpg") } },
        // A quote without its partner is dropped alone, a closing one kept.
        { { QStringLiteral("\"/photos") }, { QStringLiteral("\"/photos") },
            { QStringLiteral("/photos") } },
        { { QStringLiteral("/photos\"") }, { QStringLiteral("/photos\"") },
            { QStringLiteral("/photos\"") } },
        { { QStringLiteral("/a \"b\" c") }, { QStringLiteral("/a \"b\" c") },
            { QStringLiteral("/a \"b\" c") } },
        { { QStringLiteral("\"\"\"") }, { QStringLiteral("\"\"\"") }, { QStringLiteral("\"") } },
        { { QStringLiteral("\"\"") }, { QStringLiteral("\"\"") }, { QString() } },
        // An option in quotes is a path.
        { { QStringLiteral("\"--album\"") }, { QStringLiteral("\"--album\"") },
            { QStringLiteral("--album") } },
        // After "--" every word is a path.
        { { QStringLiteral("--"), QStringLiteral("--album"), QStringLiteral("-h") },
            { QStringLiteral("--album"), QStringLiteral("-h") },
            { QStringLiteral("--album"), QStringLiteral("-h") } },
        { { QStringLiteral("/photos"), QStringLiteral("--"), QStringLiteral("--window") },
            { QStringLiteral("/photos"), QStringLiteral("--window") },
            { QStringLiteral("/photos"), QStringLiteral("--window") } },
    };

    for (const auto &c : cases) {
        const Result<CommandLine, UsageError> parsed = parseCommandLine(c.words);

        ASSERT_TRUE(parsed.ok()) << qPrintable(c.words.join(' ')) << ": "
                                 << qPrintable(parsed.error().text);
        // The words -h and --window after "--" must not act as options; a parser that missed the
        // marker would give another action here. The marker itself is not among the paths.
        EXPECT_EQ(parsed->action, Action::Run) << qPrintable(c.words.join(' '));
        EXPECT_FALSE(parsed->album) << qPrintable(c.words.join(' '));
        EXPECT_EQ(parsed->paths, c.paths) << qPrintable(c.words.join(' '));
        QStringList runPaths;
        for (const QString &path : parsed->paths)
            runPaths << stripArgumentQuotes(path);
        EXPECT_EQ(runPaths, c.runPaths) << qPrintable(c.words.join(' '));
    }
}

// asksForWindow answers from the raw words, with no parsed CommandLine handed to it, and must
// agree with the parser on "--" and quotes. It wants the exact word, before or after a path:
// --windows does not count.
TEST(CommandLineParsing, OnlyAWindowOptionBeforeTheEndOfOptionsAsksForWidgets)
{
    const struct
    {
        QStringList words;
        bool window;
    } cases[] = {
        { { QStringLiteral("--window") }, true },
        { { QStringLiteral("/photos"), QStringLiteral("--window") }, true },
        { { QStringLiteral("--"), QStringLiteral("--window") }, false },
        { { QStringLiteral("\"--window\"") }, false },
        { { QStringLiteral("--windows") }, false },
        { { QStringLiteral("/photos") }, false },
    };

    for (const auto &c : cases)
        EXPECT_EQ(asksForWindow(c.words), c.window) << qPrintable(c.words.join(' '));
}

TEST(CommandLineParsing, TheOptionsChooseForOneRunAndLeaveTheRestAsLoaded)
{
    // These values differ from the defaults of Settings (300 megapixels, classic style, allFormats
    // off), so a row also fails if applyTo resets a field to its default instead of leaving it as
    // loaded.
    Settings loaded;
    loaded.maxImagePixels = 5'000'000;
    loaded.albumStyle = AlbumStyle::Modern;
    loaded.allFormats = true;
    const struct
    {
        QStringList words;
        qint64 maxImagePixels;
        AlbumStyle style;
        bool allFormats;
    } cases[] = {
        { { QStringLiteral("/photos") }, 5'000'000, AlbumStyle::Modern, true },
        { { QStringLiteral("--max-megapixels=2"), QStringLiteral("/photos") }, 2'000'000,
            AlbumStyle::Modern, true },
        { { QStringLiteral("--album"), QStringLiteral("--album-style=classic"),
              QStringLiteral("/photos") },
            5'000'000, AlbumStyle::Classic, true },
    };

    for (const auto &c : cases) {
        Settings settings = loaded;

        // The result is used without a check, so each row must be a line the parser accepts. The
        // classic style therefore comes with --album, although album has no part in the checks
        // that follow.
        parseCommandLine(c.words).value().applyTo(settings);

        EXPECT_EQ(settings.maxImagePixels, c.maxImagePixels) << qPrintable(c.words.join(' '));
        EXPECT_EQ(settings.albumStyle, c.style) << qPrintable(c.words.join(' '));
        EXPECT_EQ(settings.allFormats, c.allFormats) << qPrintable(c.words.join(' '));
    }
    // The loaded settings have allFormats on already and could not show the option's effect; these
    // begin with it off.
    Settings plain;
    parseCommandLine({ QStringLiteral("--all-formats"), QStringLiteral("/photos") })
        .value()
        .applyTo(plain);
    EXPECT_TRUE(plain.allFormats);
}

TEST(CommandLineParsing, TheHelpNamesEveryOptionAndTheProgramFolderAndFollowsAUsageError)
{
    const QString help = commandLineHelp(QStringLiteral("/opt/orvella-folder"));
    const QString wrong = usageMessage({ QStringLiteral("--recursive goes with --album.") },
        QStringLiteral("/opt/orvella-folder"));

    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: "))) << qPrintable(help);
    // The space after --album keeps this entry from being met by --album-style alone. The entries
    // with a placeholder also require the help to show that the option takes a value.
    for (const char *option : { "--help", "--version", "--album ", "--album-style <style>",
             "--recursive", "--max-megapixels <n>", "--all-formats", "--window", "path..." })
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option << '\n' << qPrintable(help);
    EXPECT_TRUE(help.contains(QStringLiteral("Program folder: /opt/orvella-folder\n")));
    // The error text comes first, after the program name, then a blank line and the whole help,
    // made for the same folder.
    EXPECT_EQ(wrong, QStringLiteral("orvella: --recursive goes with --album.\n\n") + help);
}
