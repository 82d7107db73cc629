// The page for phones and tablets as text: what it holds, what it fetches,
// how names are escaped and how the album settings shape it. How it behaves
// in a browser is albumbrowser_test.cpp's.
#include "album/albummodernpage.h"

#include "support/fixtures.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

AlbumImage image(
    const QString &name, QSize thumbnail = QSize(120, 90), QSize large = QSize(240, 180))
{
    AlbumImage made { name, 2500, QDate(2000, 12, 13) };
    made.thumbnail = thumbnail;
    if (large.isValid())
        made.largerThumbnails = { { QStringLiteral("index@2x"), large } };
    return made;
}

QString modernPage(const Settings &s, const QList<AlbumImage> &images,
    const QString &title = QStringLiteral("Trip"), const QString &background = QString())
{
    return buildModernAlbumPage(
        { s, title, images, background, QDateTime(QDate(2026, 12, 14), QTime(18, 5, 9)),
            QLocale(QLocale::English, QLocale::UnitedStates) });
}

Settings modernSettings()
{
    return defaultSettings(QStringLiteral("/opt/orvella"), QString());
}

QStringList matches(const QString &text, const QString &pattern)
{
    QStringList found;
    const QRegularExpression expression(pattern);
    for (auto m = expression.globalMatch(text); m.hasNext();)
        found << m.next().captured(1);
    return found;
}

// The grid item of the image with this file name (as it stands in the page).
QString itemOf(const QString &html, const QString &escapedName)
{
    const qsizetype at = html.indexOf(QStringLiteral("data-caption=\"") + escapedName);
    const qsizetype start = html.lastIndexOf(QStringLiteral("<li>"), at);
    return at < 0 ? QString() : html.mid(start, html.indexOf(QStringLiteral("</li>"), at) - start);
}

} // namespace

TEST(ModernAlbumPage, IsOneSelfContainedHtml5PageThatFetchesOnlyFromTheAlbumFolder)
{
    Settings s = modernSettings();
    const QString html
        = modernPage(s, { image(QStringLiteral("a.jpg")), image(QStringLiteral("b.GIF")) },
            QStringLiteral("Trip"), QStringLiteral("paper.jpg"));

    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                                               "<meta charset=\"utf-8\">\n")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</script>\n</body>\n</html>\n")));
    EXPECT_EQ(html.count(QStringLiteral("<style>")), 1);
    EXPECT_EQ(html.count(QStringLiteral("<script>")), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("<link")));
    EXPECT_FALSE(html.contains(QStringLiteral("://")));
    EXPECT_FALSE(html.contains(QStringLiteral("\r")));
    // Every address the page names: the photos, their thumbnails and the background.
    QStringList addresses = matches(html, QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (const QString &set : matches(html, QStringLiteral("srcset=\"([^\"]*)\"")))
        for (const QString &candidate : set.split(QStringLiteral(", ")))
            addresses << candidate.section(QLatin1Char(' '), 0, 0);
    addresses += matches(html, QStringLiteral("url\\(\"([^\"]*)\"\\)"));
    addresses.sort();
    EXPECT_EQ(addresses,
        QStringList({ "a.jpg", "b.GIF", "index/a.jpg", "index/a.jpg", "index/b.jpg", "index/b.jpg",
            "index/paper.jpg", "index@2x/a.jpg", "index@2x/b.jpg" }));
    // The viewer, a labelled modal dialog, waits hidden; without script the
    // thumbnails are plain links to the photos.
    EXPECT_TRUE(html.contains(QStringLiteral("<div class=\"viewer\" id=\"viewer\" role=\"dialog\" "
                                             "aria-modal=\"true\" aria-label=\"Photo viewer\" "
                                             "hidden>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a class=\"photo\" href=\"b.GIF\"")));
}

