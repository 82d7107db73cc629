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

// Builds an image of 2500 bytes, modified 2000-12-13, with one larger version at index@2x. Passing
// QSize() for large leaves out the larger version, since a default QSize is not valid. Several
// tests below expect these very defaults in the page: the size as "2 kB", the date as 2000-12-13
// and the widths as 120w and 240w, so a change here must be carried into their strings.
AlbumImage image(
    const QString &name, QSize thumbnail = QSize(120, 90), QSize large = QSize(240, 180))
{
    AlbumImage made { name, 2500, QDate(2000, 12, 13) };
    made.thumbnail = thumbnail;
    if (large.isValid())
        made.largerThumbnails = { { QStringLiteral("index@2x"), large } };
    return made;
}

// Fixes the moment of making and the locale, so the page's text does not depend on the day or the
// machine: 14 December 2026 in US English is what gives "Compiled on 12/14/26". The defaults stand
// for a single album with no background, trail or albums below.
QString modernPage(const Settings &s, const QList<AlbumImage> &images,
    const QString &title = QStringLiteral("Trip"), const QString &background = QString(),
    const QList<TrailStep> &trail = {}, const QList<SubAlbum> &subAlbums = {})
{
    return buildModernAlbumPage(
        { s, title, images, background, QDateTime(QDate(2026, 12, 14), QTime(18, 5, 9)),
            QLocale(QLocale::English, QLocale::UnitedStates), trail, subAlbums });
}

// An image with its thumbnail at the settings' size and every larger
// version a published album makes, the browser-ready photo last.
AlbumImage publishedImage(const QString &name)
{
    // The order counts: index@web must stay the last larger version, because one test calls
    // removeLast() to make an image without it.
    AlbumImage made = image(name, QSize(120, 90), QSize(240, 180));
    made.largerThumbnails << ImageRendition { QStringLiteral("index@4x"), QSize(480, 360) }
                          << ImageRendition { QStringLiteral("index@8x"), QSize(960, 720) }
                          << ImageRendition { QStringLiteral("index@web"), QSize(2048, 1536) };
    // The browser-ready photo is entered twice, as a candidate among the larger versions and as
    // webImage, which the viewer tests rely on.
    made.webImage = { QStringLiteral("index@web"), QSize(2048, 1536) };
    return made;
}

Settings modernSettings()
{
    return defaultSettings(QStringLiteral("/opt/orvella"), QString());
}

// Returns what the first capture group took in each match, in page order and with repeats kept. A
// pattern without a group would yield only empty strings.
QStringList matches(const QString &text, const QString &pattern)
{
    QStringList found;
    const QRegularExpression expression(pattern);
    for (auto m = expression.globalMatch(text); m.hasNext();)
        found << m.next().captured(1);
    return found;
}

// The grid item of the image with this address (as it stands in the page).
QString itemOf(const QString &html, const QString &href)
{
    // The closing quote is part of the search, so an address that merely begins with href is not
    // taken for it. The comparison is case-sensitive, and href must already be percent-encoded and
    // escaped as in the page.
    const qsizetype at = html.indexOf(QStringLiteral("href=\"") + href + QLatin1Char('"'));
    const qsizetype start = html.lastIndexOf(QStringLiteral("<li>"), at);
    // When the address is not found, at is -1 and start is meaningless, hence the test before the
    // slice. The slice runs from the <li> before the link up to, but without, its </li>.
    return at < 0 ? QString() : html.mid(start, html.indexOf(QStringLiteral("</li>"), at) - start);
}

} // namespace

