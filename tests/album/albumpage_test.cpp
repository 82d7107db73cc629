/*
 * Checks the HTML that buildAlbumPage() makes from a list of image records, against exact
 * fragments and one stored page. A test starts from albumSettings(), changes the switches it is
 * about, and gets its text from page(), which fixes the clock and the locale; rows() then reduces
 * a table to its cell counts. The records are made by hand, so no photo has to exist on disk.
 * Markup is checked in the QString, while checks on the character set need the bytes of
 * encodeAlbumPage(), where the text is already converted.
 */
#include "album/albumpage.h"

#include "support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

Settings albumSettings()
{
    Settings s = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    return s; // defaults: mode 0, 4 per row, names only, white on black text
}

// Names count up from img0.jpg, and a count of 0 gives an empty list. Size and date are the same
// for each image, so these pages differ only by how many images they hold.
QList<AlbumImage> images(int count)
{
    QList<AlbumImage> list;
    for (int i = 0; i < count; ++i)
        list.append({ QStringLiteral("img%1.jpg").arg(i), 1000, QDate(2000, 12, 13) });
    return list;
}

QString page(const Settings &s, const QList<AlbumImage> &list,
    const QString &title = QStringLiteral("Trip"), const QString &background = QString())
{
    // An evening hour makes the 12-hour clock visible: 18:05:09 must come out as 6:05:09 PM. The
    // current time or the system's locale would make the expected strings differ between runs and
    // machines.
    return buildAlbumPage(
        { s, title, list, background, QDateTime(QDate(2026, 12, 14), QTime(18, 5, 9)),
            QLocale(QLocale::English, QLocale::UnitedStates) });
}

// The table's rows: for each <tr> the number of cells before its </tr>.
QList<int> rows(const QString &html)
{
    QList<int> result;
    const QString table
        = html.section(QStringLiteral("<table"), 1).section(QStringLiteral("</table>"), 0, 0);
    // The piece before the first row start is dropped by mid(1). A row without cells stays in the
    // result as 0, which the tests for multiples and for an empty list depend on.
    for (const QString &row : table.split(QStringLiteral("<tr>")).mid(1))
        result << int(row.section(QStringLiteral("</tr>"), 0, 0).count(QStringLiteral("<td ")));
    return result;
}

} // namespace

