#include "common/extrasettings.h"

#include "support/fixtures.h"

#include <QDir>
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

    ASSERT_TRUE(saveExtraSettings(s, dir.path()).ok());
    Settings read;
    ASSERT_TRUE(loadExtraSettings(read, dir.path()).ok());

    EXPECT_EQ(read.maxImagePixels, s.maxImagePixels);
    EXPECT_TRUE(read.allFormats);
    EXPECT_EQ(read.albumStyle, AlbumStyle::Modern);
    EXPECT_EQ(extraSettingsText(s), "MaxMegapixels=42\nAllFormats=1\nAlbumStyle=modern\n");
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

} // namespace
} // namespace Orvella
