/*
 * Builds the classic album page as one string of HTML and turns it into bytes for saving. The page
 * is assembled from top to bottom: head, body colours, optional title, a table with one cell per
 * image, and a closing line with the photo count and date. The builder reads nothing but its
 * input, and every line break it adds itself is CR LF. Encoding is a separate last step, because
 * the head declares a single-byte character set while the string may hold any Unicode character.
 */
#include "album/albumpage.h"

#include <QHash>
#include <QStringDecoder>

namespace Orvella {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Returns one complete table cell whose link leads to the full image. Addresses go through
// relativeAddress first and escapedHtml second, since the result sits inside a quoted attribute.
QString cell(const AlbumImage &image, const Settings &settings, const QString &textColour,
    const QLocale &locale)
{
    QString text = QStringLiteral("<td align=\"center\"><font color=\"") + textColour
        + QStringLiteral("\"><a href=\"") + escapedHtml(relativeAddress(image.name))
        + QStringLiteral("\">");
    // Without a thumbnail the name becomes the link text, and the cell ends here: the name, size
    // and date switches below have no effect on it.
    if (!image.hasThumbnail)
        return text + escapedHtml(image.name) + QStringLiteral("</a></font></td>") + crlf;
    text += QStringLiteral("<img border=\"0\" src=\"index/")
        + escapedHtml(relativeAddress(thumbnailName(image.name))) + QStringLiteral("\" alt=\"")
        + escapedHtml(image.name) + QStringLiteral("\"></a>");
    if (settings.HtmlAddNames == 1)
        text += QStringLiteral("<br>") + escapedHtml(image.name);
    // Crosswise, as the album always had them: the size line follows the
    // "dates" switch and the date line the "sizes" switch.
    if (settings.HtmlAddDates == 1)
        text += QStringLiteral("<br>") + QString::number(sizeInKb(image.bytes))
            + QStringLiteral("kb");
    if (settings.HtmlAddSizes == 1)
        text += QStringLiteral("<br>") + mediumDate(image.modified, locale);
    return text + QStringLiteral("</font></td>") + crlf;
}

} // namespace

QString buildAlbumPage(const AlbumPageInput &input)
{
    const Settings &s = input.settings;
    const QString textColour = htmlColour(s.HtmlTextColor);
    const int mode = s.HtmlTitleMode;
    // Modes 0 and 2 show the title in both head and body. Mode 1 gets a fixed head title and no
    // heading, and any other value gets neither.
    const bool showsTitle = mode == 0 || mode == 2;
    // The folder name comes from the disk and is escaped; the user's typed
    // title is their own HTML.
    const QString title
        = mode == 0 || input.titleIsFolderName ? escapedHtml(input.title) : input.title;

    QString page;
    page += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\"><html>") + crlf;
    page += QStringLiteral("<head>") + crlf;
    page += QStringLiteral("<meta http-equiv=\"Content-Type\"") + crlf;
    page += QStringLiteral("content=\"text/html; charset=iso-8859-1\">");
    page += QStringLiteral("<meta name=\"GENERATOR\" content=\"Orvella %1\">")
                .arg(QStringLiteral(ORVELLA_VERSION));
    if (mode == 1)
        page += QStringLiteral("<title>Orvella Album</title>");
    else if (showsTitle)
        page += QStringLiteral("<title>") + title + QStringLiteral("</title>");
    page += crlf + QStringLiteral("<body bgcolor=\"") + htmlColour(s.HtmlBackColor)
        + QLatin1Char('"');
    if (!input.backgroundFile.isEmpty()) {
        page += QStringLiteral(" background=\"index/")
            + escapedHtml(relativeAddress(input.backgroundFile)) + QLatin1Char('"');
    }
    page += QStringLiteral(">") + crlf;
    if (s.HtmlUseHeader == 1)
        page += s.HtmlHeader + crlf;
    page += QStringLiteral("<br><font face=\"") + escapedHtml(s.HtmlTitleFont)
        + QStringLiteral("\" color=\"") + textColour + QStringLiteral("\">");
    if (showsTitle) {
        page += QStringLiteral("<p align=\"center\"><font size=\"6\"><i><b>") + title
            + QStringLiteral("</b></i></font></p>");
    }
    page += QStringLiteral("</font><br><hr>") + crlf;
    page
        += QStringLiteral("<font face=\"Arial\" color = \"") + textColour + QStringLiteral("\" > ");
    page
        += QStringLiteral("<table border=\"0\" width=\"100%\" cellspacing=\"8\" cellpadding=\"0\">")
        + crlf;
    page += QStringLiteral("<tr>") + crlf;
    const int perRow = s.HtmlPerRow;
    int inRow = 0;
    for (const AlbumImage &image : input.images) {
        page += cell(image, s, textColour, input.locale);
        // Counting comes before the comparison, so a row closes right after its last cell. With 3
        // per row and 7 images, rows break after the third and sixth, and the seventh stays in the
        // row closed below the loop. A count of zero or less never matches, which leaves all
        // images in one row.
        if (++inRow == perRow) {
            page += QStringLiteral("</tr>") + crlf + QStringLiteral("<tr>") + crlf;
            inRow = 0;
        }
    }
    page += QStringLiteral("</tr>") + crlf;
    page += QStringLiteral("</table>") + crlf;
    page += QStringLiteral("<hr>") + crlf;
    if (s.HtmlUseFooter == 1)
        page += s.HtmlFooter + crlf;
    // The arg calls bind to the last literal alone, so the colour joined before it is not searched
    // for place markers.
    page += QStringLiteral("<br><font size=\"1\" color=\"") + textColour
        + QStringLiteral("\">Orvella HTML Album, %1 photos, Compiled on %2</font><br><br>")
              .arg(input.images.size())
              .arg(generalDateTime(input.compiled, input.locale));
    page += QStringLiteral("</body>") + crlf;
    page += QStringLiteral("</html>") + crlf;
    return page;
}

QByteArray encodeAlbumPage(const QString &page)
{
    // Windows-1252 bytes for the characters it has, found by decoding every byte once.
    static const QHash<char32_t, char> byteOf = [] {
        QHash<char32_t, char> map;
        QStringDecoder decoder("windows-1252");
        // Bytes that do not decode to exactly one real character stay out of the map, so they are
        // never written for a character.
        for (int b = 0; b < 256; ++b) {
            const QString decoded = decoder.decode(QByteArray(1, char(b)));
            if (decoded.size() == 1 && decoded != QChar::ReplacementCharacter)
                map.insert(decoded.at(0).unicode(), char(b));
        }
        return map;
    }();

    QByteArray bytes;
    // This is only a starting size; references make the result longer.
    bytes.reserve(page.size());
    // UTF-32 joins surrogate pairs, so a character beyond the basic plane gives one reference, not
    // two. The euro sign (U+20AC) becomes byte 0x80, while U+03A9 has no byte and becomes &#937;
    // in decimal.
    for (const char32_t codePoint : page.toUcs4()) {
        const auto found = byteOf.constFind(codePoint);
        if (found != byteOf.constEnd())
            bytes.append(*found);
        else
            bytes.append("&#" + QByteArray::number(quint32(codePoint)) + ';');
    }
    return bytes;
}

} // namespace Orvella
