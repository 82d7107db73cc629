/*
 * Turns file names, colours, byte counts and dates into short strings and numbers for album pages,
 * keeping no state between calls.
 */
#include "album/albumtext.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Orvella {

namespace {

QString twoHexDigits(int channel)
{
    // Clamping comes first so the result stays two digits: 300 becomes FF, 5 becomes 05.
    return QStringLiteral("%1").arg(std::clamp(channel, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString escapedHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

QString htmlColour(const RgbTriple &colour)
{
    return QLatin1Char('#') + twoHexDigits(colour.red) + twoHexDigits(colour.green)
        + twoHexDigits(colour.blue);
}

qint64 sizeInKb(qint64 bytes)
{
    // Rounding follows the current floating-point mode, by default to nearest with halves to even.
    return qint64(std::nearbyint(double(bytes) / 1000.0));
}

QString mediumDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QStringLiteral("dd-MMM-yy"));
}

QString generalDateTime(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    // The locale's long time form names the time zone too (the unquoted "t");
    // the general form does not.
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString timeFormat;
    bool quoted = false;
    for (const QChar c : longFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // Quoted literals keep their t, and the quotes stay for toString; "h:mm:ss AP t" leaves a
        // trailing space, which trimmed() removes.
        if (quoted || c != QLatin1Char('t'))
            timeFormat += c;
    }
    return date + QLatin1Char(' ') + locale.toString(when.time(), timeFormat.trimmed());
}

QString relativeAddress(const QString &fileName)
{
    // A slash is encoded too (%2F), so pass one name, not a path.
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName, "!$&'()*+,;=@"));
}

QString thumbnailName(const QString &imageName)
{
    // Without a dot, lastIndexOf gives -1, left(0) is empty and the result is just "jpg".
    return imageName.left(imageName.lastIndexOf(QLatin1Char('.')) + 1) + QStringLiteral("jpg");
}

} // namespace Orvella