// Gathers the addresses from the attributes and the style sheet and compares the whole list, so an
// extra fetch fails the test just as a missing one does.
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
    // The one link element says there is no icon, so none is asked for.
    EXPECT_EQ(html.count(QStringLiteral("<link")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<link rel=\"icon\" href=\"data:,\">")));
    // No scheme separator anywhere means no absolute web address, not even inside the inline style
    // or script.
    EXPECT_FALSE(html.contains(QStringLiteral("://")));
    EXPECT_FALSE(html.contains(QStringLiteral("\r")));
    // Every address the page names: the photos, their thumbnails and the background.
    QStringList addresses = matches(html, QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    // The icon's empty data address fetches nothing. removeOne takes out a single entry, which is
    // enough because the page was just checked to hold one link element.
    addresses.removeOne(QStringLiteral("data:,"));
    // A srcset reads "index/a.jpg 120w, index@2x/a.jpg 240w": splitting at ", " gives the
    // candidates, and the part before the first space is the address. This works because spaces
    // within addresses are written as %20.
    for (const QString &set : matches(html, QStringLiteral("srcset=\"([^\"]*)\"")))
        for (const QString &candidate : set.split(QStringLiteral(", ")))
            addresses << candidate.section(QLatin1Char(' '), 0, 0);
    addresses += matches(html, QStringLiteral("url\\(\"([^\"]*)\"\\)"));
    // Sorted so that the expected list does not depend on where in the page an address stands.
    // Repeats stay in.
    addresses.sort();
    // Two photos give four addresses apiece (the link, the src and two srcset candidates), and the
    // background makes nine. The plain thumbnail appears twice, as src and as first candidate.
    // Thumbnails end in .jpg whatever the photo is, so b.GIF has index/b.jpg.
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

// Covers four kinds of image: a full set of versions, an upright one with versions to be skipped,
// one with a thumbnail only, and one whose thumbnail size is not known.
TEST(ModernAlbumPage, ThumbnailsOfferEveryLargerVersionLazilyWithTheirOwnDimensions)
{
    AlbumImage tall = image(QStringLiteral("tall.jpg"), QSize(90, 120), QSize(180, 240));
    tall.largerThumbnails << ImageRendition { QStringLiteral("index@4x"), QSize(360, 480) }
                          // A small photo: no larger at 8x, nor a size that is not there.
                          << ImageRendition { QStringLiteral("index@8x"), QSize(360, 480) }
                          << ImageRendition { QStringLiteral("index@web"), QSize() };
    const QString html = modernPage(modernSettings(),
        { publishedImage(QStringLiteral("wide.jpg")), tall,
            image(QStringLiteral("only small.jpg"), QSize(120, 90), QSize()),
            image(QStringLiteral("none yet.jpg"), QSize(), QSize()) });

    // The browser takes what the tile's width needs: its own measure where
    // it has one, else the width the grid gives the tile at that screen width.
    const QString widths = QStringLiteral(
        "auto, (min-width: 414px) 90px, (min-width: 314px) calc((100vw - 44px) / 3), "
        "(min-width: 214px) calc((100vw - 34px) / 2), calc(100vw - 24px)");
    // The breakpoints follow from tiles of 90 pixels, gaps of 10 and 24 for both margins together:
    // four columns need 4 * 90 + 3 * 10 + 24 = 414, three need 314 and two 214. In between, the
    // tile gets the screen less margins and gaps, divided by the columns: 24 + 2 * 10 = 44 for
    // three. From 414 on the width is a fixed 90, because the smallest image on this page allows
    // no wider tile.
    EXPECT_TRUE(itemOf(html, QStringLiteral("wide.jpg"))
                    .contains(QStringLiteral("<img src=\"index/wide.jpg\" srcset=\"index/wide.jpg "
                                             "120w, index@2x/wide.jpg 240w, index@4x/wide.jpg "
                                             "480w, index@8x/wide.jpg 960w, index@web/wide.jpg "
                                             "2048w\" sizes=\"")
                        + widths
                        + QStringLiteral("\" width=\"120\" height=\"90\" alt=\"wide\" "
                                         "loading=\"lazy\" decoding=\"async\">")))
        << qPrintable(itemOf(html, QStringLiteral("wide.jpg")));
    // Described by their longer side: each fills the same square.
    EXPECT_TRUE(itemOf(html, QStringLiteral("tall.jpg"))
                    .contains(QStringLiteral("srcset=\"index/tall.jpg 120w, index@2x/tall.jpg "
                                             "240w, index@4x/tall.jpg 480w\" sizes=\"")
                        + widths + QStringLiteral("\" width=\"90\" height=\"120\"")));
    const QString onlySmall = itemOf(html, QStringLiteral("only%20small.jpg"));
    // With no larger version there is nothing to choose from, so the image has its src and
    // dimensions but no srcset.
    EXPECT_TRUE(onlySmall.contains(QStringLiteral("<img src=\"index/only%20small.jpg\" "
                                                  "width=\"120\" height=\"90\"")));
    EXPECT_FALSE(onlySmall.contains(QStringLiteral("srcset")));
    // An unknown thumbnail size leaves out width and height rather than writing an invalid value;
    // the picture is still requested.
    EXPECT_TRUE(itemOf(html, QStringLiteral("none%20yet.jpg"))
                    .contains(QStringLiteral("<img src=\"index/none%20yet.jpg\" alt=\"none "
                                             "yet\" loading=\"lazy\"")));
    EXPECT_EQ(html.count(QStringLiteral("loading=\"lazy\"")), 4);
}

// Runs the names through one page and checks the places where a name or address lands: the link,
// the src, the srcset, the alt text and the caption.
TEST(ModernAlbumPage, AwkwardNamesAreEscapedAndTheirAddressesPercentEncoded)
{
    // Addresses are percent-encoded first and HTML-escaped after. An ampersand may stand in a
    // path, so it survives the first step and becomes &amp; in the second, while a quote is
    // already %22 and needs no more. An encoded colon keeps "javascript:go().jpg" from being read
    // as a scheme, and encoded # and ? keep the name from being cut off as fragment or query.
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

    // The page has a script element of its own, so the check looks for the tag together with the
    // name's text.
    EXPECT_FALSE(html.contains(QStringLiteral("<script>alert")));
    for (const auto &c : cases) {
        const QString item = itemOf(html, c.href);
        // The page shows names without their extension, so the expected text is cut at the last
        // dot: "50% #1?.jpg" is shown as "50% #1?".
        const QString shownName = c.text.left(c.text.lastIndexOf(QLatin1Char('.')));
        ASSERT_FALSE(item.isEmpty()) << qPrintable(c.name);
        // Thumbnails keep the photo's encoded base name and take .jpg, so the link's address
        // without its extension serves for the src and both candidates.
        const QString thumbnail = c.href.left(c.href.lastIndexOf(QLatin1Char('.')));
        EXPECT_TRUE(item.contains(QStringLiteral("href=\"") + c.href + QLatin1Char('"')))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("src=\"index/") + thumbnail
            + QStringLiteral(".jpg\" srcset=\"index/") + thumbnail
            + QStringLiteral(".jpg 120w, index@2x/") + thumbnail + QStringLiteral(".jpg 240w\"")))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("alt=\"") + shownName + QLatin1Char('"')))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("<span>") + shownName + QStringLiteral("</span>")))
            << qPrintable(item);
    }
}

