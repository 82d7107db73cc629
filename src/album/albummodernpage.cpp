#include "album/albummodernpage.h"

#include "common/settingsranges.h"
#include "imaging/imageformats.h"
#include "imaging/thumbnail.h"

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

// The grid's measures, as modernalbum.css lays it out: the space between
// columns and the page's margin on either side, in CSS pixels.
constexpr int GridGap = 10;
constexpr int PageMargin = 12;
// The widest grid the page plans for: a desktop screen, less its margins
// and a scroll bar.
constexpr int WidestGrid = 1800;

// A picture of an image the grid may show: its address and its longer side.
struct Candidate
{
    QString address;
    int width;
};

// The image's thumbnail and its larger versions, smallest first. A version
// no wider than the one before adds nothing (and a repeated width would
// make the list invalid).
QList<Candidate> candidates(const AlbumImage &image)
{
    const QString file = relativeAddress(thumbnailName(image.name));
    QList<Candidate> list { { QStringLiteral("index/") + file, longerSide(image.thumbnail) } };
    for (const ImageRendition &larger : image.largerThumbnails) {
        if (larger.isValid() && longerSide(larger.size) > list.last().width)
            list.append({ larger.folder + QLatin1Char('/') + file, longerSide(larger.size) });
    }
    return list;
}

bool showsThumbnail(const AlbumImage &image)
{
    return image.hasThumbnail && image.thumbnail.isValid();
}

// The sizes of a thumbnail's square, in CSS pixels. The smallest: never
// narrower than a finger (44 pixels) nor much below the thumbnails' own
// size. The largest: what fills the widest grid with the album's columns,
// but no more than a third of the largest picture every image has, so even
// a screen of three pixels to the point shows each sharp.
struct TileSizes
{
    int minimum;
    int maximum;
};

TileSizes tileSizes(const AlbumPageInput &input)
{
    const int thumbSize = SettingRanges::ThumbSize.held(input.settings.ThumbSize);
    const int columns = SettingRanges::HtmlPerRow.held(input.settings.HtmlPerRow);
    const int minimum = std::max(44, int(std::lround(thumbSize * 0.75)));
    int maximum = (WidestGrid - (columns - 1) * GridGap) / columns;
    for (const AlbumImage &image : input.images) {
        if (showsThumbnail(image))
            maximum = std::min(maximum, candidates(image).last().width / 3);
    }
    return { minimum, std::max(minimum, maximum) };
}

// The tile's width at every screen width, for browsers that cannot measure
// it themselves ("auto"): the grid has as many columns as fit at the
// smallest size, at most the album's number, and stops growing at the
// largest size.
QString tileWidths(const TileSizes &tiles, int columns)
{
    QString text = QStringLiteral("auto, (min-width: %1px) %2px")
                       .arg(columns * tiles.maximum + (columns - 1) * GridGap + 2 * PageMargin)
                       .arg(tiles.maximum);
    // At the smallest size the widest grid begins where its columns stop growing.
    for (int c = tiles.maximum > tiles.minimum ? columns : columns - 1; c > 1; --c) {
        text += QStringLiteral(", (min-width: %1px) calc((100vw - %2px) / %3)")
                    .arg(c * tiles.minimum + (c - 1) * GridGap + 2 * PageMargin)
                    .arg(2 * PageMargin + (c - 1) * GridGap)
                    .arg(c);
    }
    return text + QStringLiteral(", calc(100vw - %1px)").arg(2 * PageMargin);
}

QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escapedHtml(value)
        + QLatin1Char('"');
}

