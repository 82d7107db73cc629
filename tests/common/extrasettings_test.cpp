#include "common/extrasettings.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Orvella {
namespace {

using Testing::writeFile;

TEST(ExtraSettings, EverySettingSurvivesTheRoundTrip)
{
    QTemporaryDir dir;
    Settings s;
    s.maxImagePixels = qint64(42) * 1000 * 1000;
    s.allFormats = true;
    s.albumStyle = AlbumStyle::Modern;
    s.homePage = QStringLiteral("https://example.org/fotos?a=b");
    s.recentFolders
        = { QStringLiteral("/home/anna/Fotos/Ünterwegs/"), QStringLiteral("/media/x/") };
    s.effectSwitchesByKey
        = { { QStringLiteral("UseGreyscale"), 1 }, { QStringLiteral("UseBlur"), 0 } };

    ASSERT_TRUE(saveExtraSettings(s, dir.path()).ok());
    Settings read;
    ASSERT_TRUE(loadExtraSettings(read, dir.path()).ok());

    EXPECT_EQ(read, s);
    EXPECT_EQ(extraSettingsText(s),
        "MaxMegapixels=42\nAllFormats=1\nAlbumStyle=modern\n"
        "HomePage=https://example.org/fotos?a=b\n"
        "RecentFolder1=/home/anna/Fotos/\xC3\x9Cnterwegs/\nRecentFolder2=/media/x/\n"
        "UseBlur=0\nUseGreyscale=1\n");
}

// The switch of an effect Orvella.ini has no line for: any key beginning with
// Use and holding a whole number, one of another version among them.
TEST(ExtraSettings, AnEffectSwitchIsReadUnderItsKeyAndADamagedOneIsPassedOver)
{
    Settings s;

    parseExtraSettingsText("UseGreyscale=1\nUseBlur = 2\nUseOld=on\nUse=1\nUseHuge=70000\n"
                           "AllFormats=1\n",
        s);

    const QMap<QString, qint16> expected { { QStringLiteral("UseGreyscale"), 1 },
        { QStringLiteral("UseBlur"), 2 } };
    EXPECT_EQ(s.effectSwitchesByKey, expected);
    EXPECT_TRUE(s.allFormats);
}

TEST(ExtraSettings, RecentFoldersAreReadInOrderAndOnlyAsAbsoluteFolders)
{
    const struct
    {
        QByteArray text;
        // The number in the key gives the order, not the place in the text, and gaps close up. In
        // the third row the relative folder is dropped, while /c gains its slash, equals /c/ and
        // is kept once. RecentFolder9 is past the last number, 8.
        QStringList folders;
    } cases[] = {
        { "", { "/kept/" } }, // none named: the list stays
        { "RecentFolder2=/b\nRecentFolder1=/a/\n", { "/a/", "/b/" } },
        { "RecentFolder1=relative/\nRecentFolder3=/c/\nRecentFolder4=/c\n", { "/c/" } },
        { "RecentFolder9=/nine/\nRecentFolder8=/eight/\n", { "/eight/" } },
    };
    for (const auto &c : cases) {
        Settings s;
        s.recentFolders = { QStringLiteral("/kept/") };

        parseExtraSettingsText(c.text, s);

        EXPECT_EQ(s.recentFolders, c.folders) << c.text.toStdString();
    }
    // Only as many as are remembered are written, and none that would break a line.
    Settings many;
    for (int i = 0; i < 10; ++i)
        many.recentFolders << QStringLiteral("/f%1/").arg(i);
    // The folder with a line break takes no number: /f0/ to /f7/ fill the eight places. If it did,
    // RecentFolder8 would be /f6/.
    many.recentFolders.insert(1, QStringLiteral("/two\nlines/"));
    const QByteArray text = extraSettingsText(many);
    EXPECT_TRUE(text.contains("RecentFolder8=/f7/\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("f8")) << text.toStdString();
    EXPECT_FALSE(text.contains("lines")) << text.toStdString();
}

TEST(ExtraSettings, ADamagedLineKeepsOnlyThatFieldsValue)
{
    // Each text damages one line: the other fields are still read.
    const struct
    {
        QByteArray text;
        qint64 megapixels;
        bool allFormats;
        AlbumStyle style;
    } cases[] = {
        { "MaxMegapixels=lots\nAllFormats=1\nAlbumStyle=modern\n", 300, true, AlbumStyle::Modern },
        { "MaxMegapixels=0\nAllFormats=yes\nAlbumStyle=Modern\n", 300, false, AlbumStyle::Modern },
        { "MaxMegapixels=-5\r\nAllFormats=1\r\nAlbumStyle=fancy\r\n", 300, true,
            AlbumStyle::Classic },
        { "# comment\n\n  MaxMegapixels = 12 \nUnknown=3\n=1\ngarbage\n", 12, false,
            AlbumStyle::Classic },
        { QByteArray("\xff\xfe\0\x01", 4), 300, false, AlbumStyle::Classic },
    };
    for (const auto &c : cases) {
        // Starts from the defaults, so a refused line shows as 300 megapixels, false or classic.
        // The \r of a CRLF line and spaces around key and value are trimmed: AllFormats=1\r still
        // reads as true.
        Settings s;

        parseExtraSettingsText(c.text, s);

        EXPECT_EQ(s.maxImagePixels, c.megapixels * 1000 * 1000) << c.text.toStdString();
        EXPECT_EQ(s.allFormats, c.allFormats) << c.text.toStdString();
        EXPECT_EQ(s.albumStyle, c.style) << c.text.toStdString();
    }
}

TEST(ExtraSettings, AMissingFileIsNoErrorAndAFolderInItsPlaceIsOne)
{
    QTemporaryDir dir;
    Settings s;

    EXPECT_TRUE(loadExtraSettings(s, dir.path()).ok());
    EXPECT_EQ(s, Settings());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Orvella-extra.ini")));
    EXPECT_FALSE(loadExtraSettings(s, dir.path()).ok());
    EXPECT_FALSE(saveExtraSettings(s, dir.path()).ok());
}

// The window saves on exit: a line edited by hand while it ran stays, unless
// the session changed that setting too.
TEST(ExtraSettings, ASaveWritesWhatTheSessionChangedAndKeepsWhatWasEditedByHand)
{
    QTemporaryDir dir;
    const QString path = extraSettingsFilePath(dir.path());
    writeFile(path,
        "MaxMegapixels=42\nAllFormats=0\nAlbumStyle=classic\nHomePage=https://a.example/\n"
        "RecentFolder1=/photos/\n");
    Settings loaded;
    ASSERT_TRUE(loadExtraSettings(loaded, dir.path()).ok());
    Settings session = loaded;
    session.maxImagePixels = qint64(50) * 1000 * 1000;
    session.albumStyle = AlbumStyle::Modern;
    session.recentFolders = { QStringLiteral("/trip/"), QStringLiteral("/photos/") };
    session.effectSwitchesByKey.insert(QStringLiteral("UseGreyscale"), 1);

    writeFile(path,
        "MaxMegapixels=7\nAllFormats=1\nAlbumStyle=classic\nHomePage=https://b.example/\n"
        "RecentFolder1=/photos/\nRecentFolder2=/old/\nUseBlur=1\n");
    ASSERT_TRUE(saveExtraSettings(session, dir.path(), loaded).ok());
    EXPECT_EQ(Testing::readFile(path),
        "MaxMegapixels=50\nAllFormats=1\nAlbumStyle=modern\nHomePage=https://b.example/\n"
        "RecentFolder1=/trip/\nRecentFolder2=/photos/\nUseBlur=1\nUseGreyscale=1\n");

    // A file gone meanwhile is written whole from the session.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(saveExtraSettings(session, dir.path(), loaded).ok());
    EXPECT_EQ(Testing::readFile(path), extraSettingsText(session));
}

// What the program does not understand is the user's own: a comment, a key
// of another version, blank lines and the order of the lines stay.
TEST(ExtraSettings, ASaveKeepsEveryOtherLineWhereItWas)
{
    QTemporaryDir dir;
    const QString path = extraSettingsFilePath(dir.path());
    const QByteArray file = "\xEF\xBB\xBF# mine\r\nRecentFolder1=/photos/\nFutureKey=on\n\n"
                            "RecentFolder2=/old/\n  MaxMegapixels = 42\n# end";
    writeFile(path, file);
    Settings loaded;
    ASSERT_TRUE(loadExtraSettings(loaded, dir.path()).ok());
    Settings session = loaded;
    session.recentFolders = { QStringLiteral("/trip/") };

    ASSERT_TRUE(saveExtraSettings(session, dir.path(), loaded).ok());

    // The list shrank to one folder, so its second line goes and the first is rewritten in place.
    // The limit's line loses its spaces, "# end" gains a line break, and the keys the file lacked
    // follow at the end.
    EXPECT_EQ(Testing::readFile(path),
        "\xEF\xBB\xBF# mine\r\nRecentFolder1=/trip/\nFutureKey=on\n\nMaxMegapixels=42\n# end\n"
        "AllFormats=0\nAlbumStyle=classic\nHomePage=\n");
}

// A file too long to read at start was never understood: the save on close
// leaves every line of it as it is and says so, rather than putting the
// session's settings in its place.
TEST(ExtraSettings, ASaveLeavesAFileTooLongToReadAsItIs)
{
    QByteArray manyFolders = "MaxMegapixels=42\n";
    // i % 8 + 1 gives the valid numbers 1 to 8, so these lines are well formed and just their
    // amount, nearly 280'000 bytes, is too much. The other text has few lines but a comment of
    // over 70 KiB.
    for (int i = 0; i < 10000; ++i)
        manyFolders += "RecentFolder" + QByteArray::number(i % 8 + 1) + "=/photos/"
            + QByteArray::number(i) + "/\n";
    const QByteArray texts[] = {
        "MaxMegapixels=42\n# " + QByteArray(70 * 1024, 'x') + "\nAlbumStyle=modern\n",
        manyFolders,
    };

    for (const QByteArray &text : texts) {
        QTemporaryDir dir;
        const QString path = extraSettingsFilePath(dir.path());
        writeFile(path, text);
        Settings loaded;
        EXPECT_FALSE(loadExtraSettings(loaded, dir.path()).ok());
        Settings session = loaded;
        // Gives the save something to write, so that an untouched file is not merely the result of
        // nothing having changed.
        session.recentFolders = { QStringLiteral("/trip/") };

        const Result<void> saved = saveExtraSettings(session, dir.path(), loaded);

        ASSERT_FALSE(saved.ok());
        EXPECT_TRUE(failureText(saved.error()).contains(path))
            << qPrintable(failureText(saved.error()));
        EXPECT_TRUE(failureText(saved.error()).contains("left as it is"))
            << qPrintable(failureText(saved.error()));
        EXPECT_EQ(Testing::readFile(path), text);
    }
}

} // namespace
} // namespace Orvella