// Makes two pages from one Settings object: first with values that show up or need escaping, then
// with the options switched off. What the second part does not reset, such as HtmlAddNames at 0,
// still holds there.
TEST(ModernAlbumPage, TheAlbumSettingsShapeThePage)
{
    Settings s = modernSettings();
    s.HtmlBackColor = { 255, 0, 5 };
    s.HtmlTextColor = { 1, 2, 3 };
    s.HtmlPerRow = 6;
    // The quote would end the CSS string and </style> would end the style element, so the name
    // tests both ways out of the rule.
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

    // The colours come out as two hex digits per channel: 255, 0, 5 is #FF0005. The largest
    // version here is 240 pixels, which would carry a tile of 240 / 3 = 80; that is below the
    // minimum of 90, so both limits are 90 despite six columns.
    EXPECT_TRUE(html.contains(QStringLiteral(":root { --back: #FF0005; --text: #010203; "
                                             "--columns: 6; --tile-min: 90px; --tile-max: 90px; "
                                             "}")));
    // CSS writes an escaped character as a backslash, its code in hex and a space. The space ends
    // the number: without it, a following letter such as the "s" would be safe but an "a" to "f"
    // or a digit would be read into the code.
    EXPECT_TRUE(html.contains(QStringLiteral(".title { font-family: \"My \\22 Font\\22 \\3c \\2f "
                                             "style\\3e \", system-ui, sans-serif; }")));
    EXPECT_EQ(html.count(QStringLiteral("</style>")), 1);
    EXPECT_TRUE(
        html.contains(QStringLiteral("body { background-image: url(\"index/my%20paper.jpg\"); }")));
    // The header goes in as the HTML it is, bare ampersand included, while the title, here a plain
    // name, is escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("<body>\n<marquee>Hi & welcome</marquee>\n<h1 "
                                             "class=\"title\">&lt;Trip&gt; &amp; more</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>&lt;Trip&gt; &amp; more</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("</main>\n<p>Footer</p>\n<p class=\"made\">Orvella "
                                             "HTML Album, 1 photos, Compiled on 12/14/26")));
    // The size and date captions each follow their own switch.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<p class=\"caption\"><span class=\"detail\">2 kB</span><time class=\"detail\" "
        "datetime=\"2000-12-13\">2000-12-13</time></p>")));
    // The viewer's caption names the photo even with HtmlAddNames at 0; that switch governs only
    // the caption under the thumbnail.
    EXPECT_TRUE(
        html.contains(QStringLiteral("data-caption=\"a · 2 kB\" data-date=\"2000-12-13\"")));

    s.HtmlAddSizes = 0;
    s.HtmlAddDates = 0;
    s.HtmlUseHeader = 0;
    s.HtmlUseFooter = 0;
    s.HtmlTitleMode = 1;
    const QString plain = modernPage(s, { image(QStringLiteral("a.jpg")) });

    // With names, sizes and dates all off, the caption paragraph is left out altogether, not
    // written empty.
    EXPECT_FALSE(plain.contains(QStringLiteral("class=\"caption\"")));
    EXPECT_FALSE(plain.contains(QStringLiteral("<h1")));
    EXPECT_FALSE(plain.contains(QStringLiteral("marquee")));
    EXPECT_FALSE(plain.contains(QStringLiteral("background-image")));
    // Title mode 1 drops the heading, but the document still needs a title and takes a fixed one
    // instead of "Trip".
    EXPECT_TRUE(plain.contains(QStringLiteral("<title>Orvella Album</title>")));
    // The closing bracket right after the caption also proves that no date attribute follows when
    // dates are off.
    EXPECT_TRUE(plain.contains(QStringLiteral("data-caption=\"a\">")));
}