// The name a photo is shown by: its file name without the extension.
QString shownName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// A relative path as an address: each folder and file name percent-encoded,
// the slashes between them kept.
QString pathAddress(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &part : parts) {
        if (part != QLatin1String("..") && part != QLatin1String("."))
            part = relativeAddress(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Browsers show some formats themselves (the format table says which);
// others (HEIC, TIFF...) only as a picture made for them.
bool browserShows(const QString &fileName)
{
    const ImageFormat *format = imageFormatWithExtension(QFileInfo(fileName).suffix());
    return format && format->browsersShow;
}

// What the viewer shows of an image, when not the file itself: the
// browser-ready photo, or for a file the browser cannot show, its largest
// thumbnail. Empty for the file itself.
QString viewerPicture(const AlbumImage &image)
{
    if (image.webImage.isValid())
        return image.webImage.folder + QLatin1Char('/')
            + relativeAddress(thumbnailName(image.name));
    if (browserShows(image.name) || !showsThumbnail(image))
        return QString();
    return candidates(image).last().address;
}

QString thumbnailImage(const AlbumImage &image, const QString &widths)
{
    const QList<Candidate> pictures = candidates(image);
    QString img = QStringLiteral("<img") + attribute("src", pictures.first().address);
    if (pictures.size() > 1 && image.thumbnail.isValid()) {
        // Width descriptors by the longer side: the square a thumbnail fits
        // into is what the browser measures.
        // Joined, not filled in with arg(): the addresses hold percent signs.
        QStringList set;
        for (const Candidate &picture : pictures)
            set << picture.address + QLatin1Char(' ') + QString::number(picture.width)
                    + QLatin1Char('w');
        img += attribute("srcset", set.join(QStringLiteral(", "))) + attribute("sizes", widths);
    }
    if (image.thumbnail.isValid()) {
        img += attribute("width", QString::number(image.thumbnail.width()))
            + attribute("height", QString::number(image.thumbnail.height()));
    }
    return img + attribute("alt", shownName(image.name))
        + QStringLiteral(" loading=\"lazy\" decoding=\"async\">");
}

// When the photo was taken, or else when its file was last changed: as the
// page's script reads it (ISO 8601, the camera's own clock) and as the page
// shows it until the script puts it in the reader's own form.
struct PhotoDate
{
    QString machine;
    QString shown;
};

PhotoDate photoDate(const AlbumImage &image)
{
    if (image.taken.isValid())
        return { image.taken.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
            image.taken.date().toString(Qt::ISODate) };
    if (image.modified.isValid())
        return { image.modified.toString(Qt::ISODate), image.modified.toString(Qt::ISODate) };
    return {};
}

QString item(
    const AlbumImage &image, const Settings &s, const QString &widths, const QLocale &locale)
{
    const QString size = sizeText(image.bytes, locale);
    const QString name = shownName(image.name);
    const PhotoDate date = photoDate(image);
    QString viewerCaption = name;
    QString caption;
    if (s.HtmlAddNames == 1)
        caption += QStringLiteral("<span>") + escapedHtml(name) + QStringLiteral("</span>");
    if (s.HtmlAddSizes == 1) {
        caption += QStringLiteral("<span class=\"detail\">") + escapedHtml(size)
            + QStringLiteral("</span>");
        viewerCaption += QStringLiteral(" · ") + size;
    }
    const bool dated = s.HtmlAddDates == 1 && !date.machine.isEmpty();
    if (dated) {
        caption += QStringLiteral("<time class=\"detail\"") + attribute("datetime", date.machine)
            + QLatin1Char('>') + date.shown + QStringLiteral("</time>");
    }
    const QString shown = viewerPicture(image);
    QString text = QStringLiteral("<li><a class=\"photo\"")
        + attribute("href", relativeAddress(image.name)) + attribute("data-caption", viewerCaption)
        + (dated ? attribute("data-date", date.machine) : QString())
        + (shown.isEmpty() ? QString() : attribute("data-view", shown)) + QLatin1Char('>')
        + (image.hasThumbnail ? thumbnailImage(image, widths)
                              : QStringLiteral("<span class=\"nothumb\">") + escapedHtml(name)
                    + QStringLiteral("</span>"))
        + QStringLiteral("</a>");
    if (!caption.isEmpty())
        text += QStringLiteral("\n<p class=\"caption\">") + caption + QStringLiteral("</p>");
    return text + QStringLiteral("</li>\n");
}

// The way down from the root: each album above as a link, this one as text.
// The trail may end with this page itself (its own address) or with the
// album above it; either way this album closes it.
QString trail(const AlbumPageInput &input, const QString &currentName)
{
    QList<TrailStep> steps = input.trail;
    QString current = currentName;
    const auto isThisPage = [](const QString &address) {
        return address.isEmpty() || address == QLatin1String("index.html")
            || address == QLatin1String("./index.html") || address == QLatin1String("./");
    };
    if (!steps.isEmpty() && isThisPage(steps.last().address))
        current = escapedHtml(steps.takeLast().name);
    QString text = QStringLiteral("<nav class=\"trail\" aria-label=\"Albums\">\n<ol>\n");
    for (const TrailStep &step : steps) {
        text += QStringLiteral("<li><a") + attribute("href", pathAddress(step.address))
            + QLatin1Char('>') + escapedHtml(step.name) + QStringLiteral("</a></li>\n");
    }
    return text + QStringLiteral("<li><span aria-current=\"page\">") + current
        + QStringLiteral("</span></li>\n</ol>\n</nav>\n");
}

QString photoCount(int photos)
{
    return photos == 1 ? QStringLiteral("1 photo") : QStringLiteral("%1 photos").arg(photos);
}

// The albums below, each a card with its cover, name and number of photos.
// A cover fills its card's picture box, cropped, so its versions are told
// by their true widths.
QString subAlbumCards(const QList<SubAlbum> &albums, const QString &widths)
{
    QString text = QStringLiteral("<ul class=\"albums\">\n");
    for (const SubAlbum &album : albums) {
        text += QStringLiteral("<li><a class=\"card\"")
            + attribute("href", pathAddress(album.address)) + QLatin1Char('>');
        if (!album.coverAddress.isEmpty()) {
            const QString cover = pathAddress(album.coverAddress);
            text += QStringLiteral("<span class=\"cover\"><img") + attribute("src", cover);
            QStringList set;
            int widest = album.coverSize.width();
            for (const ImageRendition &larger : album.largerCovers) {
                if (larger.isValid() && widest > 0 && larger.size.width() > widest) {
                    if (set.isEmpty())
                        set << cover + QLatin1Char(' ') + QString::number(widest)
                                + QLatin1Char('w');
                    widest = larger.size.width();
                    set << pathAddress(larger.folder) + QLatin1Char('/')
                            + cover.section(QLatin1Char('/'), -1) + QLatin1Char(' ')
                            + QString::number(widest) + QLatin1Char('w');
                }
            }
            if (!set.isEmpty())
                text += attribute("srcset", set.join(QStringLiteral(", ")))
                    + attribute("sizes", widths);
            if (album.coverSize.isValid()) {
                text += attribute("width", QString::number(album.coverSize.width()))
                    + attribute("height", QString::number(album.coverSize.height()));
            }
            text += QStringLiteral(" alt=\"\" loading=\"lazy\" decoding=\"async\"></span>");
        } else {
            text += QStringLiteral("<span class=\"cover empty\"></span>");
        }
        text += QStringLiteral("<span class=\"name\">") + escapedHtml(album.name)
            + QStringLiteral("</span><span class=\"count\">") + photoCount(album.photos)
            + QStringLiteral("</span></a></li>\n");
    }
    return text + QStringLiteral("</ul>\n");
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
    const bool typed = mode == 2 && !input.titleIsFolderName;
    const QString title = typed ? input.title : escapedHtml(input.title);
    const TileSizes tiles = tileSizes(input);
    const int columns = SettingRanges::HtmlPerRow.held(s.HtmlPerRow);
    const QString widths = tileWidths(tiles, columns);

    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, "
                           "initial-scale=1\">\n");
    page += QStringLiteral("<meta name=\"generator\" content=\"Orvella %1\">\n")
                .arg(QStringLiteral(ORVELLA_VERSION));
    page += QStringLiteral("<title>")
        + (showsTitle ? plainTitle(title) : QStringLiteral("Orvella Album"))
        + QStringLiteral("</title>\n");
    // The page has no icon: no request for one that is not there.
    page += QStringLiteral("<link rel=\"icon\" href=\"data:,\">\n<style>\n");
    page += QStringLiteral(":root { --back: %1; --text: %2; --columns: %3; --tile-min: %4px; "
                           "--tile-max: %5px; }\n")
                .arg(htmlColour(s.HtmlBackColor), htmlColour(s.HtmlTextColor))
                .arg(columns)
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
    if (!input.trail.isEmpty())
        page += trail(input, typed ? plainTitle(title) : escapedHtml(input.title));
    page += QStringLiteral("<main>\n");
    if (!input.subAlbums.isEmpty())
        page += subAlbumCards(input.subAlbums, widths);
    // An overview page shows its albums alone.
    if (!input.images.isEmpty() || input.subAlbums.isEmpty()) {
        page += QStringLiteral("<ul class=\"album\">\n");
        for (const AlbumImage &image : input.images)
            page += item(image, s, widths, input.locale);
        page += QStringLiteral("</ul>\n");
    }
    page += QStringLiteral("</main>\n");
    if (s.HtmlUseFooter == 1)
        page += s.HtmlFooter + QLatin1Char('\n');
    // Every photo the page leads to, its own and those of the albums below.
    qsizetype photos = input.images.size();
    for (const SubAlbum &album : input.subAlbums)
        photos += album.photos;
    page += QStringLiteral("<p class=\"made\">Orvella HTML Album, %1 photos, Compiled on %2</p>\n")
                .arg(photos)
                .arg(escapedHtml(generalDateTime(input.compiled, input.locale)));

    page
        += QStringLiteral("<div class=\"viewer\" id=\"viewer\" role=\"dialog\" aria-modal=\"true\" "
                          "aria-label=\"Photo viewer\" hidden>\n"
                          "<figure>"
                          "<figcaption aria-live=\"polite\"><span class=\"text\"></span>"
                          "<span class=\"position\"></span></figcaption></figure>\n");
    page += QStringLiteral("<button type=\"button\" class=\"close\" aria-label=\"Close\">")
        + icon("M6 6l12 12M18 6L6 18") + QStringLiteral("</button>\n");
    // The file itself, whatever the viewer shows of it; its address is the
    // photo's, set as the viewer moves.
    page += QStringLiteral("<a class=\"download\" download aria-label=\"Download original\">")
        + icon("M12 4v11M7 10l5 5 5-5M5 20h14") + QStringLiteral("</a>\n");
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
