#include "album/albummodernpage.h"

#include "common/settingsranges.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Orvella {

namespace {

// The page's fixed style and script, kept as files of their own in the
// program's resources.
QString resourceText(const QString &path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT(opened);
    return opened ? QString::fromUtf8(file.readAll()) : QString();
}

const QString &pageStyle()
{
    static const QString text = resourceText(QStringLiteral(":/album/modernalbum.css"));
    return text;
}

const QString &pageScript()
{
    static const QString text = resourceText(QStringLiteral(":/album/modernalbum.js"));
    return text;
}

// Any text as a quoted CSS string: everything but letters, digits, spaces and
// a few harmless marks is written as a CSS escape, so the text can neither
// end the string nor the style element.
QString cssString(const QString &text)
{
    QString quoted = QStringLiteral("\"");
    for (const char32_t c : text.toUcs4()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' || c == '.' || c >= 0xA0;
        if (plain)
            quoted += QString::fromUcs4(&c, 1);
        else
            quoted += QStringLiteral("\\%1 ").arg(quint32(c), 0, 16);
    }
    return quoted + QLatin1Char('"');
}

// The document title takes no markup: the tags of a typed title are dropped
// (its character references still work there).
QString plainTitle(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(tag);
    return text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
}

QString sizeText(qint64 bytes, const QLocale &locale)
{
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1000 * 1000)
        return QStringLiteral("%1 kB").arg(sizeInKb(bytes));
    return QStringLiteral("%1 MB").arg(locale.toString(double(bytes) / 1e6, 'f', 1));
}

int longerSide(QSize size)
{
    return std::max(size.width(), size.height());
}

// The sizes of a thumbnail's square, in CSS pixels: never narrower than a
// finger (44 pixels) nor much below the thumbnails' own size, never wider
// than the largest thumbnail there is, so none is shown larger than it is.
struct TileSizes
{
    int minimum;
    int maximum;
};

TileSizes tileSizes(const AlbumPageInput &input)
{
    const int thumbSize = SettingRanges::ThumbSize.held(input.settings.ThumbSize);
    const int minimum = std::max(44, int(std::lround(thumbSize * 0.75)));
    int largest = 0;
    for (const AlbumImage &image : input.images)
        largest = std::max({ largest, longerSide(image.thumbnail),
            image.largerThumbnails.isEmpty() ? 0
                                             : longerSide(image.largerThumbnails.last().size) });
    if (largest == 0)
        largest = 2 * thumbSize;
    return { minimum, std::clamp(largest, minimum, std::max(minimum, 2 * thumbSize)) };
}

QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escapedHtml(value)
        + QLatin1Char('"');
}

QString thumbnailImage(const AlbumImage &image, const TileSizes &tiles)
{
    const QString file = relativeAddress(thumbnailName(image.name));
    const QString small = QStringLiteral("index/") + file;
    QString alt = QFileInfo(image.name).completeBaseName();
    if (alt.isEmpty())
        alt = image.name;
    QString img = QStringLiteral("<img") + attribute("src", small);
    if (!image.largerThumbnails.isEmpty() && image.thumbnail.isValid()) {
        const ImageRendition &large = image.largerThumbnails.last();
        // Width descriptors by the longer side: the square a thumbnail fits
        // into is what the browser measures (sizes="auto" where it can, the
        // widest square where it cannot).
        // Joined, not filled in with arg(): the addresses hold percent signs.
        img += attribute("srcset",
                   small + QLatin1Char(' ') + QString::number(longerSide(image.thumbnail))
                       + QStringLiteral("w, ") + large.folder + QLatin1Char('/') + file
                       + QLatin1Char(' ') + QString::number(longerSide(large.size))
                       + QLatin1Char('w'))
            + attribute("sizes", QStringLiteral("auto, %1px").arg(tiles.maximum));
    }
    if (image.thumbnail.isValid()) {
        img += attribute("width", QString::number(image.thumbnail.width()))
            + attribute("height", QString::number(image.thumbnail.height()));
    }
    return img + attribute("alt", alt) + QStringLiteral(" loading=\"lazy\" decoding=\"async\">");
}