// In title mode 2 the heading receives the title unescaped. The document title cannot hold markup,
// so the tags are removed there, and the entity must come out as &amp; once, not escaped a second
// time.
TEST(ModernAlbumPage, ATypedTitleIsTheUsersHtmlButTheDocumentTitleTakesItsTextOnly)
{
    Settings s = modernSettings();
    s.HtmlTitleMode = 2;

    const QString html = modernPage(s, {}, QStringLiteral("<i>Summer</i> &amp; sun – ü"));

    EXPECT_TRUE(
        html.contains(QStringLiteral("<h1 class=\"title\"><i>Summer</i> &amp; sun – ü</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Summer &amp; sun – ü</title>")));
    // A page with neither photos nor albums below still writes its empty list.
    EXPECT_TRUE(html.contains(QStringLiteral("<ul class=\"album\">\n</ul>")));
    // Checks the bytes: the dash and the ü must be themselves in UTF-8, not numeric entities or
    // replacements.
    EXPECT_TRUE(html.toUtf8().contains("sun \xe2\x80\x93 \xc3\xbc</h1>"));
}

// Checks the two limits of the tile width that the page hands to its style sheet, for different
// thumbnail sizes, column counts and sets of versions.
TEST(ModernAlbumPage, TheSquaresFillTheWidestGridWhileEveryThumbnailStaysSharp)
{
    const AlbumImage published = publishedImage(QStringLiteral("a.jpg"));
    AlbumImage withEffects = published; // no browser-ready photo among its versions
    // Only the list entry goes; webImage stays set. The expected 320 therefore shows that the
    // limit is taken from largerThumbnails.
    withEffects.largerThumbnails.removeLast();
    AlbumImage smallOnly = image(QStringLiteral("b.jpg"), QSize(120, 90), QSize());
    AlbumImage unshown = smallOnly;
    unshown.hasThumbnail = false;
    // The minimum is three quarters of ThumbSize but at least 44: 120 gives 90, 500 gives 375, and
    // 40 would give 30. The maximum is a column's share of 1800 pixels, held to a third of the
    // largest version of the poorest image shown, and never below the minimum. So 960 / 3 = 320
    // beats 442; one column's 1800 is held to 2048 / 3 = 682; 20 columns leave (1800 - 190) / 20 =
    // 80. A 120-pixel thumbnail would carry 40 and is raised to 90.
    const struct
    {
        const char *what;
        int thumbSize;
        int columns;
        QList<AlbumImage> images;
        int minimum;
        int maximum;
    } cases[] = {
        // (1800 - 3 gaps of 10) / 4; the 2048-pixel photo would carry 682.
        { "fills the grid", 120, 4, { published }, 90, 442 },
        { "a third of the largest version", 120, 4, { published, withEffects }, 90, 320 },
        { "never below the smallest", 120, 4, { published, smallOnly }, 90, 90 },
        { "an image without a picture does not count", 120, 4, { withEffects, unshown }, 90, 320 },
        { "one column", 500, 1, { published }, 375, 682 },
        { "many columns", 40, 20, { published }, 44, 80 }, // never narrower than a finger
        { "no photos", 120, 4, {}, 90, 442 },
    };
    for (const auto &c : cases) {
        Settings s = modernSettings();
        s.ThumbSize = qint16(c.thumbSize);
        s.HtmlPerRow = qint16(c.columns);

        const QString html = modernPage(s, c.images);

        EXPECT_TRUE(html.contains(
            QStringLiteral("--tile-min: %1px; --tile-max: %2px;").arg(c.minimum).arg(c.maximum)))
            << c.what;
    }
}