TEST(AlbumPage, MatchesTheGoldenPageByteForByte)
{
    Settings s = albumSettings();
    // Three images at two per row give a full row and a short one; with both captions on, their
    // sizes round to 2, 2 and 1 kb.
    s.HtmlPerRow = 2;
    s.HtmlAddDates = 1;
    s.HtmlAddSizes = 1;
    s.HtmlUseHeader = 1;
    s.HtmlHeader = QStringLiteral("<h3>Our\r\nholiday</h3>");
    s.HtmlUseFooter = 1;
    s.HtmlFooter = QStringLiteral("<p>Footer</p>");
    s.HtmlBackColor = { 255, 0, 5 };
    const QList<AlbumImage> list = { { QStringLiteral("Beach.BMP"), 1500, QDate(2000, 12, 13) },
        { QStringLiteral("Holiday.GIF"), 2500, QDate(2001, 1, 2) },
        { QStringLiteral("z.jpg"), 999, QDate(1999, 7, 31) } };

    // The stored page has one line break more at its end than the encoded page, so it is added
    // here before comparing.
    const QByteArray bytes
        = encodeAlbumPage(page(s, list, QStringLiteral("Trip"), QStringLiteral("paper.jpg")))
        + "\r\n";

    QFile golden(QStringLiteral(ORVELLA_TEST_DATA "/album/golden/small.html"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, golden.readAll());
}

TEST(AlbumPage, RowsBreakAfterPerRowCellsWithAnEmptyLastRowOnAMultiple)
{
    const Settings s = albumSettings();

    // A row is closed and the next one opened as soon as it has four cells, whether or not an
    // image follows. So 5 images give 4 and 1, but 8 give 4, 4 and an empty row.
    EXPECT_EQ(rows(page(s, images(5))), QList<int>({ 4, 1 }));
    EXPECT_EQ(rows(page(s, images(8))), QList<int>({ 4, 4, 0 }));
    EXPECT_EQ(rows(page(s, images(0))), QList<int>({ 0 }));
    EXPECT_TRUE(
        page(s, images(8)).contains(QStringLiteral("</tr>\r\n<tr>\r\n</tr>\r\n</table>\r\n")));
}

TEST(AlbumPage, TitleModesAndTheClosingLine)
{
    Settings s = albumSettings();
    const QString folderTitle = page(s, images(5));
    // Mode 0 shows the passed title in the head and as a heading. Mode 1 ignores it, uses a fixed
    // title and leaves the heading out. Mode 2 takes what it is given, so an empty title stays
    // empty and does not fall back to the fixed one.
    s.HtmlTitleMode = 1;
    const QString noTitle = page(s, images(5));
    s.HtmlTitleMode = 2;
    const QString askedEmpty = page(s, images(5), QString());

    EXPECT_TRUE(folderTitle.contains(QStringLiteral("<title>Trip</title>")));
    EXPECT_TRUE(folderTitle.contains(
        QStringLiteral("<p align=\"center\"><font size=\"6\"><i><b>Trip</b></i></font></p>")));
    EXPECT_TRUE(noTitle.contains(QStringLiteral("<title>Orvella Album</title>")));
    EXPECT_FALSE(noTitle.contains(QStringLiteral("<p align")));
    EXPECT_TRUE(noTitle.contains(
        QStringLiteral("<br><font face=\"Arial\" color=\"#000000\"></font><br><hr>")));
    EXPECT_TRUE(askedEmpty.contains(QStringLiteral("<title></title>")));
    EXPECT_TRUE(askedEmpty.contains(QStringLiteral("<b></b>")));
    // Locale data differ in the space before PM: some have a narrow no-break space (U+202F), some
    // a plain one. Either is accepted, so the test does not depend on the installed Qt.
    EXPECT_TRUE(
        folderTitle.contains(QStringLiteral("Orvella HTML Album, 5 photos, Compiled on 12/14/26 "
                                            "6:05:09\u202fPM</font><br><br></body>\r\n</html>\r\n"))
        || folderTitle.contains(
            QStringLiteral("Orvella HTML Album, 5 photos, Compiled on 12/14/26 6:05:09 PM")))
        << qPrintable(folderTitle.right(120));
    EXPECT_TRUE(folderTitle.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
}

TEST(AlbumPage, ColoursSizesAndDates)
{
    // A kb is 1000 bytes here, and halves go to the even neighbour: 1500 gives 2, 2500 also gives
    // 2, and 3500 gives 4. Plain rounding up of halves would turn 2500 into 3.
    const struct
    {
        qint64 bytes;
        qint64 kb;
    } sizes[] = { { 1500, 2 }, { 2500, 2 }, { 999, 1 }, { 499, 0 }, { 3500, 4 } };

    for (const auto &c : sizes)
        EXPECT_EQ(sizeInKb(c.bytes), c.kb) << c.bytes;
    EXPECT_EQ(htmlColour({ 255, 0, 5 }), QStringLiteral("#FF0005"));
    EXPECT_EQ(htmlColour({ 0, 0, 0 }), QStringLiteral("#000000"));
    EXPECT_EQ(
        mediumDate(QDate(2000, 12, 13), QLocale(QLocale::English)), QStringLiteral("13-Dec-00"));
    // At exactly midnight the time is left out and only the date remains.
    EXPECT_EQ(generalDateTime(QDateTime(QDate(2026, 12, 14), QTime(0, 0)),
                  QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("12/14/26"));
}

TEST(AlbumPage, TheSizeAndDateCaptionsActCrosswise)
{
    Settings s = albumSettings();
    s.HtmlAddNames = 0;
    const QList<AlbumImage> one = { { QStringLiteral("a.jpg"), 1500, QDate(2000, 12, 13) } };

    // HtmlAddSizes puts the date under the picture and HtmlAddDates the size. Names are off, so
    // the caption holds nothing else and each switch can be told by its output alone.
    s.HtmlAddSizes = 1;
    const QString sizesSwitch = page(s, one);
    s.HtmlAddSizes = 0;
    s.HtmlAddDates = 1;
    const QString datesSwitch = page(s, one);

    EXPECT_TRUE(sizesSwitch.contains(QStringLiteral("</a><br>13-Dec-00</font>")));
    EXPECT_FALSE(sizesSwitch.contains(QStringLiteral("kb")));
    EXPECT_TRUE(datesSwitch.contains(QStringLiteral("</a><br>2kb</font>")));
    EXPECT_FALSE(datesSwitch.contains(QStringLiteral("13-Dec-00")));
}

TEST(AlbumPage, NamesFromDiskLinkToThemselvesAndAddNoMarkup)
{
    Settings s = albumSettings();
    const QList<AlbumImage> list = { { QStringLiteral("a&b.jpg"), 1, {} },
        { QStringLiteral("x\"><script>alert(1)</script>.jpg"), 1, {} },
        { QStringLiteral("Фото 1.jpg"), 1, {} }, { QStringLiteral("javascript:go().jpg"), 1, {} } };

    const QString html = page(s, list, QStringLiteral("<b>&</b>"));
    const QByteArray bytes = encodeAlbumPage(html);

    EXPECT_TRUE(html.contains(
        QStringLiteral("<a href=\"a&amp;b.jpg\"><img border=\"0\" src=\"index/a&amp;b.jpg\" "
                       "alt=\"a&amp;b.jpg\"></a><br>a&amp;b.jpg")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    // In a link the name is percent-encoded as UTF-8, while the visible caption becomes numeric
    // character references, since Windows-1252 has no Cyrillic letters.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"%D0%A4%D0%BE%D1%82%D0%BE%201.jpg\"")));
    EXPECT_TRUE(bytes.contains("<br>&#1060;&#1086;&#1090;&#1086; 1.jpg"));
    // With its colon encoded, the name is read as a relative file address and not as a scheme.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"javascript%3Ago().jpg\"")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<title>&lt;b&gt;&amp;&lt;/b&gt;</title>"))); // a folder name, escaped
}

TEST(AlbumPage, TheUsersOwnTitleHeaderAndFooterStandVerbatim)
{
    Settings s = albumSettings();
    // Mode 2 marks the title as typed by the user, so its tags are kept, unlike the folder name of
    // mode 0, which is escaped.
    s.HtmlTitleMode = 2;
    s.HtmlUseHeader = 1;
    s.HtmlHeader = QStringLiteral("<marquee>Hi & welcome</marquee>");

    const QString html = page(s, images(1), QStringLiteral("<i>Summer</i> 2026 – ü"));
    const QByteArray bytes = encodeAlbumPage(html);

    EXPECT_TRUE(html.contains(QStringLiteral("<title><i>Summer</i> 2026 – ü</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">\r\n<marquee>Hi & welcome</marquee>\r\n<br><font")));
    EXPECT_TRUE(bytes.contains("2026 \x96 \xfc</title>")); // Windows-1252 en dash and u-umlaut
}