TEST(ModernAlbumPage, ThumbnailsComeLazilyInTwoSizesWithTheirOwnDimensions)
{
    const Settings s = modernSettings();
    const QString html = modernPage(s,
        { image(QStringLiteral("wide.jpg"), QSize(120, 80), QSize(240, 160)),
            image(QStringLiteral("tall.jpg"), QSize(90, 120), QSize(180, 240)),
            image(QStringLiteral("only small.jpg"), QSize(120, 90), QSize()),
            image(QStringLiteral("none yet.jpg"), QSize(), QSize()) });

    EXPECT_TRUE(itemOf(html, QStringLiteral("wide.jpg"))
                    .contains(QStringLiteral(
                        "<img src=\"index/wide.jpg\" srcset=\"index/wide.jpg 120w, "
                        "index@2x/wide.jpg 240w\" sizes=\"auto, 240px\" width=\"120\" "
                        "height=\"80\" alt=\"wide\" loading=\"lazy\" decoding=\"async\">")));
    // Described by their longer side: each fills the same square.
    EXPECT_TRUE(itemOf(html, QStringLiteral("tall.jpg"))
                    .contains(QStringLiteral("srcset=\"index/tall.jpg 120w, index@2x/tall.jpg "
                                             "240w\" sizes=\"auto, 240px\" width=\"90\" "
                                             "height=\"120\"")));
    const QString onlySmall = itemOf(html, QStringLiteral("only small.jpg"));
    EXPECT_TRUE(onlySmall.contains(QStringLiteral("<img src=\"index/only%20small.jpg\" "
                                                  "width=\"120\" height=\"90\"")));
    EXPECT_FALSE(onlySmall.contains(QStringLiteral("srcset")));
    EXPECT_TRUE(itemOf(html, QStringLiteral("none yet.jpg"))
                    .contains(QStringLiteral("<img src=\"index/none%20yet.jpg\" alt=\"none "
                                             "yet\" loading=\"lazy\"")));
    EXPECT_EQ(html.count(QStringLiteral("loading=\"lazy\"")), 4);
}

TEST(ModernAlbumPage, AwkwardNamesAreEscapedAndTheirAddressesPercentEncoded)
{
    const struct
    {
        QString name;
        QString href; // as it stands in the page (escaped for the attribute)
        QString text; // the name as the page shows it
    } cases[] = {
        { QStringLiteral("a&b.jpg"), QStringLiteral("a&amp;b.jpg"), QStringLiteral("a&amp;b.jpg") },
        { QStringLiteral("say \"cheese\".jpg"), QStringLiteral("say%20%22cheese%22.jpg"),
            QStringLiteral("say &quot;cheese&quot;.jpg") },
        { QStringLiteral("x\"><script>alert(1).jpg"),
            QStringLiteral("x%22%3E%3Cscript%3Ealert(1).jpg"),
            QStringLiteral("x&quot;&gt;&lt;script&gt;alert(1).jpg") },
        { QStringLiteral("Фото 1.jpg"), QStringLiteral("%D0%A4%D0%BE%D1%82%D0%BE%201.jpg"),
            QStringLiteral("Фото 1.jpg") },
        { QStringLiteral("50% #1?.jpg"), QStringLiteral("50%25%20%231%3F.jpg"),
            QStringLiteral("50% #1?.jpg") },
        { QStringLiteral("javascript:go().jpg"), QStringLiteral("javascript%3Ago().jpg"),
            QStringLiteral("javascript:go().jpg") },
    };
    QList<AlbumImage> images;
    for (const auto &c : cases)
        images << image(c.name);

    const QString html = modernPage(modernSettings(), images);

    EXPECT_FALSE(html.contains(QStringLiteral("<script>alert")));
    for (const auto &c : cases) {
        const QString item = itemOf(html, c.text);
        ASSERT_FALSE(item.isEmpty()) << qPrintable(c.name);
        const QString thumbnail = c.href.left(c.href.lastIndexOf(QLatin1Char('.')));
        EXPECT_TRUE(item.contains(QStringLiteral("href=\"") + c.href + QLatin1Char('"')))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("src=\"index/") + thumbnail
            + QStringLiteral(".jpg\" srcset=\"index/") + thumbnail
            + QStringLiteral(".jpg 120w, index@2x/") + thumbnail + QStringLiteral(".jpg 240w\"")))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("alt=\"")
            + c.text.left(c.text.lastIndexOf(QLatin1Char('.'))) + QLatin1Char('"')))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("<span>") + c.text + QStringLiteral("</span>")))
            << qPrintable(item);
    }
}