// Checks which picture a link hands to the viewer in data-view, while its href keeps leading to
// the original file.
TEST(ModernAlbumPage, TheViewerShowsABrowserReadyPictureAndOffersTheOriginal)
{
    // Starts with index@2x from image() and adds index@4x, leaving webImage unset, so the expected
    // index@4x shows that the largest version is taken, not the first.
    AlbumImage heicWithoutWeb = image(QStringLiteral("phone.HEIC"));
    heicWithoutWeb.largerThumbnails
        << ImageRendition { QStringLiteral("index@4x"), QSize(480, 360) };
    const struct
    {
        AlbumImage image;
        QString href;
        QString shown; // what the viewer shows; empty for the file itself
    } cases[] = {
        { publishedImage(QStringLiteral("beach.jpg")), QStringLiteral("beach.jpg"),
            QStringLiteral("index@web/beach.jpg") },
        { publishedImage(QStringLiteral("phone.heic")), QStringLiteral("phone.heic"),
            QStringLiteral("index@web/phone.jpg") },
        { publishedImage(QStringLiteral("scan 1.tif")), QStringLiteral("scan%201.tif"),
            QStringLiteral("index@web/scan%201.jpg") },
        // No browser-ready photo: the largest thumbnail where the browser
        // cannot show the file, else the file.
        { heicWithoutWeb, QStringLiteral("phone.HEIC"), QStringLiteral("index@4x/phone.jpg") },
        { image(QStringLiteral("old.gif")), QStringLiteral("old.gif"), QString() },
    };
    // One page holds both phone.heic and phone.HEIC; itemOf tells them apart because its search
    // minds the case.
    QList<AlbumImage> images;
    for (const auto &c : cases)
        images << c.image;

    const QString html = modernPage(modernSettings(), images);

    for (const auto &c : cases) {
        const QString item = itemOf(html, c.href);
        ASSERT_FALSE(item.isEmpty()) << qPrintable(c.href);
        if (c.shown.isEmpty()) {
            // Without data-view the viewer has only the link's own address to show, which is right
            // for a GIF without a browser-ready version.
            EXPECT_FALSE(item.contains(QStringLiteral("data-view"))) << qPrintable(item);
        } else {
            EXPECT_TRUE(item.contains(QStringLiteral("data-view=\"") + c.shown + QLatin1Char('"')))
                << qPrintable(item);
        }
    }
    // No image element is ever given a file the browser cannot show.
    for (const QString &source : matches(html, QStringLiteral("src=\"([^\"]*)\""))) {
        // Only src is read here, since a link may well lead to a .heic or .tif file. A thumbnail
        // such as index/phone.jpg passes; phone.heic as a source would fail.
        EXPECT_TRUE(
            source.endsWith(QLatin1String(".jpg")) || source.endsWith(QLatin1String(".gif")))
            << qPrintable(source);
    }
    EXPECT_TRUE(html.contains(QStringLiteral("<a class=\"download\" download "
                                             "aria-label=\"Download original\">")));
}

