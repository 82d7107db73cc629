/*
 * Checks that a Settings record and the settings file turn into each other without loss, and what
 * happens when the file cannot be read or written. The format goes by position: a value is known
 * only by its line number, so the tests swap or pick out single lines by number. Loading
 * complements the two pane flags, so a test that loads and saves again has to toggle them in
 * between, as the program does at start-up. Files are written into temporary folders, while the
 * tests of parsing alone work on text in memory.
 */
#include "common/settingsfile.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Orvella {
namespace {

using Testing::readFile;
using Testing::writeFile;

const QByteArray crLf = "\r\n";

// The file text with one value line (counted from 1) replaced.
QByteArray withLine(const QByteArray &fileText, int lineNumber, const QByteArray &value)
{
    // Splitting at LF leaves the CR at the end of each piece, so the new value needs a CR of its
    // own and join puts the LFs back. The line number must lie between 1 and the number of lines,
    // as nothing here checks it.
    QList<QByteArray> lines = fileText.split('\n');
    lines[lineNumber - 1] = value + '\r';
    return lines.join('\n');
}

QByteArray lineOf(const QByteArray &fileText, int lineNumber)
{
    return fileText.split('\n').at(lineNumber - 1).chopped(1);
}

// A record far from the defaults, with texts that Windows-1252 holds, texts it
// cannot hold, and a text whose Windows-1252 bytes look like UTF-8.
Settings unusualSettings()
{
    Settings s = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    s.BtnStrength = -3;
    s.CurDir = QStringLiteral("/home/u/\u0424\u043E\u0442\u043E/\u65E5\u672C/");
    s.OutPrefix = QStringLiteral("\u00C3\u00A9");
    // The space at the end is deliberate: a reader or writer that trimmed its lines would lose it.
    s.OutSuffix = QStringLiteral("_caf\u00E9 ");
    s.PatFile = QStringLiteral("/srv/Muster/gr\u00F6\u00DFe.jpg");
    s.Reserved1 = 0.25f;
    s.OutDir = QStringLiteral("../thumbs/");
    s.SepColorFade = 55;
    // The other pane flag keeps its default of 1, so a round trip meets both values.
    s.ShowImageBrowser = 0;
    s.FrameBrowserWidth = 1234;
    s.GeneralBand = 3;
    s.GeneralBandNewRow = true;
    s.ProgressBandNewRow = true;
    s.HtmlTitle = QStringLiteral("Ferien \u20AC 2003 \U0001F600");
    s.HtmlBackColor = { 10, 20, 30 };
    s.HtmlTextColor = { 255, 0, 128 };
    s.HtmlUseHeader = 1;
    // The breaks are CR LF because that is the form that comes back unchanged; a lone LF would be
    // lost and a lone CR would come back as CR LF.
    s.HtmlHeader = QStringLiteral("<h1>\u00A4</h1>\r\n<p>\u03A9</p>\r\n");
    s.HtmlFooter = QStringLiteral("Ende\r\n");
    s.HtmlTitleFont = QStringLiteral("DejaVu Sans");
    return s;
}

// Pins the whole layout, as one line too many or too few would shift every value after it. The
// join puts no line end after the 74th value, so the first of the three CR LFs added ends that
// line and the other two are empty lines.
TEST(SettingsFile, DefaultsFileMatchesTheExpectedBytes)
{
    QTemporaryDir programFolder;
    QTemporaryDir emptyPictures;
    const QString program = programFolder.path();
    // clang-format off
    const QStringList lines = {
        "80", "5", "120", program, "90", "1", "90", "", "", "0",                      // 1..10
        "0", "0", "0", "0", "1", "6", "80", "1", program + "/Backgrounds/backgnd.jpg", // 11..19
        program + "/Frames/Modern/Knit Roses/",                                        // 20
        "7020", "2415", "3750", "11535", "\\index\\", "90", "27", "20", "1", "80",     // 21..30
        "40", "1", "0", "1", "0", "1", "1", "1", "1", "1",                             // 31..40
        "1", "182", "267", "1", "2", "4", "3", "670", "False", "296",                  // 41..50
        "True", "46", "True", "850", "False", "0", "", "4", "1", "none",               // 51..60
        "255", "255", "255", "0", "0", "0", "0", "", "0", "",                          // 61..70
        "Arial", "1", "0", "0"};                                                       // 71..74
    // clang-format on
    const QByteArray expected = lines.join("\r\n").toLatin1() + "\r\n" + "\r\n" + "\r\n";

    const bool written = WriteDefaultSettings(program, emptyPictures.path());

    ASSERT_TRUE(written);
    EXPECT_EQ(readFile(settingsFilePath(program)), expected);
}

TEST(SettingsFile, DefaultsAndSavedFileDifferOnlyInTrailingEmptyLines)
{
    QTemporaryDir programFolder;
    QTemporaryDir pictures;
    // One ordinary file makes the pictures folder the current folder, so both ways of writing have
    // to agree on that choice too.
    writeFile(pictures.filePath("photo.jpg"), "not really a picture");
    const QString path = settingsFilePath(programFolder.path());
    ASSERT_TRUE(WriteDefaultSettings(programFolder.path(), pictures.path()));
    const QByteArray defaultsFile = readFile(path);

    const Result<void> saved
        = INISave(defaultSettings(programFolder.path(), pictures.path()), programFolder.path());

    ASSERT_TRUE(saved.ok()) << failureText(saved.error()).toStdString();
    // The defaults file ends in two empty lines, a saved one in a single empty line.
    EXPECT_EQ(defaultsFile, readFile(path) + crLf);
}

TEST(SettingsFile, LoadingTheDefaultsGivesTheDefaultsWithBothPanesComplemented)
{
    QTemporaryDir programFolder;
    QTemporaryDir pictures;
    ASSERT_TRUE(WriteDefaultSettings(programFolder.path(), pictures.path()));
    Settings expected = defaultSettings(programFolder.path(), pictures.path());
    // Both flags are 1 in the defaults file, and INILoad hands each back as its complement.
    expected.ShowImageBrowser = 0;
    expected.ShowFrameBrowser = 0;
    Settings loaded;

    const Result<void> read = INILoad(loaded, programFolder.path());

    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(loaded == expected);
}

// The record is far from the defaults, so a value dropped on the way cannot be hidden by a default
// that happens to be equal.
TEST(SettingsFile, SaveLoadSaveKeepsEveryByteAndEveryValue)
{
    QTemporaryDir programFolder;
    const Settings original = unusualSettings();
    ASSERT_TRUE(INISave(original, programFolder.path()).ok());
    const QByteArray firstFile = readFile(settingsFilePath(programFolder.path()));

    Settings loaded;
    ASSERT_TRUE(INILoad(loaded, programFolder.path()));
    // Undoes the complement made by loading. The image browser's 0 is saved as "0", loaded as 1
    // and toggled back to 0; without this step the second file would differ from the first.
    loaded.ShowImageBrowser = toggledPaneFlag(loaded.ShowImageBrowser);
    loaded.ShowFrameBrowser = toggledPaneFlag(loaded.ShowFrameBrowser);
    ASSERT_TRUE(INISave(loaded, programFolder.path()).ok());

    EXPECT_TRUE(loaded == original);
    // The comparison above only says that something differs; these two print the texts hardest to
    // encode.
    EXPECT_EQ(loaded.CurDir, original.CurDir);
    EXPECT_EQ(loaded.OutPrefix, original.OutPrefix);
    EXPECT_EQ(readFile(settingsFilePath(programFolder.path())), firstFile);
}

TEST(SettingsFile, LineOneRoundsHalvesToEvenAndKeepsItsValueWhenUnreadable)
{
    struct Case
    {
        QByteArray line;
        qint16 expected;
    };
    // Halves go to the even neighbour, 80.5 down to 80 and 81.5 up to 82. 40000 is above 32767,
    // the largest qint16, and counts as unreadable.
    const Case cases[] = {
        { "80.5", 80 },
        { "81.5", 82 },
        { "abc", 33 }, // kept
        { "", 33 },
        { "40000", 33 },
    };
    const QByteArray defaultsText = settingsFileText(defaultSettings("/opt/orvella", QString()));

    for (const Case &c : cases) {
        Settings settings;
        // Neither the default of 80 nor a result of the readable cases, so a kept value cannot be
        // mistaken for a reset one.
        settings.BtnStrength = 33;

        parseSettingsFileText(withLine(defaultsText, 1, c.line), settings);

        EXPECT_EQ(settings.BtnStrength, c.expected) << "line 1: \"" << c.line.toStdString() << '"';
        EXPECT_EQ(settings.BtnDepth, 5);
    }
}

TEST(SettingsFile, HeaderLineBreaksSurviveAsPilcrows)
{
    struct Case
    {
        const char16_t *header;
        QByteArray line;
        const char16_t *readBack;
    };
    // The header has to fit on one line. On writing, CR becomes the byte B6 and LF is dropped; on
    // reading, B6 becomes CR LF. So "x\ny" is stored as "xy" with its break gone, and a pilcrow
    // typed by the user comes back as a line break.
    const Case cases[] = {
        { u"x\r\ny", "x\xB6y", u"x\r\ny" },
        { u"x\ny", "xy", u"xy" },
        { u"x\ry", "x\xB6y", u"x\r\ny" },
        { u"x\u00B6y", "x\xB6y", u"x\r\ny" },
    };

    for (const Case &c : cases) {
        QTemporaryDir programFolder;
        Settings settings = defaultSettings(programFolder.path(), QString());
        settings.HtmlHeader = QString::fromUtf16(c.header);
        settings.HtmlFooter = settings.HtmlHeader;

        ASSERT_TRUE(INISave(settings, programFolder.path()).ok());
        Settings loaded;
        ASSERT_TRUE(INILoad(loaded, programFolder.path()));

        const QByteArray file = readFile(settingsFilePath(programFolder.path()));
        // Compared as hex so that a failure shows bytes that do not print.
        EXPECT_EQ(lineOf(file, 68).toHex(' '), c.line.toHex(' '));
        EXPECT_EQ(loaded.HtmlHeader, QString::fromUtf16(c.readBack));
        EXPECT_EQ(loaded.HtmlFooter, QString::fromUtf16(c.readBack));
    }
}

TEST(SettingsFile, HiddenImageBrowserStaysHiddenAfterStartUpToggleAndSave)
{
    QTemporaryDir programFolder;
    const QByteArray defaultsText
        = settingsFileText(defaultSettings(programFolder.path(), QString()));
    writeFile(settingsFilePath(programFolder.path()), withLine(defaultsText, 40, "0"));
    Settings settings;

    ASSERT_TRUE(INILoad(settings, programFolder.path()));
    // Taken before the toggle: the stored 0 must be 1 here, 0 after the toggle and "0" in the file
    // again.
    const qint16 afterLoad = settings.ShowImageBrowser;
    settings.ShowImageBrowser = toggledPaneFlag(settings.ShowImageBrowser);
    settings.ShowFrameBrowser = toggledPaneFlag(settings.ShowFrameBrowser);
    ASSERT_TRUE(INISave(settings, programFolder.path()).ok());

    const QByteArray saved = readFile(settingsFilePath(programFolder.path()));
    EXPECT_EQ(afterLoad, 1);
    EXPECT_EQ(settings.ShowImageBrowser, 0);
    EXPECT_EQ(settings.ShowFrameBrowser, 1);
    EXPECT_EQ(lineOf(saved, 40), "0");
    EXPECT_EQ(lineOf(saved, 41), "1");
}

TEST(SettingsFile, ShortFileSetsOnlyTheFieldsOfItsLines)
{
    Settings settings = defaultSettings("/opt/orvella", QString());
    // Off the default on purpose: a parser that reset the fields of absent lines to their defaults
    // would be caught.
    settings.JpegQuality = 77;
    settings.HtmlAddDates = 1;
    Settings expected = settings;
    expected.BtnStrength = 81;
    expected.BtnDepth = 4;
    expected.ThumbSize = 121;
    expected.CurDir = QStringLiteral("/srv");

    // CR LF, a lone CR, a lone LF, and no line end after the last line.
    parseSettingsFileText("81\r\n4\r121\n/srv", settings);

    EXPECT_TRUE(settings == expected);
}

TEST(SettingsFile, StoredPathsReadBackslashesAsSeparatorsAndUntypableTextKeepsItsField)
{
    const Settings defaults = defaultSettings("/opt/orvella", QString());
    QByteArray text = settingsFileText(defaults);
    text = withLine(text, 4, "/home/u/Old\\Pics\\");
    text = withLine(text, 8, "a\\b");
    text = withLine(text, 19, "\\srv\\pat.jpg");
    text = withLine(text, 20, "/opt/orvella\\Frames\\Classic\\Gilt\\");
    text = withLine(text, 25, "\\thumbs\\");
    // A control character makes the whole line unusable, so the title is kept as it was instead of
    // losing just that character.
    text = withLine(text, 57, "x\x01y");
    text = withLine(text, 60, "\x7f");
    // A tab is allowed in the header, and B6 stands for a line break. The literal is split because
    // the c would otherwise be read as a hex digit of \xb6.
    text = withLine(text, 68,
        "a\tb\xb6"
        "c");
    Settings settings = defaults;

    parseSettingsFileText(text, settings);

    EXPECT_EQ(settings.CurDir, "/home/u/Old/Pics/");
    EXPECT_EQ(settings.OutPrefix, "a\\b"); // a name, not a path
    EXPECT_EQ(settings.PatFile, "/srv/pat.jpg");
    EXPECT_EQ(settings.FramePath, "/opt/orvella/Frames/Classic/Gilt/");
    EXPECT_EQ(settings.OutDir, "\\thumbs\\"); // its leading backslash has a meaning of its own
    EXPECT_EQ(settings.HtmlTitle, defaults.HtmlTitle);
    EXPECT_EQ(settings.HtmlBackImage, defaults.HtmlBackImage);
    EXPECT_EQ(settings.HtmlHeader, "a\tb\r\nc");
}

TEST(SettingsFile, DefaultCurDirIsThePicturesFolderOnlyWhenItHoldsAnOrdinaryFile)
{
    struct Case
    {
        const char *description;
        QStringList files;
        QStringList folders;
        bool expectPictures;
    };
    // Dot-files and subfolders do not count as pictures; the last case has a dot-file beside the
    // photo to show that it does no harm either.
    const Case cases[] = {
        { "empty", {}, {}, false },
        { "only a dot-file", { ".directory" }, {}, false },
        { "only a subfolder", {}, { "Holiday" }, false },
        { "an ordinary file", { ".directory", "photo.jpg" }, {}, true },
    };

    for (const Case &c : cases) {
        QTemporaryDir programFolder;
        QTemporaryDir pictures;
        for (const QString &name : c.files)
            writeFile(pictures.filePath(name), "x");
        for (const QString &name : c.folders)
            QDir(pictures.path()).mkdir(name);

        // The slashes are crossed on purpose: the program folder goes in with one and comes out
        // without, the pictures folder the other way round.
        const QString curDir = defaultCurDir(programFolder.path() + "/", pictures.path());

        const QString expected = c.expectPictures ? pictures.path() + "/" : programFolder.path();
        EXPECT_EQ(curDir, expected) << c.description;
    }
}

// An empty name and a folder that does not exist are treated alike.
TEST(SettingsFile, DefaultCurDirIsTheProgramFolderWithoutAPicturesFolder)
{
    QTemporaryDir programFolder;

    const QString unnamed = defaultCurDir(programFolder.path(), QString());
    const QString missing = defaultCurDir(programFolder.path(), programFolder.filePath("missing"));

    EXPECT_EQ(unnamed, programFolder.path());
    EXPECT_EQ(missing, programFolder.path());
}

TEST(SettingsFile, SavingWhereNoFileCanBeWrittenReportsItAndLeavesNoFile)
{
    QTemporaryDir temporary;
    writeFile(temporary.filePath("plain-file"), "x");
    // Saving does not make the folder it is given, and below a plain file no folder could exist at
    // all.
    const QString folders[] = { temporary.filePath("missing"), temporary.filePath("plain-file") };

    for (const QString &folder : folders) {
        const Result<void> saved = INISave(defaultSettings(folder, QString()), folder);

        ASSERT_FALSE(saved.ok());
        EXPECT_TRUE(failureText(saved.error()).contains(settingsFilePath(folder)))
            << failureText(saved.error()).toStdString();
        EXPECT_FALSE(QFile::exists(settingsFilePath(folder)));
    }
    // Hidden entries are listed too, so a leftover temporary file with a dot name would show; the
    // missing folder must not have appeared either.
    EXPECT_EQ(
        QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "plain-file" });
}