QString item(
    const AlbumImage &image, const Settings &s, const TileSizes &tiles, const QLocale &locale)
{
    const QString size = sizeText(image.bytes, locale);
    const QString date = mediumDate(image.modified, locale);
    QString viewerCaption = image.name;
    QString caption;
    if (s.HtmlAddNames == 1)
        caption += QStringLiteral("<span>") + escapedHtml(image.name) + QStringLiteral("</span>");
    if (s.HtmlAddSizes == 1) {
        caption += QStringLiteral("<span class=\"detail\">") + escapedHtml(size)
            + QStringLiteral("</span>");
        viewerCaption += QStringLiteral(" · ") + size;
    }
    if (s.HtmlAddDates == 1 && image.modified.isValid()) {
        caption += QStringLiteral("<time class=\"detail\" datetime=\"")
            + image.modified.toString(Qt::ISODate) + QStringLiteral("\">") + escapedHtml(date)
            + QStringLiteral("</time>");
        viewerCaption += QStringLiteral(" · ") + date;
    }
    QString text = QStringLiteral("<li><a class=\"photo\"")
        + attribute("href", relativeAddress(image.name)) + attribute("data-caption", viewerCaption)
        + QLatin1Char('>')
        + (image.hasThumbnail ? thumbnailImage(image, tiles)
                              : QStringLiteral("<span class=\"nothumb\">") + escapedHtml(image.name)
                    + QStringLiteral("</span>"))
        + QStringLiteral("</a>");
    if (!caption.isEmpty())
        text += QStringLiteral("\n<p class=\"caption\">") + caption + QStringLiteral("</p>");
    return text + QStringLiteral("</li>\n");
}

QString icon(const char *path)
{
    return QStringLiteral("<svg viewBox=\"0 0 24 24\" aria-hidden=\"true\">"
                          "<path d=\"")
        + QLatin1String(path) + QStringLiteral("\"/></svg>");
}

} // namespace

QString buildModernAlbumPage(const AlbumPageInput &input)
{
    const Settings &s = input.settings;
    const int mode = s.HtmlTitleMode;
    const bool showsTitle = mode == 0 || mode == 2;
    // The folder name comes from the disk and is escaped; the user's typed
    // title is their own HTML.
    const QString title = mode == 0 ? escapedHtml(input.title) : input.title;
    const TileSizes tiles = tileSizes(input);

    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, "
                           "initial-scale=1\">\n");
    page += QStringLiteral("<meta name=\"generator\" content=\"Orvella %1\">\n")
                .arg(QStringLiteral(ORVELLA_VERSION));
    page += QStringLiteral("<title>")
        + (showsTitle ? plainTitle(title) : QStringLiteral("Orvella Album"))
        + QStringLiteral("</title>\n<style>\n");
    page += QStringLiteral(":root { --back: %1; --text: %2; --columns: %3; --tile-min: %4px; "
                           "--tile-max: %5px; }\n")
                .arg(htmlColour(s.HtmlBackColor), htmlColour(s.HtmlTextColor))
                .arg(SettingRanges::HtmlPerRow.held(s.HtmlPerRow))
                .arg(tiles.minimum)
                .arg(tiles.maximum);
    page += QStringLiteral(".title { font-family: %1, system-ui, sans-serif; }\n")
                .arg(cssString(s.HtmlTitleFont));
    if (!input.backgroundFile.isEmpty()) {
        // Percent-encoded, the address holds no quote, backslash or angle bracket.
        page += QStringLiteral("body { background-image: url(\"index/%1\"); }\n")
                    .arg(relativeAddress(input.backgroundFile));
    }
    page += pageStyle() + QStringLiteral("</style>\n</head>\n<body>\n");
    if (s.HtmlUseHeader == 1)
        page += s.HtmlHeader + QLatin1Char('\n');
    if (showsTitle)
        page += QStringLiteral("<h1 class=\"title\">") + title + QStringLiteral("</h1>\n");
    page += QStringLiteral("<main>\n<ul class=\"album\">\n");
    for (const AlbumImage &image : input.images)
        page += item(image, s, tiles, input.locale);
    page += QStringLiteral("</ul>\n</main>\n");
    if (s.HtmlUseFooter == 1)
        page += s.HtmlFooter + QLatin1Char('\n');
    page += QStringLiteral("<p class=\"made\">Orvella HTML Album, %1 photos, Compiled on %2</p>\n")
                .arg(input.images.size())
                .arg(escapedHtml(generalDateTime(input.compiled, input.locale)));

    page
        += QStringLiteral("<div class=\"viewer\" id=\"viewer\" role=\"dialog\" aria-modal=\"true\" "
                          "aria-label=\"Photo viewer\" hidden>\n"
                          "<figure>"
                          "<figcaption aria-live=\"polite\"><span class=\"text\"></span>"
                          "<span class=\"position\"></span></figcaption></figure>\n");
    page += QStringLiteral("<button type=\"button\" class=\"close\" aria-label=\"Close\">")
        + icon("M6 6l12 12M18 6L6 18") + QStringLiteral("</button>\n");
    page += QStringLiteral("<button type=\"button\" class=\"previous\" "
                           "aria-label=\"Previous photo\">")
        + icon("M15 5l-7 7 7 7") + QStringLiteral("</button>\n");
    page += QStringLiteral("<button type=\"button\" class=\"next\" aria-label=\"Next photo\">")
        + icon("M9 5l7 7-7 7") + QStringLiteral("</button>\n</div>\n");
    page += QStringLiteral("<script>\n") + pageScript() + QStringLiteral("</script>\n");
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}

} // namespace Orvella