// The order of choice is the moment taken, then the file's date, then nothing. A moment taken
// carries its time in datetime, a file's date only the day, and the visible text is the day in
// both cases.
TEST(ModernAlbumPage, PhotosAreDatedWhenTakenElseByTheirFileInIsoForm)
{
    Settings s = modernSettings();
    // This switch governs both the caption's time element and the link's data-date, so without it
    // there would be nothing to compare.
    s.HtmlAddDates = 1;
    AlbumImage taken = image(QStringLiteral("taken.jpg"));
    taken.taken = QDateTime(QDate(2024, 7, 1), QTime(10, 20, 30));
    // The camera's clock as it was, whatever zone the album is made in.
    AlbumImage takenUtc = image(QStringLiteral("utc.jpg"));
    // One minute before midnight on the last day of a month: a shift to a zone further east would
    // show 1 February. The expected text also has no "Z" or offset, which would make a reader's
    // browser shift it.
    takenUtc.taken = QDateTime(QDate(2023, 1, 31), QTime(23, 59, 0), Qt::UTC);
    const AlbumImage unknown = image(QStringLiteral("unknown.jpg")); // modified 2000-12-13
    AlbumImage undated = image(QStringLiteral("undated.jpg"));
    // An invalid date, with no moment taken either, must leave out the element and the attribute
    // rather than write an empty one.
    undated.modified = QDate();
    const struct
    {
        QString href;
        QString time; // the caption's time element; empty for none
    } cases[] = {
        { QStringLiteral("taken.jpg"),
            QStringLiteral(
                "<time class=\"detail\" datetime=\"2024-07-01T10:20:30\">2024-07-01</time>") },
        { QStringLiteral("utc.jpg"),
            QStringLiteral(
                "<time class=\"detail\" datetime=\"2023-01-31T23:59:00\">2023-01-31</time>") },
        { QStringLiteral("unknown.jpg"),
            QStringLiteral("<time class=\"detail\" datetime=\"2000-12-13\">2000-12-13</time>") },
        { QStringLiteral("undated.jpg"), QString() },
    };

    const QString html = modernPage(s, { taken, takenUtc, unknown, undated });

    for (const auto &c : cases) {
        const QString item = itemOf(html, c.href);
        if (c.time.isEmpty()) {
            EXPECT_FALSE(item.contains(QStringLiteral("<time"))) << qPrintable(item);
            EXPECT_FALSE(item.contains(QStringLiteral("data-date"))) << qPrintable(item);
        } else {
            EXPECT_TRUE(item.contains(c.time)) << qPrintable(item);
            // The viewer's caption takes the same moment.
            const QString machine = c.time.section(QLatin1Char('"'), 3, 3);
            // Cut at the quotes, the time element has "detail" as part 1 and the datetime value as
            // part 3, so the expected attribute comes from the same string as the caption.
            EXPECT_TRUE(item.contains(QStringLiteral("data-date=\"") + machine + QLatin1Char('"')))
                << qPrintable(item);
        }
    }
    // The script puts each date in the reader's own form.
    EXPECT_TRUE(html.contains(QStringLiteral("toLocaleDateString")));
}