// Saving follows a link to its target; a pipe there (or a device, which a
// test must not risk) is no settings file to replace.
TEST(SettingsFile, SavingOverAPipeOrALinkToOneWritesNothing)
{
    QTemporaryDir temporary;
    const QString pipe = temporary.filePath("pipe");
    // Only the link leads to this pipe; the folder "direct" gets one of its own in the very place
    // of the settings file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe), 0600), 0);
    const QString direct = temporary.filePath("direct");
    const QString linked = temporary.filePath("linked");
    ASSERT_TRUE(QDir().mkdir(direct) && QDir().mkdir(linked));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFilePath(direct)), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, settingsFilePath(linked)));

    for (const QString &folder : { direct, linked }) {
        Result<void> saved;

        // Opening a pipe for writing can wait forever for a reader, so the save runs under a
        // watch.
        const bool prompt = Testing::returnsPromptly(
            [&] { saved = INISave(defaultSettings(folder, QString()), folder); },
            settingsFilePath(folder));

        EXPECT_TRUE(prompt) << qPrintable(folder);
        ASSERT_FALSE(saved.ok()) << qPrintable(folder);
        // The message names the settings path even where the pipe lies behind a link.
        EXPECT_EQ(failureText(saved.error()),
            "Could not write \"" + settingsFilePath(folder) + "\": it is not a regular file.");
        EXPECT_FALSE(QFileInfo(settingsFilePath(folder)).isFile());
    }
    // The link's target must still be a pipe; a regular file here would mean that saving had
    // replaced it.
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

TEST(SettingsFile, LoadingWithoutAFileLeavesTheRecordAlone)
{
    QTemporaryDir programFolder;
    const Settings original = unusualSettings();
    // Starts from unusual values, so that a failed load that fell back to the defaults would be
    // noticed.
    Settings settings = original;

    const Result<void> read = INILoad(settings, programFolder.path());

    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(settings == original);
}

} // namespace
} // namespace Orvella