TEST(ModernAlbumPage, TheAlbumSettingsShapeThePage)
{
    Settings s = modernSettings();
    s.HtmlBackColor = { 255, 0, 5 };
    s.HtmlTextColor = { 1, 2, 3 };
    s.HtmlPerRow = 6;
    s.HtmlTitleFont = QStringLiteral("My \"Font\"</style>");
    s.HtmlUseHeader = 1;
    s.HtmlHeader = QStringLiteral("<marquee>Hi & welcome</marquee>");
    s.HtmlUseFooter = 1;
    s.HtmlFooter = QStringLiteral("<p>Footer</p>");
    s.HtmlAddNames = 0;
    s.HtmlAddSizes = 1;
    s.HtmlAddDates = 1;

    const QString html = modernPage(s, { image(QStringLiteral("a.jpg")) },
        QStringLiteral("<Trip> & more"), QStringLiteral("my paper.jpg"));

    EXPECT_TRUE(html.contains(QStringLiteral(":root { --back: #FF0005; --text: #010203; "
                                             "--columns: 6; --tile-min: 90px; --tile-max: 240px; "
                                             "}")));
    EXPECT_TRUE(html.contains(QStringLiteral(".title { font-family: \"My \\22 Font\\22 \\3c \\2f "
                                             "style\\3e \", system-ui, sans-serif; }")));
    EXPECT_EQ(html.count(QStringLiteral("</style>")), 1);
    EXPECT_TRUE(
        html.contains(QStringLiteral("body { background-image: url(\"index/my%20paper.jpg\"); }")));
    EXPECT_TRUE(html.contains(QStringLiteral("<body>\n<marquee>Hi & welcome</marquee>\n<h1 "
                                             "class=\"title\">&lt;Trip&gt; &amp; more</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>&lt;Trip&gt; &amp; more</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("</main>\n<p>Footer</p>\n<p class=\"made\">Orvella "
                                             "HTML Album, 1 photos, Compiled on 12/14/26")));
    // The size and date captions each follow their own switch.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<p class=\"caption\"><span class=\"detail\">2 kB</span><time class=\"detail\" "
        "datetime=\"2000-12-13\">13-Dec-00</time></p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("data-caption=\"a.jpg · 2 kB · 13-Dec-00\"")));

    s.HtmlAddSizes = 0;
    s.HtmlAddDates = 0;
    s.HtmlUseHeader = 0;
    s.HtmlUseFooter = 0;
    s.HtmlTitleMode = 1;
    const QString plain = modernPage(s, { image(QStringLiteral("a.jpg")) });

    EXPECT_FALSE(plain.contains(QStringLiteral("class=\"caption\"")));
    EXPECT_FALSE(plain.contains(QStringLiteral("<h1")));
    EXPECT_FALSE(plain.contains(QStringLiteral("marquee")));
    EXPECT_FALSE(plain.contains(QStringLiteral("background-image")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<title>Orvella Album</title>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("data-caption=\"a.jpg\"")));
}

TEST(ModernAlbumPage, ATypedTitleIsTheUsersHtmlButTheDocumentTitleTakesItsTextOnly)
{
    Settings s = modernSettings();
    s.HtmlTitleMode = 2;

    const QString html = modernPage(s, {}, QStringLiteral("<i>Summer</i> &amp; sun – ü"));

    EXPECT_TRUE(
        html.contains(QStringLiteral("<h1 class=\"title\"><i>Summer</i> &amp; sun – ü</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Summer &amp; sun – ü</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<ul class=\"album\">\n</ul>")));
    EXPECT_TRUE(html.toUtf8().contains("sun \xe2\x80\x93 \xc3\xbc</h1>"));
}

TEST(ModernAlbumPage, TheSquaresFollowTheThumbnailSize)
{
    const struct
    {
        int thumbSize;
        QSize large; // the largest thumbnail there is
        int minimum;
        int maximum;
    } cases[] = {
        { 120, QSize(240, 180), 90, 240 },
        { 120, QSize(250, 200), 90, 240 }, // a border may add a little
        { 120, QSize(), 90, 120 }, // the small ones alone: never shown larger than they are
        { 40, QSize(80, 60), 44, 80 }, // never narrower than a finger
        { 500, QSize(1000, 750), 375, 1000 },
    };
    for (const auto &c : cases) {
        Settings s = modernSettings();
        s.ThumbSize = qint16(c.thumbSize);
        AlbumImage one
            = image(QStringLiteral("a.jpg"), QSize(c.thumbSize, c.thumbSize * 3 / 4), c.large);

        const QString html = modernPage(s, { one });

        EXPECT_TRUE(html.contains(
            QStringLiteral("--tile-min: %1px; --tile-max: %2px;").arg(c.minimum).arg(c.maximum)))
            << c.thumbSize;
    }
}