// Only what follows the last dot is dropped: "v1.2 final.png" becomes "v1.2 final", and README,
// without a dot, stays whole. The link keeps the full name.
TEST(ModernAlbumPage, PhotosAreNamedWithoutTheirExtension)
{
    const struct
    {
        QString name;
        QString href;
        QString shown;
    } cases[] = {
        { QStringLiteral("IMG_0001.HEIC"), QStringLiteral("IMG_0001.HEIC"),
            QStringLiteral("IMG_0001") },
        { QStringLiteral("beach.jpg"), QStringLiteral("beach.jpg"), QStringLiteral("beach") },
        { QStringLiteral("v1.2 final.png"), QStringLiteral("v1.2%20final.png"),
            QStringLiteral("v1.2 final") },
        { QStringLiteral("README"), QStringLiteral("README"), QStringLiteral("README") },
    };
    QList<AlbumImage> images;
    for (const auto &c : cases)
        images << image(c.name);
    AlbumImage unshown = image(QStringLiteral("broken.jpeg"));
    // Without a thumbnail the name stands in the picture's place, and there too without its
    // extension.
    unshown.hasThumbnail = false;
    images << unshown;

    const QString html = modernPage(modernSettings(), images);

    for (const auto &c : cases) {
        const QString item = itemOf(html, c.href);
        EXPECT_TRUE(item.contains(QStringLiteral("<span>") + c.shown + QStringLiteral("</span>")))
            << qPrintable(item);
        EXPECT_TRUE(item.contains(QStringLiteral("data-caption=\"") + c.shown + QLatin1Char('"')))
            << qPrintable(item);
    }
    EXPECT_TRUE(itemOf(html, QStringLiteral("broken.jpeg"))
                    .contains(QStringLiteral("<span class=\"nothumb\">broken</span>")));
}

// The last step is this album, marked as the current page and not linked. The expected text runs
// on to <main>, so it also fixes the trail's place directly before the content.
TEST(ModernAlbumPage, TheTrailLeadsUpToEveryAlbumAboveAndNamesThisOne)
{
    const QList<TrailStep> above { { QStringLiteral("Photos & more"),
                                       QStringLiteral("../../index.html") },
        { QStringLiteral("2024"), QStringLiteral("../index.html") } };
    const QString expected = QStringLiteral(
        "<nav class=\"trail\" aria-label=\"Albums\">\n<ol>\n"
        "<li><a href=\"../../index.html\">Photos &amp; more</a></li>\n"
        "<li><a href=\"../index.html\">2024</a></li>\n"
        "<li><span aria-current=\"page\">Summer &lt;1&gt;</span></li>\n</ol>\n</nav>\n<main>");

    // The steps end at the album above, so the page adds the last one itself from its title,
    // escaped.
    const QString endsAbove = modernPage(modernSettings(), { image(QStringLiteral("a.jpg")) },
        QStringLiteral("Summer <1>"), QString(), above);
    // Here the trail already ends with this album, at index.html. That step's name is used and no
    // second one is added; the differing title "Summer" would show up if the title were taken
    // instead.
    const QString endsHere = modernPage(modernSettings(), { image(QStringLiteral("a.jpg")) },
        QStringLiteral("Summer"), QString(),
        above
            + QList<TrailStep> { { QStringLiteral("Summer <1>"), QStringLiteral("index.html") } });
    const QString single = modernPage(modernSettings(), { image(QStringLiteral("a.jpg")) });

    // A failure prints only the start of the page, where the trail stands, instead of the whole
    // script.
    EXPECT_TRUE(endsAbove.contains(expected)) << qPrintable(endsAbove.left(3000));
    EXPECT_TRUE(endsHere.contains(expected)) << qPrintable(endsHere.left(3000));
    EXPECT_FALSE(single.contains(QStringLiteral("<nav")));
}

// Compares the cards as one exact string, on a page with no photos and on one with a photo, so a
// change in markup, order or spacing must be made here too.
TEST(ModernAlbumPage, TheAlbumsBelowAreCardsBeforeThePhotosOrAlone)
{
    // Three cases: a cover with versions, an album of one photo without a cover, and an empty
    // album. They give the plural, the singular and the zero form of the count.
    const QList<SubAlbum> below {
        { QStringLiteral("Trip #2"), QStringLiteral("Trip #2/index.html"), 12,
            QStringLiteral("Trip #2/index/a b.jpg"), QSize(120, 90),
            { { QStringLiteral("Trip #2/index@2x"), QSize(240, 180) },
                { QStringLiteral("Trip #2/index@8x"), QSize(960, 720) } } },
        { QStringLiteral("Ünë"), QStringLiteral("Ünë/index.html"), 1, QString(), QSize(), {} },
        { QStringLiteral("<empty>"), QStringLiteral("<empty>/index.html"), 0, QString(), QSize(),
            {} },
    };
    // The cards' breakpoints follow the photos' rule with a maximum of 442: 4 * 442 + 3 * 10 + 24
    // = 1822. The cover's largest version, 960, does not lower that to 320. Addresses are encoded
    // but keep their slashes, and alt is empty because the name follows as text.
    const QString cards = QStringLiteral(
        "<ul class=\"albums\">\n"
        "<li><a class=\"card\" href=\"Trip%20%232/index.html\"><span class=\"cover\"><img "
        "src=\"Trip%20%232/index/a%20b.jpg\" srcset=\"Trip%20%232/index/a%20b.jpg 120w, "
        "Trip%20%232/index@2x/a%20b.jpg 240w, Trip%20%232/index@8x/a%20b.jpg 960w\" sizes=\"auto, "
        "(min-width: 1822px) 442px, (min-width: 414px) calc((100vw - 54px) / 4), "
        "(min-width: 314px) calc((100vw - 44px) / 3), (min-width: 214px) calc((100vw - 34px) / "
        "2), calc(100vw - 24px)\" width=\"120\" height=\"90\" alt=\"\" loading=\"lazy\" "
        "decoding=\"async\"></span><span class=\"name\">Trip #2</span><span class=\"count\">12 "
        "photos</span></a></li>\n"
        "<li><a class=\"card\" href=\"%C3%9Cn%C3%AB/index.html\"><span class=\"cover "
        "empty\"></span><span class=\"name\">Ünë</span><span class=\"count\">1 "
        "photo</span></a></li>\n"
        "<li><a class=\"card\" href=\"%3Cempty%3E/index.html\"><span class=\"cover "
        "empty\"></span><span class=\"name\">&lt;empty&gt;</span><span class=\"count\">0 "
        "photos</span></a></li>\n</ul>\n");

    const QString overview
        = modernPage(modernSettings(), {}, QStringLiteral("Photos"), QString(), {}, below);
    // The published photo's 2048 pixels leave the widest tile at 442, so the same card text can be
    // expected on both pages.
    const QString mixed = modernPage(modernSettings(), { publishedImage(QStringLiteral("a.jpg")) },
        QStringLiteral("Photos"), QString(), {}, below);

    EXPECT_TRUE(overview.contains(QStringLiteral("<main>\n") + cards + QStringLiteral("</main>")))
        << qPrintable(overview);
    // The closing quote keeps "albums" from matching. With albums below, a page without photos
    // leaves out the photo list instead of writing it empty.
    EXPECT_FALSE(overview.contains(QStringLiteral("class=\"album\"")));
    // The count adds up the albums below: 12 + 1 + 0 = 13, with no photo of the page's own.
    EXPECT_TRUE(overview.contains(QStringLiteral("Orvella HTML Album, 13 photos")));
    EXPECT_TRUE(mixed.contains(
        QStringLiteral("<main>\n") + cards + QStringLiteral("<ul class=\"album\">\n<li>")));
}
